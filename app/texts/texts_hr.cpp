// Croatian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_hr[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Kliknite „Pošalji e-poštom“. Otvorit će se vaš program za e-poštu s već upisanim tekstom.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Pročitajte tekst. Pošaljite ga iz programa za e-poštu ili zatvorite poruku da biste odustali.",
    // Back
    "Natrag",
    // Buttons
    "Tipke",
    // CC {0}
    "CC {0}",
    // Capture
    "Očitavanje",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Priključite svoj kontroler. Prepoznat će se čim ga ukopčate.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Sadržaj: naziv uređaja, firmware i način rada koje upišete, naziv operacijskog sustava, verzija "
    "programa, datum i MIDI brojevi kontrola koje pomaknete. Bez zvuka, bez datoteka, bez korisničkog "
    "računa.",
    // Copied to the clipboard.
    "Kopirano u međuspremnik.",
    // Copy text
    "Kopiraj tekst",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Program za e-poštu nije se mogao otvoriti. Kliknite „Spremi datoteku“ i priložite datoteku poruci na "
    "adresu {0}.",
    // Device
    "Uređaj",
    // Device name (as it should be listed)
    "Naziv uređaja (kako treba biti naveden na popisu)",
    // Do this step again
    "Ponovi ovaj korak",
    // Faders
    "Faderi",
    // Finish
    "Završi",
    // Firmware version (optional)
    "Verzija firmwarea (neobavezno)",
    // Found: {0} of {1}
    "Pronađeno: {0} od {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Udarite svaki pad jednom, jedan za drugim, uvijek istim redoslijedom, na primjer počevši dolje lijevo.",
    // How many does the device have?
    "Koliko ih uređaj ima?",
    // I agree that my data is used as described.
    "Slažem se da se moji podaci koriste kako je opisano.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Potenciometri",
    // Last message: {0}
    "Zadnja poruka: {0}",
    // MIDI device
    "MIDI uređaj",
    // Mode or preset on the device (optional)
    "Način rada ili preset na uređaju (neobavezno)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Pomaknite svaki fader nakratko gore i dolje, jedan za drugim. Broji se čim stigne njegova prva "
    "vrijednost.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Pomaknite kotačić za pitch bend i kotačić za modulaciju. Pritisnite pedalu ako je priključena. "
    "Preskočite ovaj korak ako ih nema.",
    // Next step
    "Sljedeći korak",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nemate program za e-poštu? Kliknite „Spremi datoteku“ i priložite datoteku poruci na adresu {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Nema reakcije? Kontrola je vjerojatno na graničniku – pomaknite je na drugu stranu.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Ovaj program ništa ne šalje. Vaš program za e-poštu otvara se samo kad kliknete gumb.",
    // Nothing received yet. Move a control on the device.
    "Još ništa nije primljeno. Pomaknite neku kontrolu na uređaju.",
    // Other device? Choose it here.
    "Drugi uređaj? Odaberite ga ovdje.",
    // Pads
    "Padovi",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Pritisnite svaku tipku jednom: tipke za transport, scene i programe. Preskočite ovaj korak ako ih "
    "uređaj nema.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privatnost",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Svrha: vaše mapiranje pomaže nam dodati ovaj kontroler u profile uređaja za KV dodatke. Profil se može "
    "objaviti bez vašeg imena.",
    // Readable
    "Čitljivo",
    // Refresh list
    "Osvježi popis",
    // Save file
    "Spremi datoteku",
    // Saved: {0}
    "Spremljeno: {0}",
    // Send
    "Slanje",
    // Send by e-mail
    "Pošalji e-poštom",
    // Skip this step
    "Preskoči korak",
    // Start
    "Započni",
    // Step {0} of {1}: {2}
    "Korak {0} od {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Uređaj se nije mogao otvoriti. Koristi li ga neki drugi program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Uređaj je u tvorničkom stanju: nije učitano vlastito mapiranje ni preset.",
    // The file could not be saved.
    "Datoteka se nije mogla spremiti.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Tekst je predug za poveznicu e-pošte. Spremljeno je {0}. Priložite tu datoteku poruci koja se otvori.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Okrenite svaki potenciometar nakratko naprijed-natrag, jedan za drugim. Broji se čim stigne njegova "
    "prva vrijednost.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Dobrovoljno: ovaj program ništa ne šalje. „Pošalji e-poštom“ samo otvara vaš vlastiti program za "
    "e-poštu s tekstom. Vi ga pročitate i pošaljete ili ne. Vaša adresa e-pošte stiže do nas samo s tom "
    "porukom i koristi se samo za odgovor na nju.",
    // Wheels and pedals
    "Kotačići i pedale",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Poruka je predana vašem programu za e-poštu. Pročitajte tekst i pošaljite ga ili zatvorite poruku da "
    "biste odustali.",
    // channel {0}
    "kanal {0}",
    // endless
    "beskonačni",
    // {0} controls found
    "Pronađene kontrole: {0}",
};

} // namespace kelspendetexte
