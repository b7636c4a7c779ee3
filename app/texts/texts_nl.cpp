// Dutch texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_nl[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Klik op ‘Versturen per e-mail’. Je mailprogramma opent met de tekst al ingevuld.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Lees de tekst. Klik op versturen in je mailprogramma, of sluit de mail om te annuleren.",
    // Back
    "Terug",
    // Buttons
    "Knoppen",
    // CC {0}
    "CC {0}",
    // Capture
    "Vastleggen",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Sluit je controller aan. Hij wordt herkend zodra hij is aangesloten.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Inhoud: apparaatnaam, de firmware en modus die je invult, de naam van het besturingssysteem, de "
    "programmaversie, de datum en de MIDI-nummers van de bedieningselementen die je beweegt. Geen audio, "
    "geen bestanden, geen account.",
    // Copied to the clipboard.
    "Gekopieerd naar het klembord.",
    // Copy text
    "Tekst kopiëren",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Kon geen mailprogramma openen. Klik op ‘Bestand opslaan’ en voeg het bestand als bijlage toe aan een "
    "mail aan {0}.",
    // Device
    "Apparaat",
    // Device name (as it should be listed)
    "Apparaatnaam (zoals hij in de lijst moet staan)",
    // Do this step again
    "Deze stap overdoen",
    // Faders
    "Faders",
    // Finish
    "Voltooien",
    // Firmware version (optional)
    "Firmwareversie (optioneel)",
    // Found: {0} of {1}
    "Gevonden: {0} van {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Sla elke pad één keer aan, een voor een, altijd in dezelfde volgorde, bijvoorbeeld vanaf linksonder.",
    // How many does the device have?
    "Hoeveel heeft het apparaat er?",
    // I agree that my data is used as described.
    "Ik ga ermee akkoord dat mijn gegevens worden gebruikt zoals beschreven.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Draaiknoppen",
    // Last message: {0}
    "Laatste bericht: {0}",
    // MIDI device
    "MIDI-apparaat",
    // Mode or preset on the device (optional)
    "Modus of preset op het apparaat (optioneel)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Beweeg elke fader kort op en neer, een voor een. Hij telt mee zodra zijn eerste waarde binnenkomt.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Beweeg het pitchbendwiel en het modulatiewiel. Trap een pedaal in als er een is aangesloten. Sla deze "
    "stap over als er geen is.",
    // Next step
    "Volgende stap",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Geen mailprogramma? Klik op ‘Bestand opslaan’ en voeg het bestand als bijlage toe aan een mail aan {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Geen reactie? De regelaar staat waarschijnlijk op zijn aanslag – beweeg hem de andere kant op.",
    // Note {0}
    "Noot {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Dit programma verstuurt niets. Je mailprogramma opent alleen als je op de knop klikt.",
    // Nothing received yet. Move a control on the device.
    "Nog niets ontvangen. Beweeg een bedieningselement op het apparaat.",
    // Other device? Choose it here.
    "Ander apparaat? Kies het hier.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitchbend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Druk elke knop één keer in: transport-, scène- en programmaknoppen. Sla deze stap over als het apparaat "
    "ze niet heeft.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privacy",
    // Program {0}
    "Programma {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Doel: jouw mapping helpt ons deze controller toe te voegen aan de apparaatprofielen van de KV-plug-ins. "
    "Een profiel kan zonder jouw naam worden gepubliceerd.",
    // Readable
    "Leesbaar",
    // Refresh list
    "Lijst vernieuwen",
    // Save file
    "Bestand opslaan",
    // Saved: {0}
    "Opgeslagen: {0}",
    // Send
    "Versturen",
    // Send by e-mail
    "Versturen per e-mail",
    // Skip this step
    "Deze stap overslaan",
    // Start
    "Starten",
    // Step {0} of {1}: {2}
    "Stap {0} van {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Het apparaat kon niet worden geopend. Wordt het door een ander programma gebruikt?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Het apparaat staat in de fabrieksinstelling: er is geen eigen mapping of preset geladen.",
    // The file could not be saved.
    "Het bestand kon niet worden opgeslagen.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "De tekst is te lang voor een maillink. {0} is opgeslagen. Voeg dat bestand als bijlage toe aan de mail "
    "die opent.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Draai elke draaiknop kort heen en weer, een voor een. Hij telt mee zodra zijn eerste waarde binnenkomt.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Vrijwillig: dit programma verstuurt niets. ‘Versturen per e-mail’ opent alleen je eigen mailprogramma "
    "met de tekst. Je leest hem en verstuurt hem wel of niet. Je e-mailadres bereikt ons alleen met die mail "
    "en wordt alleen gebruikt om die te beantwoorden.",
    // Wheels and pedals
    "Wielen en pedalen",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "De mail is doorgegeven aan je mailprogramma. Lees de tekst en verstuur hem, of sluit hem om te "
    "annuleren.",
    // channel {0}
    "kanaal {0}",
    // endless
    "eindeloos",
    // {0} controls found
    "Gevonden bedieningselementen: {0}",
};

} // namespace kelspendetexte
