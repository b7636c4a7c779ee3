// Slovenian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_sl[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Kliknite »Pošlji po e-pošti«. Odpre se vaš poštni program z že izpolnjenim besedilom.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Preberite besedilo. Pošljite ga v poštnem programu ali zaprite sporočilo, da prekličete.",
    // Back
    "Nazaj",
    // Buttons
    "Tipke",
    // CC {0}
    "CC {0}",
    // Capture
    "Zajem",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Priključite svoj krmilnik. Zaznan bo takoj, ko bo priklopljen.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Vsebina: ime naprave, vdelana programska oprema in način, ki ju vpišete, ime operacijskega sistema, "
    "različica programa, datum in številke MIDI kontrolnikov, ki jih premaknete. Brez zvoka, brez datotek, "
    "brez računa.",
    // Copied to the clipboard.
    "Kopirano v odložišče.",
    // Copy text
    "Kopiraj besedilo",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Poštnega programa ni bilo mogoče odpreti. Kliknite »Shrani datoteko« in datoteko priložite e-poštnemu "
    "sporočilu za {0}.",
    // Device
    "Naprava",
    // Device name (as it should be listed)
    "Ime naprave (kot naj bo navedeno)",
    // Do this step again
    "Ponovi ta korak",
    // Faders
    "Drsniki",
    // Finish
    "Dokončaj",
    // Firmware version (optional)
    "Različica vdelane programske opreme (neobvezno)",
    // Found: {0} of {1}
    "Najdeno: {0} od {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Vsako blazinico udarite enkrat, eno za drugo, vedno v istem vrstnem redu, na primer od spodaj levo.",
    // How many does the device have?
    "Koliko jih ima naprava?",
    // I agree that my data is used as described.
    "Strinjam se, da se moji podatki uporabijo, kot je opisano.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Vrtljivi gumbi",
    // Last message: {0}
    "Zadnje sporočilo: {0}",
    // MIDI device
    "Naprava MIDI",
    // Mode or preset on the device (optional)
    "Način ali prednastavitev naprave (neobvezno)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Vsak drsnik na kratko premaknite gor in dol, enega za drugim. Šteje se, takoj ko prispe njegova prva "
    "vrednost.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Premaknite kolo za pitch bend in modulacijsko kolo. Pritisnite pedal, če je priključen. Če jih ni, ta "
    "korak preskočite.",
    // Next step
    "Naslednji korak",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nimate poštnega programa? Kliknite »Shrani datoteko« in datoteko priložite e-poštnemu sporočilu za {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Ni odziva? Kontrolnik je verjetno na skrajnem položaju – premaknite ga v drugo smer.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Ta program ničesar ne pošilja. Vaš poštni program se odpre samo, ko kliknete gumb.",
    // Nothing received yet. Move a control on the device.
    "Še nič ni prispelo. Premaknite kontrolnik na napravi.",
    // Other device? Choose it here.
    "Druga naprava? Izberite jo tukaj.",
    // Pads
    "Blazinice",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Vsako tipko pritisnite enkrat: tipke za transport, scene in programe. Če jih naprava nima, ta korak "
    "preskočite.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Zasebnost",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Namen: vaša preslikava nam pomaga dodati ta krmilnik med profile naprav vtičnikov KV. Profil je lahko "
    "objavljen brez vašega imena.",
    // Readable
    "Berljivo",
    // Refresh list
    "Osveži seznam",
    // Save file
    "Shrani datoteko",
    // Saved: {0}
    "Shranjeno: {0}",
    // Send
    "Pošiljanje",
    // Send by e-mail
    "Pošlji po e-pošti",
    // Skip this step
    "Preskoči ta korak",
    // Start
    "Začni",
    // Step {0} of {1}: {2}
    "Korak {0} od {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Naprave ni bilo mogoče odpreti. Ali jo uporablja drug program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Naprava je v tovarniškem stanju: naložena ni nobena lastna preslikava ali prednastavitev.",
    // The file could not be saved.
    "Datoteke ni bilo mogoče shraniti.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Besedilo je predolgo za e-poštno povezavo. Shranjeno: {0}. To datoteko priložite sporočilu, ki se "
    "odpre.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Vsak gumb na kratko zavrtite sem in tja, enega za drugim. Šteje se, takoj ko prispe njegova prva "
    "vrednost.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Prostovoljno: ta program ničesar ne pošilja. »Pošlji po e-pošti« samo odpre vaš poštni program z "
    "besedilom. Preberete ga in ga pošljete ali pa ne. Vaš e-poštni naslov nas doseže samo s tem sporočilom "
    "in se uporabi samo za odgovor nanj.",
    // Wheels and pedals
    "Kolesa in pedali",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Sporočilo je bilo predano vašemu poštnemu programu. Preberite besedilo in ga pošljite ali pa ga "
    "zaprite, da prekličete.",
    // channel {0}
    "kanal {0}",
    // endless
    "neskončni",
    // {0} controls found
    "Najdeni kontrolniki: {0}",
};

} // namespace kelspendetexte
