// Danish texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_da[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Klik på »Send med e-mail«. Dit mailprogram åbnes med teksten udfyldt.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Læs teksten. Klik på send i dit mailprogram, eller luk mailen for at annullere.",
    // Back
    "Tilbage",
    // Buttons
    "Knapper",
    // CC {0}
    "CC {0}",
    // Capture
    "Registrering",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Tilslut din controller. Den genkendes, så snart den er sat i.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Indhold: enhedens navn, den firmware og den tilstand, du skriver, styresystemets navn, "
    "programversionen, datoen og MIDI-numrene på de betjeningselementer, du bevæger. Ingen lyd, ingen filer, "
    "ingen konto.",
    // Copied to the clipboard.
    "Kopieret til udklipsholderen.",
    // Copy text
    "Kopiér tekst",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Kunne ikke åbne et mailprogram. Klik på »Gem fil«, og vedhæft filen til en mail til {0}.",
    // Device
    "Enhed",
    // Device name (as it should be listed)
    "Enhedens navn (som det skal stå på listen)",
    // Do this step again
    "Gentag dette trin",
    // Faders
    "Fadere",
    // Finish
    "Afslut",
    // Firmware version (optional)
    "Firmwareversion (valgfri)",
    // Found: {0} of {1}
    "Fundet: {0} af {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Slå på hver pad én gang, én ad gangen, altid i samme rækkefølge, for eksempel fra nederst til venstre.",
    // How many does the device have?
    "Hvor mange har enheden?",
    // I agree that my data is used as described.
    "Jeg accepterer, at mine data bruges som beskrevet.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Drejeknapper",
    // Last message: {0}
    "Seneste besked: {0}",
    // MIDI device
    "MIDI-enhed",
    // Mode or preset on the device (optional)
    "Tilstand eller preset på enheden (valgfri)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Skub hver fader kort op og ned, én ad gangen. Den tælles med, så snart dens første værdi kommer ind.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Bevæg pitch bend-hjulet og modulationshjulet. Træd på en pedal, hvis der er en tilsluttet. Spring dette "
    "trin over, hvis der ingen er.",
    // Next step
    "Næste trin",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Intet mailprogram? Klik på »Gem fil«, og vedhæft filen til en mail til {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Ingen reaktion? Kontrollen står sandsynligvis i yderstilling – bevæg den den anden vej.",
    // Note {0}
    "Node {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Dette program sender intet. Dit mailprogram åbnes kun, når du klikker på knappen.",
    // Nothing received yet. Move a control on the device.
    "Intet modtaget endnu. Bevæg et betjeningselement på enheden.",
    // Other device? Choose it here.
    "En anden enhed? Vælg den her.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Tryk én gang på hver knap: transport-, scene- og programknapper. Spring dette trin over, hvis enheden "
    "ikke har nogen.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privatliv",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Formål: din mapping hjælper os med at føje denne controller til enhedsprofilerne i KV-plug-ins. En "
    "profil kan blive offentliggjort uden dit navn.",
    // Readable
    "Læsbar",
    // Refresh list
    "Opdater listen",
    // Save file
    "Gem fil",
    // Saved: {0}
    "Gemt: {0}",
    // Send
    "Send",
    // Send by e-mail
    "Send med e-mail",
    // Skip this step
    "Spring trinnet over",
    // Start
    "Start",
    // Step {0} of {1}: {2}
    "Trin {0} af {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Enheden kunne ikke åbnes. Bruges den af et andet program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Enheden er i fabrikstilstand: ingen egen mapping eller preset er indlæst.",
    // The file could not be saved.
    "Filen kunne ikke gemmes.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Teksten er for lang til et maillink. {0} er gemt. Vedhæft den fil til den mail, der åbnes.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Drej hver drejeknap kort frem og tilbage, én ad gangen. Den tælles med, så snart dens første værdi kommer "
    "ind.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Frivilligt: dette program sender intet. »Send med e-mail« åbner kun dit eget mailprogram med teksten. "
    "Du læser den og sender den eller lader være. Din e-mailadresse når kun frem til os med den mail og "
    "bruges kun til at svare på den.",
    // Wheels and pedals
    "Hjul og pedaler",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Mailen er givet videre til dit mailprogram. Læs teksten og send den, eller luk den for at annullere.",
    // channel {0}
    "kanal {0}",
    // endless
    "endeløs",
    // {0} controls found
    "Fundne betjeningselementer: {0}",
};

} // namespace kelspendetexte
