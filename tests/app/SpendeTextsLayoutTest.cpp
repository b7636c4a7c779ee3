// Every translated text measured with the real house fonts where the wizard draws it: labels fit their
// boxes and buttons, paragraphs wrap into the lines their blocks have room for, and every character has a
// glyph in both faces.
#include "app/SpendeTexts.h"
#include "app/StepBar.h"
#include "app/Words.h"
#include "base/Language.h"
#include "base/Translation.h"
#include "draw/Font.h"
#include "draw/HouseFontData.h"
#include "session/Maker.h"
#include "tests/app/WidgetCanvas.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <string_view>
#include <vector>

namespace {

// Representative values for the placeholders: the maker's address as the program sets it, a report saved
// into the Documents folder under a device name of ordinary length, and the largest numbers a step shows.
constexpr const char* kMailAddress = kelspende::maker::kDonationAddress;
constexpr const char* kSavedPath =
    "/home/musician/Documents/kel-controller-spende-Pad_Unit_25-2026-12-16.json";
constexpr const char* kLargestNumber = "127";
constexpr float kScales[] = {1.0f, 2.0f};

std::string lookup(int language, std::string_view key) {
    for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
        if (kelspendetexte::keys[row] == key) {
            const char* text = kelspendetexte::texts[language][row];
            return language == kel::language::kEnglish ? std::string(key) : std::string(text);
        }
    }
    ADD_FAILURE() << "no such key: " << key;
    return {};
}

std::string fill(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string placeholder = "{";
        placeholder += std::to_string(i);
        placeholder += '}';
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + args[i].size()))
            text.replace(at, placeholder.size(), args[i]);
    }
    return text;
}

// The lines a wrapped text block of the wizard shows: the real widget, painted at the given box and scale.
// Lines that do not fit below the box are not drawn and so are missing from the result.
std::vector<std::string> shownLines(const std::string& text, float width, float height, float size,
                                    float scale) {
    kelspende::test::WidgetCanvas frame(width, height + size, scale);
    kelspende::ui::Words block;
    block.text = [&] { return text; };
    block.bounds = {0, 0, width, height};
    block.size = size;
    block.wrap = true;
    frame.paint(block);
    return frame.drawnTexts();
}

// Every line the block's wrap makes, drawn or not.
std::vector<std::string> wrappedLines(const std::string& text, float width, float size, float scale) {
    kelspende::ui::Words block;
    block.size = size;
    return block.lines(*kel::houseFont::regular(), text, width, scale);
}

class SpendeTextsLayout : public ::testing::Test {
protected:
    kel::Font& regular = *kel::houseFont::regular();
    kel::Font& bold = *kel::houseFont::bold();

    void SetUp() override {
        ASSERT_TRUE(regular.valid);
        ASSERT_TRUE(bold.valid);
    }

    // Calls check(language code, language, scale) for every language and scale.
    template <typename Check> void forEveryLanguage(Check check) {
        for (int language = 0; language < kelspendetexte::kLanguageCount; ++language) {
            for (float scale : kScales) {
                SCOPED_TRACE(std::string(kel::language::codes[language]) + " at scale " +
                             std::to_string(scale));
                check(language, scale);
            }
        }
    }
};

// One line of text that must stay inside its box: a label, a button face, a chip, a tab.
struct Box {
    std::string_view key;
    std::vector<std::string> args;
    float size;
    bool bold;
    float width;
};

