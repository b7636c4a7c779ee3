/*
 * Checks the kelspendetexte translation table both as raw data and through the keltr lookup. Free
 * helpers find rows by their exact key bytes, read one language's column, decode UTF-8 strictly
 * and count non-overlapping substrings. The table tests combine these helpers to check key order,
 * the empty English column, placeholder and product-name counts, font coverage, spacing, quoted
 * button labels and distinct texts within groups. The SpendeTextsLookup fixture registers the
 * table and sets the global language index directly, then resets it to English after each test so
 * that later tests see the default.
 */
#include "app/SpendeTexts.h"
#include "base/Language.h"
#include "base/Translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

const auto& kLanguageCodes = kel::language::codes;
constexpr int kEnglish = kel::language::kEnglish;
// Columns are indexed by language number, so the code list must have exactly one entry per column
// for kLanguageCodes[language] to name the column being checked.
static_assert(kel::language::codes.size() == kelspendetexte::kLanguageCount);

// Code points both house fonts are guaranteed to draw.
struct Range {
    char32_t first, last;
};
// Inclusive ranges, so a single character is written as a range whose first and last are equal.
constexpr Range kFontCoverage[] = {
    {0x0020, 0x007E}, {0x00A0, 0x00A1}, {0x00A7, 0x00A9}, {0x00AB, 0x00AB}, {0x00AD, 0x00AD},
    {0x00AF, 0x00B1}, {0x00B4, 0x00B8}, {0x00BA, 0x00BB}, {0x00BF, 0x00CF}, {0x00D1, 0x00DD},
    {0x00DF, 0x00EF}, {0x00F1, 0x00F6}, {0x00F8, 0x00FD}, {0x00FF, 0x0107}, {0x010A, 0x0113},
    {0x0116, 0x011B}, {0x0120, 0x0123}, {0x0126, 0x0127}, {0x012A, 0x012B}, {0x012E, 0x012F},
    {0x0131, 0x0131}, {0x0136, 0x0137}, {0x0139, 0x013E}, {0x0141, 0x0148}, {0x014D, 0x014D},
    {0x0150, 0x0155}, {0x0158, 0x015B}, {0x0160, 0x0161}, {0x0163, 0x0165}, {0x016A, 0x016B},
    {0x016E, 0x0173}, {0x0178, 0x017E}, {0x0218, 0x021B}, {0x02C7, 0x02C7}, {0x02D8, 0x02DB},
    {0x02DD, 0x02DD}, {0x0301, 0x0301}, {0x0308, 0x0308}, {0x0386, 0x0386}, {0x0388, 0x038A},
    {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03CE}, {0x0410, 0x042A}, {0x042C, 0x042C},
    {0x042E, 0x044A}, {0x044C, 0x044C}, {0x044E, 0x044F}, {0x045D, 0x045D}, {0x1E9E, 0x1E9E},
    {0x2011, 0x2011}, {0x2013, 0x2014}, {0x2018, 0x2019}, {0x201C, 0x201E}, {0x2022, 0x2022},
    {0x2026, 0x2026}, {0x2030, 0x2030}, {0x2039, 0x203A}, {0x20AC, 0x20AC}, {0x2116, 0x2116},
    {0x2190, 0x2193}, {0x21E2, 0x21E2}, {0x2212, 0x2212}, {0x221E, 0x221E}, {0x2265, 0x2265},
    {0x2605, 0x2605}, {0x266F, 0x266F},
};

