#include "app/UpperCase.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>

namespace {

using kelspende::ui::upperCase;
using kelspende::ui::upperCp;

TEST(UpperCase, CapitalisesTheWizardsScripts) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"Capture", "CAPTURE"},
        {"Gerät", "GERÄT"},
        {"Straße", "STRAßE"}, // ß has no single capital and stays
        {"façade œuvre ÿ", "FAÇADE ŒUVRE Ÿ"},
        {"Łódź Škoda žąsis ėglė", "ŁÓDŹ ŠKODA ŽĄSIS ĖGLĖ"},
        {"Ħġċż għall", "ĦĠĊŻ GĦALL"},
        {"Captură trimiteți şi ţ", "CAPTURĂ TRIMITEȚI ŞI Ţ"},
        {"Συσκευή", "ΣΥΣΚΕΥΗ"},
        {"Λήψη Αποστολή", "ΛΗΨΗ ΑΠΟΣΤΟΛΗ"},
        {"Άλμα ώρα ϊ ΐ ΰ", "ΑΛΜΑ ΩΡΑ Ϊ Ϊ Ϋ"},
        {"λόγος", "ΛΟΓΟΣ"}, // final sigma
        {"Устройство Запис Изпращане", "УСТРОЙСТВО ЗАПИС ИЗПРАЩАНЕ"},
        {"ѝ ё ђ џ", "Ѝ Ё Ђ Џ"},
        {"1  Ab", "1  AB"},
        {"[ðéṽíçé~~~] ƀƒṁ", "[ÐÉṼÍÇÉ~~~] ɃƑṀ"}, // the pseudo-locale's letters
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(upperCase(c.in), c.out);
    }
}

TEST(UpperCase, KeepsBytesThatAreNotWellFormed) {
    const std::string cases[] = {
        "a\xC3",            // a lead byte cut off by the end
        "\xC3(b",           // a lead byte without its continuation
        "\xC1\xA1",         // an overlong 'a'
        "\xE0\x81\xA1",     // the same in three bytes
        "\xF0\x80\x81\xA1", // and in four
        "\xE0\x83\xA0",     // an overlong 'à'
        "\x80z",            // a stray continuation byte
        "\xE2\x82",         // a three-byte form cut short
        "\xFF\xFE\xFD",
    };
    for (const std::string& in : cases) {
        SCOPED_TRACE(testing::PrintToString(in));
        std::string expected = in;
        for (char& c : expected)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 0x20);
        EXPECT_EQ(upperCase(in), expected);
    }
}

TEST(UpperCase, InvertsTheLowerCaseMapping) {
    // Every capital the text functions lower-case comes back from its small letter. The one capital with a
    // dot (İ) lower-cases to a plain i, whose capital is I.
    for (char32_t cp = 0; cp < 0x250; ++cp) {
        const char32_t lower = kel::detail::toLowerCp(cp);
        if (lower == cp || cp == 0x130)
            continue;
        EXPECT_EQ(upperCp(lower), cp) << std::hex << "U+" << static_cast<unsigned>(cp);
    }
}

TEST(UpperCase, AgreesWithTheCLibraryOutsideGreekAccents) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    struct Range {
        char32_t from, to;
    } const ranges[] = {{0x20, 0x17E},  {0x180, 0x180}, {0x191, 0x192},   {0x218, 0x21B},  {0x391, 0x3A9},
                        {0x3B1, 0x3C9}, {0x400, 0x45F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF}};
    // No single capital (ß, ŉ) or one outside the scripts we draw in capitals (µ, ſ).
    auto skipped = [](char32_t cp) { return cp == 0xB5 || cp == 0xDF || cp == 0x149 || cp == 0x17F; };
    for (const Range& r : ranges) {
        for (char32_t cp = r.from; cp <= r.to; ++cp) {
            if (skipped(cp))
                continue;
            EXPECT_EQ(upperCp(cp), static_cast<char32_t>(std::towupper(static_cast<wint_t>(cp))))
                << std::hex << "U+" << static_cast<unsigned>(cp);
        }
    }
    std::setlocale(LC_CTYPE, "C");
}

TEST(UpperCase, CapitalsStayCapitals) {
    for (char32_t cp = 0; cp < 0x460; ++cp) {
        const char32_t upper = upperCp(cp);
        EXPECT_EQ(upperCp(upper), upper) << std::hex << "U+" << static_cast<unsigned>(cp);
    }
}

} // namespace
