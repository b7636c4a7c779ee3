// Maltese texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_mt[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Agħfas “Ibgħat bl-email”. Il-programm tal-email tiegħek jinfetaħ bit-test diġà mimli.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Aqra t-test. Agħfas ibgħat fil-programm tal-email tiegħek, jew agħlaq l-email biex tikkanċella.",
    // Back
    "Lura",
    // Buttons
    "Buttuni",
    // CC {0}
    "CC {0}",
    // Capture
    "Qbid",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Qabbad il-kontroller tiegħek. Jinstab hekk kif jiġi mqabbad.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Kontenut: isem l-apparat, il-firmware u l-mod li tikteb, l-isem tas-sistema operattiva, il-verżjoni "
    "tal-programm, id-data u n-numri MIDI tal-kontrolli li tiċċaqlaq. L-ebda awdjo, l-ebda fajl, l-ebda "
    "kont.",
    // Copied to the clipboard.
    "Ikkopjat fil-clipboard.",
    // Copy text
    "Ikkopja t-test",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Ma setax jinfetaħ programm tal-email. Agħfas “Issejvja l-fajl” u waħħal il-fajl ma’ email lil {0}.",
    // Device
    "Apparat",
    // Device name (as it should be listed)
    "Isem l-apparat (kif għandu jidher fil-lista)",
    // Do this step again
    "Erġa’ agħmel dan il-pass",
    // Faders
    "Faders",
    // Finish
    "Lest",
    // Firmware version (optional)
    "Verżjoni tal-firmware (mhux obbligatorja)",
    // Found: {0} of {1}
    "Instabu: {0} minn {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Olqot kull pad darba, wieħed wara l-ieħor, dejjem bl-istess ordni, pereżempju mill-isfel fuq ix-xellug.",
    // How many does the device have?
    "Kemm għandu minnhom l-apparat?",
    // I agree that my data is used as described.
    "Naqbel li d-data tiegħi tintuża kif deskritt.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Pumijiet",
    // Last message: {0}
    "L-aħħar messaġġ: {0}",
    // MIDI device
    "Apparat MIDI",
    // Mode or preset on the device (optional)
    "Mod jew preset fuq l-apparat (mhux obbligatorju)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Ċaqlaq kull fader ftit ’il fuq u ’l isfel, wieħed wara l-ieħor. Jingħadd hekk kif jasal l-ewwel valur "
    "tiegħu.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Ċaqlaq ir-rota tal-pitch bend u r-rota tal-modulazzjoni. Agħfas pedala jekk hemm waħda mqabbda. Aqbeż "
    "dan il-pass jekk m’hemmx.",
    // Next step
    "Il-pass li jmiss",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "M’għandekx programm tal-email? Agħfas “Issejvja l-fajl” u waħħal il-fajl ma’ email lil {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "L-ebda reazzjoni? Il-kontroll probabbilment wasal fit-tarf – ċaqalqu fid-direzzjoni l-oħra.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Dan il-programm ma jibgħat xejn. Il-programm tal-email tiegħek jinfetaħ biss meta tagħfas il-buttuna.",
    // Nothing received yet. Move a control on the device.
    "Għadu ma wasal xejn. Ċaqlaq kontroll fuq l-apparat.",
    // Other device? Choose it here.
    "Apparat ieħor? Agħżlu hawn.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Agħfas kull buttuna darba: il-buttuni tat-trasport, tax-xeni u tal-programmi. Aqbeż dan il-pass jekk "
    "l-apparat m’għandux.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privatezza",
    // Program {0}
    "Programm {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Għan: il-mapping tiegħek jgħinna nżidu dan il-kontroller mal-profili tal-apparati tal-plug-ins KV. "
    "Profil jista’ jiġi ppubblikat mingħajr ismek.",
    // Readable
    "Jinqara",
    // Refresh list
    "Aġġorna l-lista",
    // Save file
    "Issejvja l-fajl",
    // Saved: {0}
    "Issejvjat: {0}",
    // Send
    "Ibgħat",
    // Send by e-mail
    "Ibgħat bl-email",
    // Skip this step
    "Aqbeż dan il-pass",
    // Start
    "Ibda",
    // Step {0} of {1}: {2}
    "Pass {0} minn {1}: {2}",
    // The device could not be opened. Is another program using it?
    "L-apparat ma setax jinfetaħ. Qed jużah programm ieħor?",
    // The device is in factory state: no own mapping or preset is loaded.
    "L-apparat jinsab fl-istat tal-fabbrika: l-ebda mapping jew preset tiegħek ma huwa mgħobbi.",
    // The file could not be saved.
    "Il-fajl ma setax jiġi ssejvjat.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "It-test huwa twil wisq għal link tal-email. Ġie ssejvjat {0}. Waħħal dak il-fajl mal-email li tinfetaħ.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Dawwar kull pum ftit ’il quddiem u lura, wieħed wara l-ieħor. Jingħadd hekk kif jasal l-ewwel valur "
    "tiegħu.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Volontarju: dan il-programm ma jibgħat xejn. “Ibgħat bl-email” jiftaħ biss il-programm tal-email "
    "tiegħek stess bit-test. Inti taqrah u tibagħtu jew le. L-indirizz tal-email tiegħek jasal għandna biss "
    "ma’ dik l-email u jintuża biss biex inwieġbuk.",
    // Wheels and pedals
    "Roti u pedali",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "L-email ingħatat lill-programm tal-email tiegħek. Aqra t-test u ibgħatha, jew agħlaqha biex "
    "tikkanċella.",
    // channel {0}
    "kanal {0}",
    // endless
    "bla tmiem",
    // {0} controls found
    "Kontrolli li nstabu: {0}",
};

} // namespace kelspendetexte
