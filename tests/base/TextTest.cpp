#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kel::Text;
namespace detail = kel::detail;

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(Text, NullPointerGivesEmptyTextAndEmptyKeyIsAlwaysContained) {
    const char* none = nullptr;
    EXPECT_EQ(Text(none).str(), "");
    EXPECT_TRUE(Text().contains(Text("")));
    EXPECT_TRUE(Text("abc").contains(Text()));
    EXPECT_TRUE(Text("abcab").contains(Text("cab")));
    EXPECT_FALSE(Text("abc").contains(Text("abcd")));
    EXPECT_FALSE(Text("").contains(Text("a")));
}

TEST(Text, KeepsEmbeddedZeroBytesAndConcatenatesBytewise) {
    Text a(std::string("a\0b", 3));
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ((a + Text("c")).str(), std::string("a\0bc", 4));
    Text self("x");
    const Text& alias = self;
    self = alias;
    EXPECT_EQ(self.str(), "x");
}

TEST(Text, StrictDecoding) {
    struct Case {
        std::string s;
        std::size_t pos;
        char32_t cp;
        std::uint32_t length;
    } cases[] = {
        {"A", 0, U'A', 1},
        {bytes({0xE2, 0x82, 0xAC}), 0, 0x20AC, 3},
        {bytes({0xE2, 0x82}), 0, 0xE2, 1},       // cut short at the end
        {bytes({0x80}), 0, 0x80, 1},             // stray continuation byte
        {bytes({0xC0, 0x80}), 0, 0, 2},          // overlong form accepted
        {bytes({0xC3, 0xA4}), 0, 0xE4, 2},       // ä
        {bytes({0xC3, 0x41}), 0, 0xC3, 1},       // lead without continuation
        {bytes({0xC3}), 0, 0xC3, 1},             // lead alone at the end
        {bytes({0xE2, 0x82, 0x41}), 0, 0xE2, 1}, // third byte no continuation
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), 0, 0x10FFFF, 4},
        {bytes({0xF7, 0xBF, 0xBF, 0xBF}), 0, 0x1FFFFF, 4}, // above U+10FFFF, not checked
        {bytes({0xF0, 0x9F, 0x98}), 0, 0xF0, 1},           // four-byte lead, three bytes left
        {bytes({0xF8, 0x88, 0x80, 0x80}), 0, 0xF8, 1},     // no five-byte forms
        {bytes({0xFF}), 0, 0xFF, 1},
        {bytes({0xED, 0xA0, 0x80}), 0, 0xD800, 3}, // surrogate not checked
        {bytes({'a', 0xC3, 0xA4}), 1, 0xE4, 2},    // decoding starts at pos
        {"ab", 2, 0, 1},                           // past the end still advances
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.s) + " at " + std::to_string(c.pos));
        auto [cp, length] = detail::decodeUtf8(c.s, c.pos);
        EXPECT_EQ(static_cast<std::uint32_t>(cp), static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(length, c.length);
    }
}

TEST(Text, LenientDecoding) {
    struct Case {
        std::string s;
        std::u32string expected;
    } cases[] = {
        {"", U""},
        {"ab", U"ab"},
        {bytes({0xC3, 0xA4}), U"\u00E4"},
        {bytes({0xE2, 0x82, 0xAC}), U"\u20AC"},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), U"\U0001F600"},
        {bytes({0x80, 0x80}), std::u32string(1, 0x00)}, // stray continuation read as a two-byte lead
        {bytes({0xC3, 0x41}), std::u32string(1, (0x03 << 6) | 0x01)}, // follower taken without checking
        {bytes({'A', 0xFF, 'B'}), std::u32string({U'A', 0x1C2})},     // cut short: partial value
        {bytes({0xE2}), std::u32string(1, 0x02)},                     // lead alone: its payload bits
        {bytes({0xE2, 0x82}), std::u32string(1, (0x02 << 6) | 0x02)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.s));
        EXPECT_EQ(detail::lenientDecodeAll(c.s), c.expected);
    }
}

TEST(Text, EncodingAtTheBoundaries) {
    struct Case {
        char32_t cp;
        std::string expected;
    } cases[] = {
        {0x00, bytes({0x00})},
        {0x7F, bytes({0x7F})},
        {0x80, bytes({0xC2, 0x80})},
        {0x7FF, bytes({0xDF, 0xBF})},
        {0x800, bytes({0xE0, 0xA0, 0x80})},
        {0xD800, bytes({0xED, 0xA0, 0x80})},
        {0xFFFF, bytes({0xEF, 0xBF, 0xBF})},
        {0x10000, bytes({0xF0, 0x90, 0x80, 0x80})},
        {0x10FFFF, bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {0x110000, bytes({0xF4, 0x90, 0x80, 0x80})},
        {0xFFFFFFFF, bytes({0xFF, 0xBF, 0xBF, 0xBF})}, // lead keeps its low eight bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.cp));
        std::string out = "x";
        detail::encodeUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.expected);
    }
}

