// Slovak texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_sk[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Kliknite na „Odoslať e-mailom“. Otvorí sa váš poštový program s vyplneným textom.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Prečítajte si text. Odošlite ho v poštovom programe, alebo správu zatvorte, čím odoslanie zrušíte.",
    // Back
    "Späť",
    // Buttons
    "Tlačidlá",
    // CC {0}
    "CC {0}",
    // Capture
    "Snímanie",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Pripojte svoj kontrolér. Rozpozná sa hneď, ako ho zapojíte.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Obsah: názov zariadenia, vami zadaný firmvér a režim, názov operačného systému, verzia programu, dátum "
    "a čísla MIDI ovládacích prvkov, ktorými pohnete. Žiadny zvuk, žiadne súbory, žiadny účet.",
    // Copied to the clipboard.
    "Skopírované do schránky.",
    // Copy text
    "Kopírovať text",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Poštový program sa nepodarilo otvoriť. Kliknite na „Uložiť súbor“ a priložte súbor k e-mailu na adresu "
    "{0}.",
    // Device
    "Zariadenie",
    // Device name (as it should be listed)
    "Názov zariadenia (ako má byť uvedený v zozname)",
    // Do this step again
    "Zopakovať krok",
    // Faders
    "Fadery",
    // Finish
    "Dokončiť",
    // Firmware version (optional)
    "Verzia firmvéru (nepovinné)",
    // Found: {0} of {1}
    "Nájdené: {0} z {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Udrite raz do každého padu, jeden po druhom, vždy v rovnakom poradí, napríklad zľava zdola.",
    // How many does the device have?
    "Koľko ich zariadenie má?",
    // I agree that my data is used as described.
    "Súhlasím s použitím svojich údajov opísaným spôsobom.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Otočné ovládače",
    // Last message: {0}
    "Posledná správa: {0}",
    // MIDI device
    "Zariadenie MIDI",
    // Mode or preset on the device (optional)
    "Režim alebo predvoľba zariadenia (nepovinné)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Posuňte krátko každým faderom hore a dole, jedným po druhom. Započíta sa, hneď ako príde jeho prvá "
    "hodnota.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Pohnite kolieskom pitch bend a modulačným kolieskom. Stlačte pedál, ak je pripojený. Ak žiadne nie sú, "
    "tento krok preskočte.",
    // Next step
    "Ďalší krok",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nemáte poštový program? Kliknite na „Uložiť súbor“ a priložte súbor k e-mailu na adresu {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Žiadna reakcia? Ovládač je pravdepodobne na doraze – pohnite ním na druhú stranu.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Tento program nič neodosiela. Poštový program sa otvorí, len keď kliknete na tlačidlo.",
    // Nothing received yet. Move a control on the device.
    "Zatiaľ nič neprišlo. Pohnite niektorým ovládacím prvkom na zariadení.",
    // Other device? Choose it here.
    "Iné zariadenie? Vyberte ho tu.",
    // Pads
    "Pady",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Stlačte raz každé tlačidlo: transportné tlačidlá, tlačidlá scén a programov. Ak ich zariadenie nemá, "
    "tento krok preskočte.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Súkromie",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Účel: vaše mapovanie nám pomôže pridať tento kontrolér do profilov zariadení pre pluginy KV. Profil "
    "môže byť zverejnený bez vášho mena.",
    // Readable
    "Čitateľný",
    // Refresh list
    "Obnoviť zoznam",
    // Save file
    "Uložiť súbor",
    // Saved: {0}
    "Uložené: {0}",
    // Send
    "Odoslanie",
    // Send by e-mail
    "Odoslať e-mailom",
    // Skip this step
    "Preskočiť krok",
    // Start
    "Začať",
    // Step {0} of {1}: {2}
    "Krok {0} z {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Zariadenie sa nepodarilo otvoriť. Nepoužíva ho iný program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Zariadenie je vo výrobnom nastavení: nie je načítané žiadne vlastné mapovanie ani predvoľba.",
    // The file could not be saved.
    "Súbor sa nepodarilo uložiť.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Text je pre e-mailový odkaz príliš dlhý. Súbor {0} bol uložený. Priložte ho k e-mailu, ktorý sa otvorí.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Otočte krátko každým ovládačom tam a späť, jedným po druhom. Započíta sa, hneď ako príde jeho prvá "
    "hodnota.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Dobrovoľné: tento program nič neodosiela. „Odoslať e-mailom“ len otvorí váš vlastný poštový program s "
    "textom. Text si prečítate a odošlete, alebo nie. Vaša e-mailová adresa sa k nám dostane len s týmto "
    "e-mailom a použijeme ju len na odpoveď naň.",
    // Wheels and pedals
    "Kolieska a pedále",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Správa bola odovzdaná vášmu poštovému programu. Prečítajte si text a odošlite ho, alebo správu "
    "zatvorte, čím odoslanie zrušíte.",
    // channel {0}
    "kanál {0}",
    // endless
    "nekonečný",
    // {0} controls found
    "Nájdené ovládacie prvky: {0}",
};

} // namespace kelspendetexte
