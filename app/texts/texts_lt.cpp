// Lithuanian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_lt[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Spustelėkite „Siųsti el. paštu“. Atsidarys jūsų pašto programa su jau įrašytu tekstu.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Perskaitykite tekstą. Išsiųskite jį pašto programoje arba uždarykite laišką, jei norite atšaukti.",
    // Back
    "Atgal",
    // Buttons
    "Mygtukai",
    // CC {0}
    "CC {0}",
    // Capture
    "Fiksavimas",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Prijunkite valdiklį. Jis aptinkamas, vos tik jį prijungiate.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Turinys: įrenginio pavadinimas, jūsų įvesta programinė aparatinė įranga ir režimas, operacinės sistemos "
    "pavadinimas, programos versija, data ir judinamų valdymo elementų MIDI numeriai. Jokio garso, jokių failų, "
    "jokios paskyros.",
    // Copied to the clipboard.
    "Nukopijuota į iškarpinę.",
    // Copy text
    "Kopijuoti tekstą",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Nepavyko atidaryti pašto programos. Spustelėkite „Įrašyti failą“ ir pridėkite failą prie laiško adresu "
    "{0}.",
    // Device
    "Įrenginys",
    // Device name (as it should be listed)
    "Įrenginio pavadinimas (kaip jis turi būti nurodytas)",
    // Do this step again
    "Kartoti šį žingsnį",
    // Faders
    "Slankikliai",
    // Finish
    "Baigti",
    // Firmware version (optional)
    "Programinės aparatinės įrangos versija (neprivaloma)",
    // Found: {0} of {1}
    "Rasta: {0} iš {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Suduokite į kiekvieną padą po kartą, vieną po kito, visada ta pačia tvarka, pavyzdžiui, pradėdami nuo "
    "apatinio kairiojo.",
    // How many does the device have?
    "Kiek jų turi įrenginys?",
    // I agree that my data is used as described.
    "Sutinku, kad mano duomenys būtų naudojami, kaip aprašyta.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Rankenėlės",
    // Last message: {0}
    "Paskutinis pranešimas: {0}",
    // MIDI device
    "MIDI įrenginys",
    // Mode or preset on the device (optional)
    "Įrenginio režimas arba išankstinė nuostata (neprivaloma)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Trumpai pastumkite kiekvieną slankiklį aukštyn ir žemyn, vieną po kito. Jis įskaitomas, vos tik gaunama "
    "pirmoji jo reikšmė.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Pajudinkite pitch bend ratuką ir moduliacijos ratuką. Paspauskite pedalą, jei jis prijungtas. "
    "Praleiskite šį žingsnį, jei jų nėra.",
    // Next step
    "Kitas žingsnis",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Neturite pašto programos? Spustelėkite „Įrašyti failą“ ir pridėkite failą prie laiško adresu {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Jokios reakcijos? Valdymo elementas tikriausiai yra kraštinėje padėtyje – pajudinkite jį į kitą pusę.",
    // Note {0}
    "Nata {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Ši programa nieko nesiunčia. Jūsų pašto programa atsidaro tik tada, kai paspaudžiate mygtuką.",
    // Nothing received yet. Move a control on the device.
    "Kol kas nieko negauta. Pajudinkite kurį nors įrenginio valdymo elementą.",
    // Other device? Choose it here.
    "Kitas įrenginys? Pasirinkite jį čia.",
    // Pads
    "Padai",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Paspauskite kiekvieną mygtuką po kartą: transporto, scenų ir programų mygtukus. Praleiskite šį žingsnį, "
    "jei įrenginys jų neturi.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privatumas",
    // Program {0}
    "Programa {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Tikslas: jūsų priskyrimai padeda mums įtraukti šį valdiklį į KV papildinių įrenginių profilius. "
    "Profilis gali būti paskelbtas be jūsų vardo.",
    // Readable
    "Tekstas",
    // Refresh list
    "Atnaujinti sąrašą",
    // Save file
    "Įrašyti failą",
    // Saved: {0}
    "Įrašyta: {0}",
    // Send
    "Siuntimas",
    // Send by e-mail
    "Siųsti el. paštu",
    // Skip this step
    "Praleisti žingsnį",
    // Start
    "Pradėti",
    // Step {0} of {1}: {2}
    "{0} žingsnis iš {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Nepavyko atidaryti įrenginio. Gal jį naudoja kita programa?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Įrenginys yra gamyklinės būsenos: neįkelta jokių savų priskyrimų ar išankstinių nuostatų.",
    // The file could not be saved.
    "Nepavyko įrašyti failo.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Tekstas per ilgas el. pašto nuorodai. Įrašyta: {0}. Pridėkite šį failą prie atsidarančio laiško.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Trumpai pasukite kiekvieną rankenėlę pirmyn ir atgal, vieną po kitos. Ji įskaitoma, vos tik gaunama "
    "pirmoji jos reikšmė.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Savanoriškai: ši programa nieko nesiunčia. „Siųsti el. paštu“ tik atidaro jūsų pačių pašto programą su "
    "tekstu. Jūs jį perskaitote ir išsiunčiate arba ne. Jūsų el. pašto adresas mus pasiekia tik su tuo "
    "laišku ir naudojamas tik atsakyti į jį.",
    // Wheels and pedals
    "Ratukai ir pedalai",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Laiškas perduotas jūsų pašto programai. Perskaitykite tekstą ir išsiųskite jį arba uždarykite laišką, "
    "jei norite atšaukti.",
    // channel {0}
    "kanalas {0}",
    // endless
    "begalinis",
    // {0} controls found
    "Rasta valdymo elementų: {0}",
};

} // namespace kelspendetexte
