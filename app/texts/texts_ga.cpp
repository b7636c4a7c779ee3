// Irish texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_ga[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Brúigh “Seol trí ríomhphost”. Osclófar do ríomhchlár poist agus an téacs líonta isteach ann.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Léigh an téacs. Brúigh seol i do ríomhchlár poist, nó dún an ríomhphost chun é a chur ar ceal.",
    // Back
    "Siar",
    // Buttons
    "Cnaipí",
    // CC {0}
    "CC {0}",
    // Capture
    "Gabháil",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Ceangail do rialaitheoir. Aimsítear é a luaithe a cheanglaítear isteach é.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Ábhar: ainm an ghléis, an firmware agus an mód a chlóscríobhann tú, ainm an chórais oibriúcháin, leagan "
    "an ríomhchláir, an dáta agus uimhreacha MIDI na rialtán a bhogann tú. Gan fuaim, gan chomhaid, gan "
    "chuntas.",
    // Copied to the clipboard.
    "Cóipeáladh chuig an ngearrthaisce.",
    // Copy text
    "Cóipeáil an téacs",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Níorbh fhéidir ríomhchlár poist a oscailt. Brúigh “Sábháil an comhad” agus ceangail an comhad le "
    "ríomhphost chuig {0}.",
    // Device
    "Gléas",
    // Device name (as it should be listed)
    "Ainm an ghléis (mar ba chóir é a liostú)",
    // Do this step again
    "Déan an chéim seo arís",
    // Faders
    "Sleamhnáin",
    // Finish
    "Críochnaigh",
    // Firmware version (optional)
    "Leagan an firmware (roghnach)",
    // Found: {0} of {1}
    "Aimsithe: {0} as {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Buail gach pad uair amháin, ceann i ndiaidh a chéile, san ord céanna i gcónaí, mar shampla ón gceann "
    "íochtarach ar chlé.",
    // How many does the device have?
    "Cé mhéad atá ar an ngléas?",
    // I agree that my data is used as described.
    "Aontaím go n-úsáidfear mo shonraí mar a thuairiscítear.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Cnaga",
    // Last message: {0}
    "An teachtaireacht dheireanach: {0}",
    // MIDI device
    "Gléas MIDI",
    // Mode or preset on the device (optional)
    "Mód nó réamhshocrú ar an ngléas (roghnach)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Bog gach sleamhnán suas agus síos go gairid, ceann i ndiaidh a chéile. Áirítear é a luaithe a thagann a "
    "chéad luach.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Bog roth an pitch bend agus roth an mhodhnúcháin. Brúigh troitheán má tá ceann ceangailte. Scipeáil an "
    "chéim seo mura bhfuil ceann ar bith ann.",
    // Next step
    "An chéad chéim eile",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Gan ríomhchlár poist? Brúigh “Sábháil an comhad” agus ceangail an comhad le ríomhphost chuig {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Gan freagairt? Is dócha go bhfuil an rialtán ag a stopadh deiridh – bog an treo eile é.",
    // Note {0}
    "Nóta {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Ní sheolann an ríomhchlár seo aon rud. Ní osclaítear do ríomhchlár poist ach nuair a bhrúnn tú an "
    "cnaipe.",
    // Nothing received yet. Move a control on the device.
    "Níor tháinig aon rud fós. Bog rialtán ar an ngléas.",
    // Other device? Choose it here.
    "Gléas eile? Roghnaigh anseo é.",
    // Pads
    "Padanna",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Brúigh gach cnaipe uair amháin: cnaipí iompair, radhairc agus clár. Scipeáil an chéim seo mura bhfuil "
    "cnaipí ar an ngléas.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Príobháideacht",
    // Program {0}
    "Clár {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Cuspóir: cabhraíonn do mhapáil linn an rialaitheoir seo a chur le próifílí gléasanna na mbreiseán KV. "
    "Féadfar próifíl a fhoilsiú gan d’ainm.",
    // Readable
    "Inléite",
    // Refresh list
    "Athnuaigh an liosta",
    // Save file
    "Sábháil an comhad",
    // Saved: {0}
    "Sábháilte: {0}",
    // Send
    "Seoladh",
    // Send by e-mail
    "Seol trí ríomhphost",
    // Skip this step
    "Scipeáil an chéim",
    // Start
    "Tosaigh",
    // Step {0} of {1}: {2}
    "Céim {0} as {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Níorbh fhéidir an gléas a oscailt. An bhfuil sé in úsáid ag ríomhchlár eile?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Tá an gléas i staid mhonarchan: níl aon mhapáil ná réamhshocrú de do chuid féin luchtaithe.",
    // The file could not be saved.
    "Níorbh fhéidir an comhad a shábháil.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Tá an téacs rófhada do nasc ríomhphoist. Sábháladh {0}. Ceangail an comhad sin leis an ríomhphost a "
    "osclófar.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Cas gach cnag go gairid anonn is anall, ceann i ndiaidh a chéile. Áirítear é a luaithe a thagann a "
    "chéad luach.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Deonach: ní sheolann an ríomhchlár seo aon rud. Ní dhéanann “Seol trí ríomhphost” ach do ríomhchlár poist "
    "féin a oscailt leis an téacs. Léann tú é agus seolann tú é nó ní sheolann. Ní shroicheann do sheoladh "
    "ríomhphoist sinn ach leis an ríomhphost sin agus ní úsáidtear é ach chun freagra a thabhairt air.",
    // Wheels and pedals
    "Rothaí agus troitheáin",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Tugadh an ríomhphost do do ríomhchlár poist. Léigh an téacs agus seol é, nó dún é chun é a chur ar "
    "ceal.",
    // channel {0}
    "cain. {0}",
    // endless
    "gan teorainn",
    // {0} controls found
    "Rialtáin aimsithe: {0}",
};

} // namespace kelspendetexte
