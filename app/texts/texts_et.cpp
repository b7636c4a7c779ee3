// Estonian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_et[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Klõpsake „Saada e-kirjaga“. Teie e-posti programm avaneb juba täidetud tekstiga.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Lugege tekst läbi. Saatke see oma e-posti programmist või sulgege kiri, et loobuda.",
    // Back
    "Tagasi",
    // Buttons
    "Nupud",
    // CC {0}
    "CC {0}",
    // Capture
    "Tuvastamine",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Ühendage oma kontroller. See tuvastatakse kohe pärast ühendamist.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Sisu: seadme nimi, teie sisestatud püsivara ja režiim, operatsioonisüsteemi nimi, programmi versioon, "
    "kuupäev ja nende juhtelementide MIDI-numbrid, mida liigutate. Ei mingit heli, faile ega kontot.",
    // Copied to the clipboard.
    "Kopeeritud lõikelauale.",
    // Copy text
    "Kopeeri tekst",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "E-posti programmi ei õnnestunud avada. Klõpsake „Salvesta fail“ ja lisage fail manusena kirjale "
    "aadressile {0}.",
    // Device
    "Seade",
    // Device name (as it should be listed)
    "Seadme nimi (nii, nagu see peab loendis olema)",
    // Do this step again
    "Korda seda sammu",
    // Faders
    "Faderid",
    // Finish
    "Lõpeta",
    // Firmware version (optional)
    "Püsivara versioon (valikuline)",
    // Found: {0} of {1}
    "Leitud: {0}/{1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Lööge iga padja pihta üks kord, üksteise järel, alati samas järjekorras, näiteks alustades alt "
    "vasakult.",
    // How many does the device have?
    "Mitu neid seadmel on?",
    // I agree that my data is used as described.
    "Nõustun, et minu andmeid kasutatakse kirjeldatud viisil.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Pöördnupud",
    // Last message: {0}
    "Viimane sõnum: {0}",
    // MIDI device
    "MIDI-seade",
    // Mode or preset on the device (optional)
    "Seadme režiim või eelseadistus (valikuline)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Liigutage iga faderit korraks üles ja alla, üksteise järel. See loetakse kohe, kui saabub selle esimene "
    "väärtus.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Liigutage helikõrguse ratast ja modulatsiooniratast. Vajutage pedaali, kui mõni on ühendatud. Kui neid "
    "pole, jätke see samm vahele.",
    // Next step
    "Järgmine samm",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Pole e-posti programmi? Klõpsake „Salvesta fail“ ja lisage fail manusena kirjale aadressile {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Reaktsiooni pole? Juhtelement on ilmselt äärmises asendis – liigutage seda teises suunas.",
    // Note {0}
    "Noot {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "See programm ei saada midagi. Teie e-posti programm avaneb ainult siis, kui vajutate nuppu.",
    // Nothing received yet. Move a control on the device.
    "Veel pole midagi saabunud. Liigutage mõnda seadme juhtelementi.",
    // Other device? Choose it here.
    "Teine seade? Valige see siit.",
    // Pads
    "Padjad",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Vajutage iga nuppu üks kord: transpordi-, stseeni- ja programminupud. Kui seadmel neid pole, jätke see "
    "samm vahele.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privaatsus",
    // Program {0}
    "Programm {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Eesmärk: teie vastendus aitab meil lisada selle kontrolleri KV pistikprogrammide seadmeprofiilidesse. "
    "Profiili võidakse avaldada ilma teie nimeta.",
    // Readable
    "Loetav",
    // Refresh list
    "Värskenda loendit",
    // Save file
    "Salvesta fail",
    // Saved: {0}
    "Salvestatud: {0}",
    // Send
    "Saatmine",
    // Send by e-mail
    "Saada e-kirjaga",
    // Skip this step
    "Jäta samm vahele",
    // Start
    "Alusta",
    // Step {0} of {1}: {2}
    "Samm {0}/{1}: {2}",
    // The device could not be opened. Is another program using it?
    "Seadet ei õnnestunud avada. Kas mõni teine programm kasutab seda?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Seade on tehaseseadetes: ühtegi oma vastendust ega eelseadistust pole laaditud.",
    // The file could not be saved.
    "Faili ei õnnestunud salvestada.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Tekst on e-posti lingi jaoks liiga pikk. Salvestatud: {0}. Lisage see fail avanevale kirjale manusena.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Keerake iga pöördnuppu korraks edasi-tagasi, üksteise järel. See loetakse kohe, kui saabub selle esimene "
    "väärtus.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Vabatahtlik: see programm ei saada midagi. „Saada e-kirjaga“ avab ainult teie enda e-posti programmi "
    "koos tekstiga. Te loete selle läbi ja saadate või mitte. Teie e-posti aadress jõuab meieni ainult selle "
    "kirjaga ja seda kasutatakse ainult sellele vastamiseks.",
    // Wheels and pedals
    "Rattad ja pedaalid",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Kiri anti üle teie e-posti programmile. Lugege tekst läbi ja saatke see või sulgege kiri, et loobuda.",
    // channel {0}
    "kanal {0}",
    // endless
    "lõputu",
    // {0} controls found
    "Leitud juhtelemente: {0}",
};

} // namespace kelspendetexte