// Linear scan over every range: c is covered when first <= c <= last holds for at least one entry.
bool inFontCoverage(char32_t c) {
    return std::any_of(std::begin(kFontCoverage), std::end(kFontCoverage),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Strict UTF-8 decoding: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // Each pass reads one lead byte, keeps its payload bits and the smallest code point that
    // length may encode, then folds in the continuation bytes. For example, C2 A9: lead C2 gives
    // extra 1 and c 0x02, and the next byte adds its low six bits 0x29, so c = (0x02 << 6) | 0x29
    // = 0xA9, which is at least 0x80 and kept.
    for (size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = b0;
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            c = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            c = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            c = b0 & 0x07;
            minimum = 0x10000;
        } else if (b0 >= 0x80) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text fails here instead of reading past the
            // end.
            if (i + k >= s.size())
                return std::nullopt;
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (b & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it
        // fails.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out.push_back(c);
        // Skips the lead byte and its continuation bytes together.
        i += 1 + extra;
    }
    return out;
}

size_t countOf(std::string_view text, std::string_view part) {
    size_t n = 0;
    // Searching resumes after the whole match, so occurrences never overlap: two blanks occur once
    // in a run of three blanks.
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The table's key that starts with the given words.
std::string_view keyStartingWith(std::string_view start) {
    // Returns the first key in table order with that prefix, or an empty view when none matches,
    // which rowOf then reports as -1.
    for (std::string_view key : kelspendetexte::keys) {
        if (key.starts_with(start))
            return key;
    }
    return {};
}

int rowOf(std::string_view key) {
    for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
        if (kelspendetexte::keys[row] == key)
            return row;
    }
    // -1 marks a key that is missing from the table; callers assert against it before relying on
    // the text.
    return -1;
}

std::string_view text(int language, std::string_view key) {
    const int row = rowOf(key);
    // A missing key yields an empty view instead of an out-of-range read, so callers see it as an
    // empty translation.
    return row < 0 ? std::string_view{} : std::string_view{kelspendetexte::texts[language][row]};
}

// The translated languages: every column but English.
std::vector<int> translatedLanguages() {
    std::vector<int> languages;
    for (int language = 0; language < kelspendetexte::kLanguageCount; ++language) {
        // English is skipped because its column is empty and the keys stand in for it, so checks
        // on translated content would fail there.
        if (language != kEnglish)
            languages.push_back(language);
    }
    return languages;
}

// Rows are found by their key's exact bytes: a second row with the same key would never be reached.
TEST(SpendeTexts, RegisteredKeysAreUniqueAndInByteOrder) {
    const keltr::Table& table = kelspendetexte::table;
    // The table's count must equal kKeyCount, which the other tests loop over, so each of them
    // walks every registered row.
    ASSERT_EQ(table.count, kelspendetexte::kKeyCount);
    ASSERT_NE(table.keys, nullptr);
    for (int row = 0; row < table.count; ++row) {
        SCOPED_TRACE(row);
        ASSERT_NE(table.keys[row], nullptr);
        // strcmp compares bytes as unsigned char, so this is byte order and rules out a repeated key.
        if (row > 0) {
            EXPECT_LT(std::strcmp(table.keys[row - 1], table.keys[row]), 0)
                << "\"" << table.keys[row - 1] << "\" before \"" << table.keys[row] << "\"";
        }
    }
}

TEST(SpendeTexts, EnglishColumnIsEmptySoTheKeysShow) {
    for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
        SCOPED_TRACE(kelspendetexte::keys[row]);
        // A null entry fails here before EXPECT_STREQ reads it; the lookup test below expects this
        // empty entry to come back as the key itself.
        ASSERT_NE(kelspendetexte::texts[kEnglish][row], nullptr);
        EXPECT_STREQ(kelspendetexte::texts[kEnglish][row], "");
    }
}

