// Czech texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_cs[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Klikněte na „Odeslat e-mailem“. Otevře se váš poštovní program s vyplněným textem.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Přečtěte si text. Odešlete ho v poštovním programu, nebo zprávu zavřete a tím odeslání zrušíte.",
    // Back
    "Zpět",
    // Buttons
    "Tlačítka",
    // CC {0}
    "CC {0}",
    // Capture
    "Snímání",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Připojte svůj kontrolér. Rozpozná se, jakmile ho zapojíte.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Obsah: název zařízení, vámi zadaný firmware a režim, název operačního systému, verze programu, datum a "
    "čísla MIDI ovládacích prvků, kterými pohnete. Žádný zvuk, žádné soubory, žádný účet.",
    // Copied to the clipboard.
    "Zkopírováno do schránky.",
    // Copy text
    "Kopírovat text",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Poštovní program se nepodařilo otevřít. Klikněte na „Uložit soubor“ a přiložte soubor k e-mailu na "
    "adresu {0}.",
    // Device
    "Zařízení",
    // Device name (as it should be listed)
    "Název zařízení (jak má být uveden v seznamu)",
    // Do this step again
    "Zopakovat krok",
    // Faders
    "Fadery",
    // Finish
    "Dokončit",
    // Firmware version (optional)
    "Verze firmwaru (nepovinné)",
    // Found: {0} of {1}
    "Nalezeno: {0} z {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Uhoďte jednou do každého padu, jeden po druhém, vždy ve stejném pořadí, například zleva zdola.",
    // How many does the device have?
    "Kolik jich zařízení má?",
    // I agree that my data is used as described.
    "Souhlasím s použitím svých údajů popsaným způsobem.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Otočné ovladače",
    // Last message: {0}
    "Poslední zpráva: {0}",
    // MIDI device
    "Zařízení MIDI",
    // Mode or preset on the device (optional)
    "Režim nebo preset zařízení (nepovinné)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Posuňte krátce každým faderem nahoru a dolů, jedním po druhém. Započítá se, jakmile dorazí jeho první "
    "hodnota.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Pohněte kolečkem pitch bend a modulačním kolečkem. Sešlápněte pedál, pokud je připojen. Pokud žádné "
    "nejsou, tento krok přeskočte.",
    // Next step
    "Další krok",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nemáte poštovní program? Klikněte na „Uložit soubor“ a přiložte soubor k e-mailu na adresu {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Žádná reakce? Ovladač je nejspíš na dorazu – pohněte jím na druhou stranu.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Tento program nic neodesílá. Poštovní program se otevře, jen když kliknete na tlačítko.",
    // Nothing received yet. Move a control on the device.
    "Zatím nic nepřišlo. Pohněte některým ovládacím prvkem na zařízení.",
    // Other device? Choose it here.
    "Jiné zařízení? Vyberte ho zde.",
    // Pads
    "Pady",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Stiskněte jednou každé tlačítko: transportní tlačítka, tlačítka scén a programů. Pokud je zařízení "
    "nemá, tento krok přeskočte.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Soukromí",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Účel: vaše mapování nám pomůže přidat tento kontrolér do profilů zařízení pro pluginy KV. Profil může "
    "být zveřejněn bez vašeho jména.",
    // Readable
    "Čitelný",
    // Refresh list
    "Obnovit seznam",
    // Save file
    "Uložit soubor",
    // Saved: {0}
    "Uloženo: {0}",
    // Send
    "Odeslání",
    // Send by e-mail
    "Odeslat e-mailem",
    // Skip this step
    "Přeskočit krok",
    // Start
    "Začít",
    // Step {0} of {1}: {2}
    "Krok {0} z {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Zařízení se nepodařilo otevřít. Nepoužívá ho jiný program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Zařízení je v továrním nastavení: není načteno žádné vlastní mapování ani preset.",
    // The file could not be saved.
    "Soubor se nepodařilo uložit.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Text je pro e-mailový odkaz příliš dlouhý. Soubor {0} byl uložen. Přiložte ho k e-mailu, který se "
    "otevře.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Otočte krátce každým ovladačem tam a zpět, jedním po druhém. Započítá se, jakmile dorazí jeho první "
    "hodnota.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Dobrovolné: tento program nic neodesílá. „Odeslat e-mailem“ jen otevře váš vlastní poštovní program s "
    "textem. Text si přečtete a odešlete, nebo ne. Vaše e-mailová adresa se k nám dostane jen s tímto "
    "e-mailem a použijeme ji jen k odpovědi na něj.",
    // Wheels and pedals
    "Kolečka a pedály",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Zpráva byla předána vašemu poštovnímu programu. Přečtěte si text a odešlete ho, nebo zprávu zavřete a "
    "tím odeslání zrušíte.",
    // channel {0}
    "kanál {0}",
    // endless
    "nekonečný",
    // {0} controls found
    "Nalezené ovládací prvky: {0}",
};

} // namespace kelspendetexte
