// Latvian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_lv[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Noklikšķiniet uz „Sūtīt pa e-pastu“. Atvērsies jūsu e-pasta programma ar jau aizpildītu tekstu.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Izlasiet tekstu. Nosūtiet to e-pasta programmā vai aizveriet vēstuli, lai atceltu.",
    // Back
    "Atpakaļ",
    // Buttons
    "Pogas",
    // CC {0}
    "CC {0}",
    // Capture
    "Uztveršana",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Pievienojiet kontrolieri. Tas tiek atpazīts, tiklīdz to pieslēdzat.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Saturs: ierīces nosaukums, jūsu ievadītā aparātprogrammatūra un režīms, operētājsistēmas nosaukums, "
    "programmas versija, datums un to vadīklu MIDI numuri, kuras kustināt. Bez audio, bez failiem, bez "
    "konta.",
    // Copied to the clipboard.
    "Nokopēts starpliktuvē.",
    // Copy text
    "Kopēt tekstu",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Neizdevās atvērt e-pasta programmu. Noklikšķiniet uz „Saglabāt failu“ un pievienojiet failu vēstulei uz "
    "adresi {0}.",
    // Device
    "Ierīce",
    // Device name (as it should be listed)
    "Ierīces nosaukums (kā tam jābūt sarakstā)",
    // Do this step again
    "Atkārtot šo soli",
    // Faders
    "Bīdņi",
    // Finish
    "Pabeigt",
    // Firmware version (optional)
    "Aparātprogrammatūras versija (nav obligāti)",
    // Found: {0} of {1}
    "Atrasti: {0} no {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Uzsitiet katram padam vienreiz, vienam pēc otra, vienmēr tādā pašā secībā, piemēram, sākot no apakšas "
    "kreisajā pusē.",
    // How many does the device have?
    "Cik to ir ierīcē?",
    // I agree that my data is used as described.
    "Piekrītu, ka mani dati tiek izmantoti, kā aprakstīts.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Grozāmpogas",
    // Last message: {0}
    "Pēdējais ziņojums: {0}",
    // MIDI device
    "MIDI ierīce",
    // Mode or preset on the device (optional)
    "Ierīces režīms vai priekšiestatījums (nav obligāti)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Īsi pabīdiet katru bīdni uz augšu un uz leju, vienu pēc otra. Tas tiek ieskaitīts, tiklīdz pienāk tā "
    "pirmā vērtība.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Pakustiniet pitch bend ritenīti un modulācijas ritenīti. Nospiediet pedāli, ja tāds ir pievienots. "
    "Izlaidiet šo soli, ja to nav.",
    // Next step
    "Nākamais solis",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nav e-pasta programmas? Noklikšķiniet uz „Saglabāt failu“ un pievienojiet failu vēstulei uz adresi {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Nav reakcijas? Vadīkla, visticamāk, ir galējā stāvoklī – pakustiniet to uz otru pusi.",
    // Note {0}
    "Nots {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Šī programma neko nesūta. Jūsu e-pasta programma atveras tikai tad, kad nospiežat pogu.",
    // Nothing received yet. Move a control on the device.
    "Vēl nekas nav saņemts. Pakustiniet kādu ierīces vadīklu.",
    // Other device? Choose it here.
    "Cita ierīce? Izvēlieties to šeit.",
    // Pads
    "Padi",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Nospiediet katru pogu vienreiz: transporta, ainu un programmu pogas. Izlaidiet šo soli, ja ierīcei to "
    "nav.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privātums",
    // Program {0}
    "Programma {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Mērķis: jūsu piesaiste palīdz mums pievienot šo kontrolieri KV spraudņu ierīču profiliem. Profilu var "
    "publicēt bez jūsu vārda.",
    // Readable
    "Lasāms",
    // Refresh list
    "Atsvaidzināt sarakstu",
    // Save file
    "Saglabāt failu",
    // Saved: {0}
    "Saglabāts: {0}",
    // Send
    "Sūtīšana",
    // Send by e-mail
    "Sūtīt pa e-pastu",
    // Skip this step
    "Izlaist soli",
    // Start
    "Sākt",
    // Step {0} of {1}: {2}
    "{0}. solis no {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Ierīci neizdevās atvērt. Vai to izmanto cita programma?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Ierīcei ir rūpnīcas iestatījumi: nav ielādēta neviena jūsu piesaiste vai priekšiestatījums.",
    // The file could not be saved.
    "Failu neizdevās saglabāt.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Teksts ir par garu e-pasta saitei. Saglabāts: {0}. Pievienojiet šo failu vēstulei, kas atveras.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Īsi pagroziet katru grozāmpogu uz priekšu un atpakaļ, vienu pēc otras. Tā tiek ieskaitīta, tiklīdz "
    "pienāk tās pirmā vērtība.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Brīvprātīgi: šī programma neko nesūta. „Sūtīt pa e-pastu“ tikai atver jūsu e-pasta programmu ar tekstu. "
    "Jūs to izlasāt un nosūtāt vai nē. Jūsu e-pasta adrese mūs sasniedz tikai ar šo vēstuli un tiek "
    "izmantota tikai, lai uz to atbildētu.",
    // Wheels and pedals
    "Ritenīši un pedāļi",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Vēstule nodota jūsu e-pasta programmai. Izlasiet tekstu un nosūtiet to vai aizveriet vēstuli, lai "
    "atceltu.",
    // channel {0}
    "{0}. kanāls",
    // endless
    "bezgalīgs",
    // {0} controls found
    "Atrastās vadīklas: {0}",
};

} // namespace kelspendetexte