TEST(SpendeTexts, ColumnsFollowTheLanguageCodes) {
    struct Case {
        const char* code;
        std::string_view key;
        std::string_view expected;
    };
    const Case cases[] = {
        {"de", "Kelvara Controller Donation", "Kelvara Controller-Spende"},
        {"fr", "Kelvara Controller Donation", "Kelvara Controller Donation"},
        {"sv", "Kelvara Controller Donation", "Kelvara Controller Donation"},
        {"de", "Step {0} of {1}: {2}", "Schritt {0} von {1}: {2}"},
        {"fr", "Step {0} of {1}: {2}", "\xC3\x89tape {0} sur {1} : {2}"},
        {"sv", "Step {0} of {1}: {2}", "Steg {0} av {1}: {2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + ": " + std::string(c.key));
        // The code is matched with strcmp, and its position in kLanguageCodes is the column index
        // passed to text.
        const auto language = std::find_if(std::begin(kLanguageCodes), std::end(kLanguageCodes),
                                           [&](const char* code) { return std::strcmp(code, c.code) == 0; });
        ASSERT_NE(language, std::end(kLanguageCodes));
        EXPECT_EQ(text(static_cast<int>(language - std::begin(kLanguageCodes)), c.key), c.expected);
    }
    // Each pair of languages is compared once, with b starting after a, so no two languages share
    // one texts entry.
    for (int a = 0; a < kelspendetexte::kLanguageCount; ++a) {
        for (int b = a + 1; b < kelspendetexte::kLanguageCount; ++b)
            EXPECT_NE(kelspendetexte::texts[a], kelspendetexte::texts[b])
                << kLanguageCodes[a] << " " << kLanguageCodes[b];
    }
}

// One pass over every translated text: each check names a fault a translator can make.
TEST(SpendeTexts, EveryTranslationIsCompleteAndDrawable) {
    for (int language : translatedLanguages()) {
        for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
            const std::string_view key = kelspendetexte::keys[row];
            const char* entry = kelspendetexte::texts[language][row];
            SCOPED_TRACE(std::string(kLanguageCodes[language]) + ": " + std::string(key));
            ASSERT_NE(entry, nullptr);
            const std::string_view translation = entry;
            EXPECT_FALSE(translation.empty());

            // Each of {0} to {3} must occur as often in the translation as in the key, so every
            // argument a caller passes has exactly as many slots as in English.
            for (std::string_view placeholder : {"{0}"sv, "{1}"sv, "{2}"sv, "{3}"sv})
                EXPECT_EQ(countOf(translation, placeholder), countOf(key, placeholder)) << placeholder;
            if (countOf(key, "Kelvara")) {
                EXPECT_NE(countOf(translation, "Kelvara"), 0u);
            }
            // A language may name the product where the English text uses the short form.
            if (countOf(key, "KV")) {
                EXPECT_NE(countOf(translation, "KV") + countOf(translation, "Kelvara"), 0u);
            }

            // Decoding must succeed before any code point is checked against kFontCoverage; this
            // ASSERT ends the whole test at the first invalid text.
            const auto codepoints = decodeUtf8(translation);
            ASSERT_TRUE(codepoints.has_value()) << "not valid UTF-8";
            for (char32_t c : *codepoints)
                EXPECT_TRUE(inFontCoverage(c))
                    << "U+" << std::hex << std::uppercase << static_cast<uint32_t>(c);

            // No blank at either end and no run of two blanks.
            EXPECT_NE(translation.front(), ' ');
            EXPECT_NE(translation.back(), ' ');
            EXPECT_EQ(countOf(translation, "  "), 0u);
            // Sentences left in English are an untranslated copy, not a choice.
            if (key.size() > 30) {
                // Short keys, such as names or single words, may legitimately stay the same; only
                // keys longer than 30 bytes must differ.
                EXPECT_NE(translation, key);
            }
        }
    }
}

TEST(SpendeTexts, QuotedLabelsMatchTheirButtons) {
    struct Case {
        std::string_view sentence;
        std::string_view button;
    };
    // Each sentence quotes a button's label, so in every language the quoted words must be that
    // button's own text exactly.
    const Case cases[] = {
        {keyStartingWith("1. Press 'Send by e-mail'."), "Send by e-mail"},
        {keyStartingWith("Voluntary:"), "Send by e-mail"},
        {keyStartingWith("Could not open a mail program."), "Save file"},
        {keyStartingWith("No mail program?"), "Save file"},
    };
    for (int language = 0; language < kelspendetexte::kLanguageCount; ++language) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kLanguageCodes[language]) + ": " + std::string(c.sentence));
            ASSERT_NE(rowOf(c.sentence), -1);
            // English has an empty column, so the key and the English label are compared directly
            // instead of being looked up.
            const bool english = language == kEnglish;
            const std::string_view sentence = english ? c.sentence : text(language, c.sentence);
            const std::string_view button = english ? c.button : text(language, c.button);
            // An empty label would be found in any sentence, so a button missing from the table
            // must fail here rather than pass the find.
            ASSERT_FALSE(button.empty());
            EXPECT_NE(sentence.find(button), std::string_view::npos) << "label: " << button;
        }
    }
}

