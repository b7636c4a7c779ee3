// Italian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_it[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Premi «Invia per e-mail». Il tuo programma di posta si apre con il testo già compilato.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Leggi il testo. Premi Invia nel programma di posta, oppure chiudi il messaggio per annullare.",
    // Back
    "Indietro",
    // Buttons
    "Pulsanti",
    // CC {0}
    "CC {0}",
    // Capture
    "Rilevamento",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Collega il controller. Viene riconosciuto non appena lo inserisci.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Contenuto: nome del dispositivo, firmware e modalità che inserisci, nome del sistema operativo, "
    "versione del programma, data e numeri MIDI dei controlli che muovi. Nessun audio, nessun file, nessun "
    "account.",
    // Copied to the clipboard.
    "Copiato negli appunti.",
    // Copy text
    "Copia testo",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Impossibile aprire un programma di posta. Premi «Salva file» e allega il file a un’e-mail per {0}.",
    // Device
    "Dispositivo",
    // Device name (as it should be listed)
    "Nome del dispositivo (come deve comparire nell’elenco)",
    // Do this step again
    "Ripeti questo passo",
    // Faders
    "Fader",
    // Finish
    "Termina",
    // Firmware version (optional)
    "Versione firmware (facoltativa)",
    // Found: {0} of {1}
    "Trovati: {0} su {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Colpisci ogni pad una volta, uno dopo l’altro, sempre nello stesso ordine, per esempio partendo dal "
    "basso a sinistra.",
    // How many does the device have?
    "Quanti ne ha il dispositivo?",
    // I agree that my data is used as described.
    "Accetto che i miei dati vengano usati come descritto.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Manopole",
    // Last message: {0}
    "Ultimo messaggio: {0}",
    // MIDI device
    "Dispositivo MIDI",
    // Mode or preset on the device (optional)
    "Modalità o preset del dispositivo (facoltativo)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Muovi brevemente ogni fader su e giù, uno dopo l’altro. Viene contato non appena arriva il suo primo "
    "valore.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Muovi la rotella del pitch bend e quella della modulazione. Premi un pedale, se ne è collegato uno. "
    "Salta questo passo se non ce ne sono.",
    // Next step
    "Passo successivo",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nessun programma di posta? Premi «Salva file» e allega il file a un’e-mail per {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Nessuna reazione? Probabilmente il controllo è a fine corsa: spostalo nell’altro senso.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Questo programma non invia nulla. Il tuo programma di posta si apre solo quando premi il pulsante.",
    // Nothing received yet. Move a control on the device.
    "Non è ancora arrivato nulla. Muovi un controllo del dispositivo.",
    // Other device? Choose it here.
    "Un altro dispositivo? Sceglilo qui.",
    // Pads
    "Pad",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Premi ogni pulsante una volta: pulsanti di trasporto, scena e programma. Salta questo passo se il "
    "dispositivo non ne ha.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privacy",
    // Program {0}
    "Programma {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Scopo: la tua mappatura ci aiuta ad aggiungere questo controller ai profili dei dispositivi dei plug-in "
    "KV. Un profilo può essere pubblicato senza il tuo nome.",
    // Readable
    "Leggibile",
    // Refresh list
    "Aggiorna elenco",
    // Save file
    "Salva file",
    // Saved: {0}
    "Salvato: {0}",
    // Send
    "Invio",
    // Send by e-mail
    "Invia per e-mail",
    // Skip this step
    "Salta questo passo",
    // Start
    "Inizia",
    // Step {0} of {1}: {2}
    "Passo {0} di {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Impossibile aprire il dispositivo. Lo sta usando un altro programma?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Il dispositivo è nello stato di fabbrica: non è caricata alcuna mappatura né alcun preset personale.",
    // The file could not be saved.
    "Impossibile salvare il file.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Il testo è troppo lungo per un link e-mail. {0} è stato salvato. Allega questo file al messaggio che si "
    "apre.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Gira brevemente ogni manopola avanti e indietro, una dopo l’altra. Viene contata non appena arriva il "
    "suo primo valore.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Volontario: questo programma non invia nulla. «Invia per e-mail» apre soltanto il tuo programma di "
    "posta con il testo. Lo leggi e decidi se inviarlo. Il tuo indirizzo e-mail ci arriva solo con quel "
    "messaggio e viene usato solo per risponderti.",
    // Wheels and pedals
    "Rotelle e pedali",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Il messaggio è stato passato al tuo programma di posta. Leggi il testo e invialo, oppure chiudilo per "
    "annullare.",
    // channel {0}
    "canale {0}",
    // endless
    "infinito",
    // {0} controls found
    "Controlli trovati: {0}",
};

} // namespace kelspendetexte