TEST_F(SpendeTextsLayout, LabelsAndButtonsFitTheirBoxes) {
    // Buttons keep 10 units free on each side of their label; chip texts 2 units inside their 104-unit card.
    const std::string number = kLargestNumber;
    const Box boxes[] = {
        {"Refresh list", {}, 14, true, 410 - 20},
        {"Start", {}, 14, true, 200 - 20},
        {"Back", {}, 14, true, 150 - 20},
        {"Do this step again", {}, 14, true, 200 - 20},
        {"Skip this step", {}, 14, true, 200 - 20},
        {"Next step", {}, 14, true, 200 - 20},
        {"Finish", {}, 14, true, 200 - 20},
        {"Send by e-mail", {}, 14, true, 270 - 20},
        {"Save file", {}, 14, true, 180 - 20},
        {"Copy text", {}, 14, true, 180 - 20},
        {"MIDI device", {}, 14, false, 400},
        {"Device name (as it should be listed)", {}, 14, false, 438},
        {"Firmware version (optional)", {}, 14, false, 438},
        {"Mode or preset on the device (optional)", {}, 14, false, 438},
        {"The device is in factory state: no own mapping or preset is loaded.", {}, 14, false, 868 - 34},
        {"I agree that my data is used as described.", {}, 14, false, 640 - 34},
        {"Privacy", {}, 14, true, 868},
        {"How many does the device have?", {}, 14, false, 330},
        {"Found: {0} of {1}", {"64", "64"}, 14, true, 354},
        {"Nothing received yet. Move a control on the device.", {}, 13, false, 868},
        {"No reaction? The control is probably at its end stop - turn it the other way.", {}, 13, false, 868},
        {"Nothing is sent by this program. Your mail program only opens when you press the button.",
         {},
         13,
         false,
         868},
        {"The device could not be opened. Is another program using it?", {}, 13, false, 868},
        {"{0} controls found", {"320"}, 14, false, 544},
        {"Other device? Choose it here.", {}, 13, false, 410 - 4 - 14 - 2},
        {"Readable", {}, 14, false, 150 - 2 - 16},
        {"CC {0}", {number}, 14, true, 100},
        {"Note {0}", {number}, 14, true, 100},
        {"Program {0}", {number}, 14, true, 100},
        {"Pitch bend", {}, 14, true, 100},
        {"Pressure", {}, 14, true, 100},
    };
    forEveryLanguage([&](int language, float scale) {
        for (const Box& box : boxes) {
            const std::string text = fill(lookup(language, box.key), box.args);
            const kel::Font& font = box.bold ? bold : regular;
            EXPECT_LE(font.width(text, box.size, scale), box.width) << text;
        }
    });
}

TEST_F(SpendeTextsLayout, ComposedLinesFitTheirBoxes) {
    forEveryLanguage([&](int language, float scale) {
        auto tr = [&](std::string_view key) { return lookup(language, key); };

        // The step bar shows "N  LABEL" on a tab of a third of the window, inside the tab's bar.
        const char* tabs[] = {"Device", "Capture", "Send"};
        for (int i = 0; i < 3; ++i) {
            const std::string label = kelspende::ui::StepBar::tabText(i, tr(tabs[i]));
            EXPECT_LE(bold.width(label, 14, scale), 900.0f / 3 - 28) << label;
        }

        // The capture title names the step with the widest family name.
        for (const char* family : {"Knobs", "Faders", "Pads", "Buttons", "Wheels and pedals"}) {
            const std::string title = fill(tr("Step {0} of {1}: {2}"), {"5", "5", tr(family)});
            EXPECT_LE(bold.width(title, 17, scale), 868) << title;
        }

        // A chip's detail: the channel, and for an endless encoder the word for it.
        const std::string detail = fill(tr("channel {0}"), {"16"}) + " - " + tr("endless");
        EXPECT_LE(regular.width(detail, 13, scale), 100) << detail;

        // The status line with the longest message description.
        const std::string message = tr("Pitch bend") + "  " + fill(tr("channel {0}"), {"16"}) + "  =  16383";
        const std::string status = fill(tr("Last message: {0}"), {message});
        EXPECT_LE(regular.width(status, 13, scale), 868) << status;
    });
}

TEST_F(SpendeTextsLayout, ParagraphsWrapIntoTheirBlocks) {
    struct Block {
        std::string_view key;
        std::vector<std::string> args;
        float height;
        size_t maxLines;
    };
    // Each block is 868 wide and wrapped at size 14.
    const Block blocks[] = {
        // The capture page's instruction has room for two lines above the expected count.
        {"Turn each knob briefly back and forth, one after another. It is counted as soon as its first value "
         "arrives.",
         {},
         44,
         2},
        {"Move each fader briefly up and down, one after another. It is counted as soon as its first value "
         "arrives.",
         {},
         44,
         2},
        {"Hit each pad once, one after another, always in the same order, for example from the lower left.",
         {},
         44,
         2},
        {"Press each button once: transport, scene and program buttons. Skip this step if the device has "
         "none.",
         {},
         44,
         2},
        {"Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step "
         "if there is none.",
         {},
         44,
         2},
        // The send page's status line is two lines high.
        {"Copied to the clipboard.", {}, 40, 2},
        {"The file could not be saved.", {}, 40, 2},
        {"Saved: {0}", {kSavedPath}, 40, 2},
        {"The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.",
         {kSavedPath},
         40,
         2},
        {"Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.",
         {kMailAddress},
         40,
         2},
        {"Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.",
         {},
         40,
         2},
    };
    forEveryLanguage([&](int language, float scale) {
        for (const Block& block : blocks) {
            const std::string text = fill(lookup(language, block.key), block.args);
            const std::vector<std::string> shown = shownLines(text, 868, block.height, 14, scale);
            EXPECT_LE(shown.size(), block.maxLines) << text;
            EXPECT_EQ(shown, wrappedLines(text, 868, 14, scale)) << text;
        }
    });
}

