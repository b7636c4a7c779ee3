// Swedish texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_sv[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Klicka på ”Skicka med e-post”. Ditt e-postprogram öppnas med texten ifylld.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Läs texten. Klicka på skicka i ditt e-postprogram, eller stäng meddelandet för att avbryta.",
    // Back
    "Tillbaka",
    // Buttons
    "Knappar",
    // CC {0}
    "CC {0}",
    // Capture
    "Registrering",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Anslut din controller. Den känns igen så fort den är inkopplad.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Innehåll: enhetens namn, den firmware och det läge du anger, operativsystemets namn, programversionen, "
    "datumet och MIDI-numren för de reglage du rör. Inget ljud, inga filer, inget konto.",
    // Copied to the clipboard.
    "Kopierat till urklipp.",
    // Copy text
    "Kopiera text",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Det gick inte att öppna ett e-postprogram. Klicka på ”Spara fil” och bifoga filen i ett e-postmeddelande till {0}.",
    // Device
    "Enhet",
    // Device name (as it should be listed)
    "Enhetens namn (som det ska stå i listan)",
    // Do this step again
    "Gör om steget",
    // Faders
    "Fadrar",
    // Finish
    "Slutför",
    // Firmware version (optional)
    "Firmwareversion (valfritt)",
    // Found: {0} of {1}
    "Hittade: {0} av {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Slå på varje pad en gång, en i taget, alltid i samma ordning, till exempel med början längst ner till "
    "vänster.",
    // How many does the device have?
    "Hur många har enheten?",
    // I agree that my data is used as described.
    "Jag godkänner att mina uppgifter används enligt beskrivningen.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Vred",
    // Last message: {0}
    "Senaste meddelande: {0}",
    // MIDI device
    "MIDI-enhet",
    // Mode or preset on the device (optional)
    "Läge eller preset på enheten (valfritt)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Dra varje fader kort upp och ner, en i taget. Den räknas så fort dess första värde kommer in.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Rör pitchbend-hjulet och modulationshjulet. Tryck på en pedal om en sådan är ansluten. Hoppa över "
    "steget om det inte finns någon.",
    // Next step
    "Nästa steg",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Inget e-postprogram? Klicka på ”Spara fil” och bifoga filen i ett e-postmeddelande till {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Ingen reaktion? Reglaget står troligen i ändläget – flytta det åt andra hållet.",
    // Note {0}
    "Not {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Det här programmet skickar ingenting. Ditt e-postprogram öppnas bara när du klickar på knappen.",
    // Nothing received yet. Move a control on the device.
    "Inget har tagits emot än. Rör ett reglage på enheten.",
    // Other device? Choose it here.
    "Annan enhet? Välj den här.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitchbend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Tryck på varje knapp en gång: transport-, scen- och programknappar. Hoppa över steget om enheten inte "
    "har några.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Integritet",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Syfte: din mappning hjälper oss att lägga till den här controllern i enhetsprofilerna för "
    "KV-pluginerna. En profil kan publiceras utan ditt namn.",
    // Readable
    "Läsbar",
    // Refresh list
    "Uppdatera listan",
    // Save file
    "Spara fil",
    // Saved: {0}
    "Sparat: {0}",
    // Send
    "Skicka",
    // Send by e-mail
    "Skicka med e-post",
    // Skip this step
    "Hoppa över steget",
    // Start
    "Starta",
    // Step {0} of {1}: {2}
    "Steg {0} av {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Enheten kunde inte öppnas. Används den av ett annat program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Enheten är i fabriksläge: ingen egen mappning eller preset är inläst.",
    // The file could not be saved.
    "Filen kunde inte sparas.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Texten är för lång för en e-postlänk. {0} har sparats. Bifoga den filen i e-postmeddelandet som öppnas.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Vrid varje vred kort fram och tillbaka, ett i taget. Det räknas så fort dess första värde kommer in.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Frivilligt: det här programmet skickar ingenting. ”Skicka med e-post” öppnar bara ditt eget "
    "e-postprogram med texten. Du läser den och skickar den eller inte. Din e-postadress når oss bara med "
    "det e-postmeddelandet och används bara för att svara på det.",
    // Wheels and pedals
    "Hjul och pedaler",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Meddelandet har lämnats över till ditt e-postprogram. Läs texten och skicka det, eller stäng det för "
    "att avbryta.",
    // channel {0}
    "kanal {0}",
    // endless
    "ändlös",
    // {0} controls found
    "{0} reglage hittades",
};

} // namespace kelspendetexte