TEST(Text, EncodeThenStrictDecodeRoundTripsEveryCodePointBelowTwoToTheTwentyFirst) {
    for (char32_t cp = 0; cp < 0x200000; cp += (cp < 0x11000 ? 1 : 97)) {
        std::string s;
        detail::encodeUtf8(s, cp);
        auto [back, length] = detail::decodeUtf8(s, 0);
        ASSERT_EQ(static_cast<std::uint32_t>(back), static_cast<std::uint32_t>(cp));
        ASSERT_EQ(length, s.size());
    }
}

TEST(Text, Substring) {
    struct Case {
        std::string s;
        int from, to;
        std::string expected;
    } cases[] = {
        {"de_DE.UTF-8", 0, 2, "de"},
        {"\xC3\xA4", 0, 2, "\xC3\xA4"},
        {"\xC3\xA4x\xE2\x82\xAC", 1, 3, "x\xE2\x82\xAC"},
        {"abc", -3, 1, "a"},
        {"abc", 5, 9, ""},
        {"abc", 3, 9, ""}, // start at the very end
        {"abc", 2, 2, ""},
        {"abc", 2, 1, ""},
        {"abc", -5, -1, ""},
        {"abc", 1, 100, "bc"},
        {"abc", 2, 3, "c"},
        {"", 0, 5, ""},
        {bytes({0x80, 0x80, 'a'}), 0, 1, bytes({0x80, 0x80})}, // a stray continuation begins a code point
        {bytes({0xC3, 0xA4, 0xBF, 'z'}), 1, 2, "z"},           // continuation bytes stick to their lead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.s) + " " + std::to_string(c.from) + ".." +
                     std::to_string(c.to));
        EXPECT_EQ(Text(c.s).substring(c.from, c.to).str(), c.expected);
    }
}

TEST(Text, ToLowerAscii) {
    EXPECT_EQ(Text("DE").toLowerAscii().str(), "de");
    EXPECT_EQ(Text("\xC3\x84"
                   "B")
                  .toLowerAscii()
                  .str(),
              "\xC3\x84"
              "b"); // U+00C4 stays
    EXPECT_EQ(Text("A\xFF"
                   "B")
                  .toLowerAscii()
                  .str(),
              "a\xC7\x82"); // 0xFF swallows "B": U+01C2
    EXPECT_EQ(Text("@[`{Zz").toLowerAscii().str(), "@[`{zz");
}

TEST(Text, ToLowerCp) {
    struct Case {
        char32_t cp, expected;
    } cases[] = {
        {U'A', U'a'},     {U'Z', U'z'},     {U'@', U'@'},     {U'[', U'['},     {U'a', U'a'},
        {0xC0, 0xE0},     {0xD6, 0xF6},     {0xD7, 0xD7},     {0xD8, 0xF8},     {0xDE, 0xFE},
        {0xDF, 0xDF},     {0xBF, 0xBF},     {0xE0, 0xE0},     {0x0100, 0x0101}, {0x0101, 0x0101},
        {0x0108, 0x0108}, {0x0130, U'i'},   {U'I', U'i'},     {0x0178, 0x00FF}, {0x0141, 0x0142},
        {0x0218, 0x0219}, {0x021A, 0x021B}, {0x021B, 0x021B}, {0x021C, 0x021C}, {0x0391, 0x0391},
        {0x0131, 0x0131}, {0x0416, 0x0416},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(static_cast<std::uint32_t>(detail::toLowerCp(c.cp)),
                  static_cast<std::uint32_t>(c.expected));
    }
}

TEST(Text, ExtendedTableMapsEveryUpperToItsLower) {
    std::size_t count = 0;
    const detail::CasePair* table = detail::extendedTable(count);
    ASSERT_EQ(count, 44u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const char32_t expected = table[i].upper == U'I' ? U'i' : table[i].lower; // ASCII rule comes first
        EXPECT_EQ(static_cast<std::uint32_t>(detail::toLowerCp(table[i].upper)),
                  static_cast<std::uint32_t>(expected));
    }
}

TEST(Text, MapCaseWithToLowerCp) {
    struct Case {
        std::string s, expected;
    } cases[] = {
        {"TRUE", "true"},
        {"\xC5\x81\xC3\x93"
         "D\xC5\xB9",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA"},                                            // ŁÓDŹ
        {"\xC3\x86\xC3\x98\xC3\x97", "\xC3\xA6\xC3\xB8\xC3\x97"}, // ÆØ×
        {"\xC4\xB0", "i"},                                        // İ
        {"\xC3\x9F", "\xC3\x9F"},                                 // ß
        {bytes({0xFF}), bytes({0xC3, 0xBF})},                     // a stray byte as Latin-1
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Text(c.s).mapCase(detail::toLowerCp).str(), c.expected);
    }
}

} // namespace