// Texts shown side by side must stay distinguishable after translation.
TEST(SpendeTexts, TextsShownTogetherStayDistinct) {
    const std::vector<std::vector<std::string_view>> groups = {
        {"Device", "Capture", "Send"},
        {"Knobs", "Faders", "Pads", "Buttons", "Wheels and pedals"},
        {"Back", "Do this step again", "Skip this step", "Next step", "Finish"},
        {"Send by e-mail", "Save file", "Copy text", "Back"},
        {"CC {0}", "Note {0}", "Pitch bend", "Pressure", "Program {0}"},
    };
    // English is left out: its texts are the keys, which the byte-order test already keeps unique.
    for (int language : translatedLanguages()) {
        for (const auto& group : groups) {
            for (size_t a = 0; a < group.size(); ++a) {
                for (size_t b = a + 1; b < group.size(); ++b) {
                    SCOPED_TRACE(std::string(kLanguageCodes[language]) + ": " + std::string(group[a]) +
                                 " / " + std::string(group[b]));
                    ASSERT_NE(rowOf(group[a]), -1);
                    ASSERT_NE(rowOf(group[b]), -1);
                    EXPECT_NE(text(language, group[a]), text(language, group[b]));
                }
            }
        }
    }
}

// The lookup answers from the registered table in the chosen language.
class SpendeTextsLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // Pseudo-translation is switched off so that tr returns the table's entries as they are,
        // and the table is registered before any test looks up a key.
        keltr::detail::pseudoStorage() = false;
        keltr::addTable(kelspendetexte::table);
    }
    // The language index is global state; resetting it to English keeps later tests from running
    // in the last language a test chose.
    void TearDown() override { kel::language::detail::indexStorage() = kEnglish; }
    // Writes the global index directly, so each test can pick any column by its number.
    static void useLanguage(int language) { kel::language::detail::indexStorage() = language; }
};

TEST_F(SpendeTextsLookup, EveryKeyTranslatesToItsColumnInEveryLanguage) {
    for (int language = 0; language < kelspendetexte::kLanguageCount; ++language) {
        useLanguage(language);
        for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
            const char* key = kelspendetexte::keys[row];
            SCOPED_TRACE(std::string(kLanguageCodes[language]) + ": " + key);
            // English returns the key itself; every other language returns its column entry.
            EXPECT_EQ(keltr::tr(key), language == kEnglish ? key : kelspendetexte::texts[language][row]);
        }
    }
}

TEST_F(SpendeTextsLookup, GermanStepTitleNamesTheStepInGerman) {
    useLanguage(3);
    // The inner tr translates the family name in the same language first, and its result fills {2}
    // of the translated title.
    EXPECT_EQ(keltr::tr(kel::Text("Step {0} of {1}: {2}"), kel::Text("1"), kel::Text("5"),
                        kel::Text(keltr::tr("Knobs"))),
              "Schritt 1 von 5: Drehregler");
}

TEST_F(SpendeTextsLookup, TextsOutsideTheTableComeBackUnchanged) {
    for (int language = 0; language < kelspendetexte::kLanguageCount; ++language) {
        SCOPED_TRACE(kLanguageCodes[language]);
        useLanguage(language);
        // Unknown keys come back unchanged in every language, including one that starts with the
        // same word as a table key.
        EXPECT_EQ(keltr::tr("JSON"), "JSON");
        EXPECT_EQ(keltr::tr("Knobs and faders"), "Knobs and faders");
    }
}

} // namespace
