// German texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_de[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Klicken Sie auf „Per E-Mail senden“. Ihr Mailprogramm öffnet sich mit dem fertigen Text.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Lesen Sie den Text. Senden Sie ihn in Ihrem Mailprogramm ab oder schließen Sie die Mail, um "
    "abzubrechen.",
    // Back
    "Zurück",
    // Buttons
    "Taster",
    // CC {0}
    "CC {0}",
    // Capture
    "Erfassen",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Schließen Sie Ihren Controller an. Er wird erkannt, sobald er eingesteckt ist.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Inhalt: Gerätename, Ihre Angaben zu Firmware und Modus, der Name des Betriebssystems, die "
    "Programmversion, das Datum und die MIDI-Nummern der Bedienelemente, die Sie bewegen. Keine Audiodaten, "
    "keine Dateien, kein Konto.",
    // Copied to the clipboard.
    "In die Zwischenablage kopiert.",
    // Copy text
    "Text kopieren",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Es konnte kein Mailprogramm geöffnet werden. Klicken Sie auf „Datei speichern“ und hängen Sie die Datei "
    "an eine Mail an {0} an.",
    // Device
    "Gerät",
    // Device name (as it should be listed)
    "Gerätename (wie er in der Liste erscheinen soll)",
    // Do this step again
    "Schritt wiederholen",
    // Faders
    "Fader",
    // Finish
    "Fertig",
    // Firmware version (optional)
    "Firmware-Version (optional)",
    // Found: {0} of {1}
    "Gefunden: {0} von {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Schlagen Sie jedes Pad einmal an, eines nach dem anderen, immer in derselben Reihenfolge, zum Beispiel "
    "von unten links.",
    // How many does the device have?
    "Wie viele hat das Gerät?",
    // I agree that my data is used as described.
    "Ich bin einverstanden, dass meine Daten wie beschrieben verwendet werden.",
    // Kelvara Controller Donation
    "Kelvara Controller-Spende",
    // Knobs
    "Drehregler",
    // Last message: {0}
    "Letzte Meldung: {0}",
    // MIDI device
    "MIDI-Gerät",
    // Mode or preset on the device (optional)
    "Modus oder Preset am Gerät (optional)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Bewegen Sie jeden Fader kurz auf und ab, einen nach dem anderen. Er wird gezählt, sobald sein erster "
    "Wert eintrifft.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Bewegen Sie das Pitch-Bend-Rad und das Modulationsrad. Treten Sie ein Pedal, falls eines angeschlossen "
    "ist. Überspringen Sie diesen Schritt, wenn es keine gibt.",
    // Next step
    "Nächster Schritt",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Kein Mailprogramm? Klicken Sie auf „Datei speichern“ und hängen Sie die Datei an eine Mail an {0} an.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Keine Reaktion? Der Regler steht wahrscheinlich am Anschlag – bewegen Sie ihn in die andere Richtung.",
    // Note {0}
    "Note {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Dieses Programm sendet nichts. Ihr Mailprogramm öffnet sich nur, wenn Sie auf die Schaltfläche klicken.",
    // Nothing received yet. Move a control on the device.
    "Noch nichts empfangen. Bewegen Sie ein Bedienelement am Gerät.",
    // Other device? Choose it here.
    "Anderes Gerät? Hier auswählen.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitch-Bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Drücken Sie jeden Taster einmal: Transport-, Szenen- und Programmtaster. Überspringen Sie diesen "
    "Schritt, wenn das Gerät keine hat.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Datenschutz",
    // Program {0}
    "Programm {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Zweck: Ihre Zuordnung hilft uns, diesen Controller in die Geräteprofile der KV-Plug-ins aufzunehmen. "
    "Ein Profil kann ohne Ihren Namen veröffentlicht werden.",
    // Readable
    "Lesbar",
    // Refresh list
    "Liste aktualisieren",
    // Save file
    "Datei speichern",
    // Saved: {0}
    "Gespeichert: {0}",
    // Send
    "Senden",
    // Send by e-mail
    "Per E-Mail senden",
    // Skip this step
    "Schritt überspringen",
    // Start
    "Start",
    // Step {0} of {1}: {2}
    "Schritt {0} von {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Das Gerät konnte nicht geöffnet werden. Wird es von einem anderen Programm verwendet?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Das Gerät ist im Werkszustand: Es ist keine eigene Zuordnung und kein eigenes Preset geladen.",
    // The file could not be saved.
    "Die Datei konnte nicht gespeichert werden.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Der Text ist zu lang für einen Mail-Link. {0} wurde gespeichert. Hängen Sie diese Datei an die Mail an, "
    "die sich öffnet.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Drehen Sie jeden Regler kurz hin und her, einen nach dem anderen. Er wird gezählt, sobald sein erster "
    "Wert eintrifft.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Freiwillig: Dieses Programm sendet nichts. „Per E-Mail senden“ öffnet nur Ihr eigenes Mailprogramm mit "
    "dem Text. Sie lesen ihn und senden ihn ab oder nicht. Ihre E-Mail-Adresse erhalten wir nur mit dieser "
    "Mail, und wir verwenden sie nur, um darauf zu antworten.",
    // Wheels and pedals
    "Räder und Pedale",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Die Mail wurde an Ihr Mailprogramm übergeben. Lesen Sie den Text und senden Sie ihn ab – oder schließen "
    "Sie die Mail, um abzubrechen.",
    // channel {0}
    "Kanal {0}",
    // endless
    "endlos",
    // {0} controls found
    "Gefundene Bedienelemente: {0}",
};

} // namespace kelspendetexte
