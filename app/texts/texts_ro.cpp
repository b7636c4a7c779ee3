// Romanian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_ro[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Apăsați „Trimite prin e-mail”. Programul de e-mail se deschide cu textul deja completat.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Citiți textul. Apăsați Trimite în programul de e-mail sau închideți mesajul pentru a anula.",
    // Back
    "Înapoi",
    // Buttons
    "Butoane",
    // CC {0}
    "CC {0}",
    // Capture
    "Detectare",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Conectați controllerul. Este detectat imediat după conectare.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Conținut: numele dispozitivului, firmware-ul și modul pe care le introduceți, numele sistemului de "
    "operare, versiunea programului, data și numerele MIDI ale controalelor pe care le mișcați. Fără audio, "
    "fără fișiere, fără cont.",
    // Copied to the clipboard.
    "Copiat în clipboard.",
    // Copy text
    "Copiază textul",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Nu s-a putut deschide un program de e-mail. Apăsați „Salvează fișierul” și atașați fișierul la un "
    "e-mail către {0}.",
    // Device
    "Dispozitiv",
    // Device name (as it should be listed)
    "Numele dispozitivului (așa cum trebuie să apară în listă)",
    // Do this step again
    "Reia acest pas",
    // Faders
    "Fadere",
    // Finish
    "Finalizează",
    // Firmware version (optional)
    "Versiunea de firmware (opțional)",
    // Found: {0} of {1}
    "Găsite: {0} din {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Loviți fiecare pad o dată, unul după altul, mereu în aceeași ordine, de exemplu începând din stânga "
    "jos.",
    // How many does the device have?
    "Câte are dispozitivul?",
    // I agree that my data is used as described.
    "Sunt de acord ca datele mele să fie folosite așa cum este descris.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Potențiometre",
    // Last message: {0}
    "Ultimul mesaj: {0}",
    // MIDI device
    "Dispozitiv MIDI",
    // Mode or preset on the device (optional)
    "Modul sau presetul de pe dispozitiv (opțional)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Mișcați scurt fiecare fader în sus și în jos, unul după altul. Este numărat imediat ce sosește prima "
    "lui valoare.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Mișcați roata de pitch bend și roata de modulație. Apăsați o pedală, dacă este conectată. Săriți peste "
    "acest pas dacă nu există.",
    // Next step
    "Pasul următor",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nu aveți program de e-mail? Apăsați „Salvează fișierul” și atașați fișierul la un e-mail către {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Nicio reacție? Controlul este probabil la capătul cursei – mișcați-l în sens invers.",
    // Note {0}
    "Notă {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Acest program nu trimite nimic. Programul de e-mail se deschide doar când apăsați butonul.",
    // Nothing received yet. Move a control on the device.
    "Încă nu s-a primit nimic. Mișcați un control de pe dispozitiv.",
    // Other device? Choose it here.
    "Alt dispozitiv? Alegeți-l aici.",
    // Pads
    "Paduri",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Apăsați fiecare buton o dată: butoanele de transport, de scenă și de program. Săriți peste acest pas "
    "dacă dispozitivul nu are astfel de butoane.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Confidențialitate",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Scop: maparea dvs. ne ajută să adăugăm acest controller la profilurile de dispozitive ale pluginurilor "
    "KV. Un profil poate fi publicat fără numele dvs.",
    // Readable
    "Lizibil",
    // Refresh list
    "Reîmprospătează lista",
    // Save file
    "Salvează fișierul",
    // Saved: {0}
    "Salvat: {0}",
    // Send
    "Trimitere",
    // Send by e-mail
    "Trimite prin e-mail",
    // Skip this step
    "Sari peste pas",
    // Start
    "Începe",
    // Step {0} of {1}: {2}
    "Pasul {0} din {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Dispozitivul nu a putut fi deschis. Îl folosește un alt program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Dispozitivul este în starea din fabrică: nu este încărcată nicio mapare sau niciun preset propriu.",
    // The file could not be saved.
    "Fișierul nu a putut fi salvat.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Textul este prea lung pentru un link de e-mail. S-a salvat {0}. Atașați acel fișier la e-mailul care se "
    "deschide.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Rotiți scurt fiecare potențiometru înainte și înapoi, unul după altul. Este numărat imediat ce sosește "
    "prima lui valoare.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Voluntar: acest program nu trimite nimic. „Trimite prin e-mail” deschide doar propriul dvs. program de "
    "e-mail cu textul. Îl citiți și decideți dacă îl trimiteți. Adresa dvs. de e-mail ajunge la noi doar cu "
    "acel mesaj și este folosită doar pentru a vă răspunde.",
    // Wheels and pedals
    "Roți și pedale",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Mesajul a fost transmis programului de e-mail. Citiți textul și trimiteți-l sau închideți mesajul "
    "pentru a anula.",
    // channel {0}
    "canal {0}",
    // endless
    "infinit",
    // {0} controls found
    "Controale găsite: {0}",
};

} // namespace kelspendetexte