TEST_F(SpendeTextsLayout, EmptyDeviceListHintFitsTheList) {
    // The list draws it wrapped to its width less 28, from 14 below its top: six lines stay inside 150.
    forEveryLanguage([&](int language, float scale) {
        const std::string text =
            lookup(language, "Connect your controller. It is detected as soon as it is plugged in.");
        kelspende::test::WidgetCanvas frame(410, 150, scale);
        kel::Canvas canvas(&frame.pixels.ctx, scale);
        EXPECT_LE(kelspende::ui::Words::wrapInto(canvas, frame.theme, text, 14, 14, 10, 410 - 28, 0xffffffff),
                  6)
            << text;
    });
}

std::string privacyText(int language) {
    return lookup(language,
                  "Purpose: your mapping helps us add this controller to the device profiles of the KV "
                  "plug-ins. A profile may be published without your name.") +
           "\n" +
           lookup(language,
                  "Content: device name, the firmware and mode you type, the operating system name, the "
                  "program version, the date and the MIDI numbers of the controls you move. No audio, no "
                  "files, no account.") +
           "\n" +
           lookup(language,
                  "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program "
                  "with the text. You read it and send it or not. Your e-mail address reaches us only with "
                  "that mail and is used only to answer it.");
}

TEST_F(SpendeTextsLayout, PrivacyTextShowsWholeInAtMostNineLines) {
    forEveryLanguage([&](int language, float scale) {
        const std::string text = privacyText(language);
        const std::vector<std::string> shown = shownLines(text, 868, 168, 14, scale);
        EXPECT_LE(shown.size(), 9u) << text;
        EXPECT_EQ(shown, wrappedLines(text, 868, 14, scale)) << text;
    });
}

TEST_F(SpendeTextsLayout, EachInstructionStaysOnOneLine) {
    forEveryLanguage([&](int language, float scale) {
        const std::string text =
            lookup(language, "1. Press 'Send by e-mail'. Your mail program opens with the text filled in.") +
            "\n" +
            lookup(language,
                   "2. Read the text. Press send in your mail program, or close the mail to cancel.") +
            "\n" +
            fill(lookup(language, "No mail program? Press 'Save file' and attach the file to a mail to {0}."),
                 {kMailAddress});
        EXPECT_EQ(shownLines(text, 868, 66, 14, scale).size(), 3u) << text;
    });
}

// FreeType itself says whether each face maps every character the texts use, and the capitals of the step
// bar's labels, to a glyph of its own.
TEST(SpendeTextsGlyphs, BothHouseFontsDrawEveryCharacter) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    struct Face {
        const char* name;
        const unsigned char* data;
        size_t length;
    };
    const Face faces[] = {
        {"regular", kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length},
        {"bold", kvGuiHouseFontBoldData, kvGuiHouseFontBoldData_length},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, f.data, static_cast<FT_Long>(f.length), 0, &face), 0);
        for (int language = 0; language < kelspendetexte::kLanguageCount; ++language) {
            std::vector<std::string> texts;
            for (int row = 0; row < kelspendetexte::kKeyCount; ++row)
                texts.push_back(lookup(language, kelspendetexte::keys[row]));
            // The step bar shows its labels in capitals, which the keys themselves may not use.
            for (const char* tab : {"Device", "Capture", "Send"}) {
                texts.push_back(kelspende::ui::StepBar::tabText(0, lookup(language, tab)));
                texts.push_back(kelspende::ui::StepBar::tabText(0, keltr::pseudo(tab)));
            }
            for (const std::string& text : texts) {
                for (std::int32_t c : kel::codepointsFrom(text)) {
                    EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), 0u)
                        << kel::language::codes[language] << " U+" << std::hex << c << " in " << text;
                }
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

} // namespace
