/*
 * Defines the wizard's text table: the English keys, the empty English column and the list of
 * language columns, which the table constant ties together with the key count. A text is found by
 * its key's row, and the same index picks the translation in whichever column is active; English,
 * whose column is empty, shows the key itself. Because the header declares these constants extern,
 * they keep external linkage here, although const objects at namespace scope would otherwise be
 * internal to this file.
 */
#include "app/SpendeTexts.h"

namespace kelspendetexte {

// Each entry is one key, and long texts are split over lines by adjacent string literals. A lost
// comma would silently merge two keys and shift every later row. A new key goes in at its
// byte-order place, with a text at the same row of every column and kKeyCount raised to match.
const char* const keys[kKeyCount] = {
    "1. Press 'Send by e-mail'. Your mail program opens with the text filled in.",
    "2. Read the text. Press send in your mail program, or close the mail to cancel.",
    "Back",
    "Buttons",
    "CC {0}",
    "Capture",
    "Connect your controller. It is detected as soon as it is plugged in.",
    "Content: device name, the firmware and mode you type, the operating system name, the program version, "
    "the date and the MIDI numbers of the controls you move. No audio, no files, no account.",
    "Copied to the clipboard.",
    "Copy text",
    "Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.",
    "Device",
    "Device name (as it should be listed)",
    "Do this step again",
    "Faders",
    "Finish",
    "Firmware version (optional)",
    "Found: {0} of {1}",
    "Hit each pad once, one after another, always in the same order, for example from the lower left.",
    "How many does the device have?",
    "I agree that my data is used as described.",
    "Kelvara Controller Donation",
    "Knobs",
    "Last message: {0}",
    "MIDI device",
    "Mode or preset on the device (optional)",
    "Move each fader briefly up and down, one after another. It is counted as soon as its first value "
    "arrives.",
    "Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if "
    "there is none.",
    "Next step",
    "No mail program? Press 'Save file' and attach the file to a mail to {0}.",
    "No reaction? The control is probably at its end stop - turn it the other way.",
    "Note {0}",
    "Nothing is sent by this program. Your mail program only opens when you press the button.",
    "Nothing received yet. Move a control on the device.",
    "Other device? Choose it here.",
    "Pads",
    "Pitch bend",
    "Press each button once: transport, scene and program buttons. Skip this step if the device has none.",
    "Pressure",
    "Privacy",
    "Program {0}",
    "Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile "
    "may be published without your name.",
    "Readable",
    "Refresh list",
    "Save file",
    "Saved: {0}",
    "Send",
    "Send by e-mail",
    "Skip this step",
    "Start",
    "Step {0} of {1}: {2}",
    "The device could not be opened. Is another program using it?",
    "The device is in factory state: no own mapping or preset is loaded.",
    "The file could not be saved.",
    "The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.",
    "Turn each knob briefly back and forth, one after another. It is counted as soon as its first value "
    "arrives.",
    "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text. "
    "You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to "
    "answer it.",
    "Wheels and pedals",
    "Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.",
    "channel {0}",
    "endless",
    "{0} controls found",
};

// English shows the keys themselves, so its column holds only empty texts.
const char* const texts_en[kKeyCount] = {
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
};

// Entry order must follow the language codes listed in the header, because a column in the wrong
// slot would show one language's texts under another's code.
const char* const* const texts[kLanguageCount] = {
    texts_bg, texts_cs, texts_da, texts_de, texts_el, texts_en, texts_es, texts_et,
    texts_fi, texts_fr, texts_ga, texts_hr, texts_hu, texts_it, texts_lt, texts_lv,
    texts_mt, texts_nl, texts_pl, texts_pt, texts_ro, texts_sk, texts_sl, texts_sv,
};

// Bundles the key count, the key array and the column list into the one object handed to the
// translation registry.
const keltr::Table table = {kKeyCount, keys, texts};

} // namespace kelspendetexte
