/*
 * Checks the UTF-8 helpers and the Text class against fixed tables of bytes. It covers strict,
 * lenient and per-reading decoding, encoding and its round trip, code-point substrings,
 * lowercasing, repair policies and character boundaries. Most tests loop over a case array and
 * open a SCOPED_TRACE per row, so a failure names the input that broke. The tests share no state
 * and can run in any order.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kel::Text;
namespace detail = kel::detail;

// Builds a string from byte values given as ints, so tables can hold bytes such as 0xC3 or 0x00
// without hex escapes running into the next character. Each int is narrowed to char, so 0xE2
// becomes the single byte 0xE2.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// Containment is a plain byte search. "abcab" contains "cab" at offset 2, the empty key is found
// in any text, and a key longer than the text is never found.
TEST(Text, NullPointerGivesEmptyTextAndEmptyKeyIsAlwaysContained) {
    const char* none = nullptr;
    EXPECT_EQ(Text(none).str(), "");
    EXPECT_TRUE(Text().contains(Text("")));
    EXPECT_TRUE(Text("abc").contains(Text()));
    EXPECT_TRUE(Text("abcab").contains(Text("cab")));
    EXPECT_FALSE(Text("abc").contains(Text("abcd")));
    EXPECT_FALSE(Text("").contains(Text("a")));
}

// Text keeps its exact byte count even with a zero byte inside. The self-assignment through a
// reference must leave the value intact rather than clearing it first.
TEST(Text, KeepsEmbeddedZeroBytesAndConcatenatesBytewise) {
    Text a(std::string("a\0b", 3));
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ((a + Text("c")).str(), std::string("a\0bc", 4));
    Text self("x");
    const Text& alias = self;
    self = alias;
    EXPECT_EQ(self.str(), "x");
}

// decodeUtf8 checks only the shape of a sequence: a lead byte and enough continuation bytes.
// Overlong forms, surrogates and values up to 0x1FFFFF pass. On any failure it returns the lead
// byte itself as the value with length 1, so a caller always advances. Reading past the end yields
// 0 with length 1.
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
        // Both sides are cast to uint32 so gtest prints numbers instead of char32_t values.
        EXPECT_EQ(static_cast<std::uint32_t>(cp), static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(length, c.length);
    }
}

// lenientDecodeAll takes the sequence length from the lead byte and uses the following bytes' low
// six bits without checking them. For "A", 0xFF, "B", 0xFF counts as a four-byte lead whose low
// three bits are 7, and it absorbs "B": (7<<6)|(0x42&0x3F) = 0x1C2. The text then ends, so only
// this partial value is produced.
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
        // out starts as "x" to show that encodeUtf8 appends to the string rather than replacing
        // it.
        std::string out = "x";
        detail::encodeUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.expected);
    }
}

TEST(Text, EncodeThenStrictDecodeRoundTripsEveryCodePointBelowTwoToTheTwentyFirst) {
    // Steps by one below 0x11000, so every one-, two- and three-byte boundary and the first
    // four-byte values are covered. Above that it steps by 97 to 0x1FFFFF to keep the run short.
    // ASSERT stops at the first mismatch instead of flooding the output.
    for (char32_t cp = 0; cp < 0x200000; cp += (cp < 0x11000 ? 1 : 97)) {
        std::string s;
        detail::encodeUtf8(s, cp);
        auto [back, length] = detail::decodeUtf8(s, 0);
        ASSERT_EQ(static_cast<std::uint32_t>(back), static_cast<std::uint32_t>(cp));
        ASSERT_EQ(length, s.size());
    }
}

// Indices count code points, not bytes. Negative or too-large bounds are clamped, and from >= to
// gives an empty result. In "ä", "x", "€", the range 1..3 takes code points 1 and 2, which is
// "x€", bytes 2 to 5.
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
    // toLowerAscii reads leniently and re-encodes what it read. So 0xFF takes "B" as a follower,
    // becomes U+01C2 and comes out as C7 82, while "A" is lowered.
    EXPECT_EQ(Text("A\xFF"
                   "B")
                  .toLowerAscii()
                  .str(),
              "a\xC7\x82"); // 0xFF swallows "B": U+01C2
    // '@', '[', '`' and '{' sit just outside A–Z and a–z and must stay unchanged.
    EXPECT_EQ(Text("@[`{Zz").toLowerAscii().str(), "@[`{zz");
}

// Only the listed ranges and pairs are mapped: ASCII, Latin-1 0xC0–0xDE except 0xD7, and some
// Latin Extended pairs with the upper form on the even code point. Other code points come back
// unchanged, such as 0x0108, Greek 0x0391, Cyrillic 0x0416 and dotless 0x0131.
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
    // Fixes the table at 44 entries, so adding or dropping a pair fails here until the count is
    // updated.
    ASSERT_EQ(count, 44u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const char32_t expected = table[i].upper == U'I' ? U'i' : table[i].lower; // ASCII rule comes first
        EXPECT_EQ(static_cast<std::uint32_t>(detail::toLowerCp(table[i].upper)),
                  static_cast<std::uint32_t>(expected));
    }
}

// mapCase decodes each code point, applies the function and re-encodes, so byte lengths can
// change. "İ" (two bytes) becomes "i" (one byte), and a stray 0xFF is read as U+00FF and written
// as C3 BF.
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

// ---- The shared UTF-8 rules: each reading and each repair policy over the same tricky inputs.

std::string replacements(int count) {
    // Each U+FFFD is the three bytes EF BF BD, so the result holds 3 × count bytes.
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "\xEF\xBF\xBD";
    return s;
}

// WellFormed rejects overlong forms, surrogates and values above U+10FFFF. It gives U+FFFD and
// spans the ill-formed prefix: E2 82 followed by 'A' spans 2 bytes. Checked fails with the lead
// byte and length 1. Lenient reads a stray continuation as a two-byte lead, so 80 81 gives 1.
// LenientStraysAsFour reads it as a four-byte lead, so 80 81 82 83 gives (1<<12)|(2<<6)|3 =
// 0x1083. A lenient read cut short by the end reports ok false.
TEST(Utf8Rules, EachReadingDecodesTrickyInputsItsOwnWay) {
    struct Expected {
        std::uint32_t cp, length;
        bool ok;
    };
    struct Case {
        const char* name;
        std::string s;
        Expected wellFormed, checked, lenient, straysAsFour;
    } cases[] = {
        {"ascii", "A", {'A', 1, true}, {'A', 1, true}, {'A', 1, true}, {'A', 1, true}},
        {"nul", std::string(1, '\0'), {0, 1, true}, {0, 1, true}, {0, 1, true}, {0, 1, true}},
        {"two-byte", bytes({0xC3, 0xA4}), {0xE4, 2, true}, {0xE4, 2, true}, {0xE4, 2, true}, {0xE4, 2, true}},
        {"overlong two-byte",
         bytes({0xC0, 0x80}),
         {0xFFFD, 1, false},
         {0, 2, true},
         {0, 2, true},
         {0, 2, true}},
        {"overlong three-byte",
         bytes({0xE0, 0x80, 0xAF}),
         {0xFFFD, 1, false},
         {0x2F, 3, true},
         {0x2F, 3, true},
         {0x2F, 3, true}},
        {"smallest three-byte",
         bytes({0xE0, 0xA0, 0x80}),
         {0x800, 3, true},
         {0x800, 3, true},
         {0x800, 3, true},
         {0x800, 3, true}},
        {"surrogate",
         bytes({0xED, 0xA0, 0x80}),
         {0xFFFD, 1, false},
         {0xD800, 3, true},
         {0xD800, 3, true},
         {0xD800, 3, true}},
        {"overlong four-byte",
         bytes({0xF0, 0x8F, 0xBF, 0xBF}),
         {0xFFFD, 1, false},
         {0xFFFF, 4, true},
         {0xFFFF, 4, true},
         {0xFFFF, 4, true}},
        {"U+10FFFF",
         bytes({0xF4, 0x8F, 0xBF, 0xBF}),
         {0x10FFFF, 4, true},
         {0x10FFFF, 4, true},
         {0x10FFFF, 4, true},
         {0x10FFFF, 4, true}},
        {"above U+10FFFF",
         bytes({0xF4, 0x90, 0x80, 0x80}),
         {0xFFFD, 1, false},
         {0x110000, 4, true},
         {0x110000, 4, true},
         {0x110000, 4, true}},
        {"F7 lead",
         bytes({0xF7, 0xBF, 0xBF, 0xBF}),
         {0xFFFD, 1, false},
         {0x1FFFFF, 4, true},
         {0x1FFFFF, 4, true},
         {0x1FFFFF, 4, true}},
        {"F8 lead",
         bytes({0xF8, 0x88, 0x80, 0x80}),
         {0xFFFD, 1, false},
         {0xF8, 1, false},
         {0x8000, 4, true},
         {0x8000, 4, true}},
        {"FF alone", bytes({0xFF}), {0xFFFD, 1, false}, {0xFF, 1, false}, {0x07, 1, false}, {0x07, 1, false}},
        {"stray continuation",
         bytes({0x80, 0x81, 0x82, 0x83}),
         {0xFFFD, 1, false},
         {0x80, 1, false},
         {0x01, 2, true},
         {0x1083, 4, true}},
        {"three-byte cut at the end",
         bytes({0xE2, 0x82}),
         {0xFFFD, 2, false},
         {0xE2, 1, false},
         {0x82, 2, false},
         {0x82, 2, false}},
        {"three-byte broken by ascii",
         bytes({0xE2, 0x82, 0x41}),
         {0xFFFD, 2, false},
         {0xE2, 1, false},
         {0x2081, 3, true},
         {0x2081, 3, true}},
        {"four-byte cut at the end",
         bytes({0xF0, 0x9F, 0x98}),
         {0xFFFD, 3, false},
         {0xF0, 1, false},
         {0x7D8, 3, false},
         {0x7D8, 3, false}},
        {"lead followed by a lead",
         bytes({0xE2, 0xE2, 0x82, 0xAC}),
         {0xFFFD, 1, false},
         {0xE2, 1, false},
         {0x2882, 3, true},
         {0x2882, 3, true}},
    };
    // Same order as the four Expected fields in Case, so expected[r] lines up with readings[r].
    const kel::detail::Reading readings[] = {kel::detail::Reading::WellFormed, kel::detail::Reading::Checked,
                                             kel::detail::Reading::Lenient,
                                             kel::detail::Reading::LenientStraysAsFour};
    for (const Case& c : cases) {
        const Expected expected[] = {c.wellFormed, c.checked, c.lenient, c.straysAsFour};
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(std::string(c.name) + ", reading " + std::to_string(r));
            // Each input follows an "x", so the decoding must start at pos 1 rather than at the
            // start of the string.
            const kel::detail::Decoded d = kel::detail::decode("x" + c.s, 1, readings[r]);
            EXPECT_EQ(static_cast<std::uint32_t>(d.cp), expected[r].cp);
            EXPECT_EQ(d.length, expected[r].length);
            EXPECT_EQ(d.ok, expected[r].ok);
        }
    }
}

// Skip drops ill-formed bytes. ReplaceEachByte writes one U+FFFD per ill-formed byte, and
// ReplaceEachPart writes one per ill-formed stretch. For "ab" F0 9F 8E that is three replacements
// against one. NulByte::IllFormed also treats a zero byte as ill-formed; by default a zero byte is
// kept.
TEST(Utf8Rules, RepairPoliciesKeepWellFormedTextAndHandleEveryOtherByteTheirWay) {
    using kel::detail::IllFormed;
    using kel::detail::NulByte;
    const std::string r = replacements(1);
    struct Case {
        const char* name;
        std::string in;
        std::string skip, eachByte, eachPart, eachByteNulRefused;
    } cases[] = {
        {"well-formed", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB9", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB9",
         "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB9", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB9",
         "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB9"},
        {"nul", std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3),
         std::string("a\0b", 3), "a" + r + "b"},
        {"bad lead before ascii", "\x61\xC3\x28\xE2\x82\xAC", "a(\xE2\x82\xAC", "a" + r + "(\xE2\x82\xAC",
         "a" + r + "(\xE2\x82\xAC", "a" + r + "(\xE2\x82\xAC"},
        {"overlong two-byte", "\xC0\xAF\xC1\xBF", "", replacements(4), replacements(4), replacements(4)},
        {"overlong three-byte", "\xE0\x80\xAF", "", replacements(3), replacements(3), replacements(3)},
        {"surrogate", "\xED\xA0\x80", "", replacements(3), replacements(3), replacements(3)},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", "", replacements(4), replacements(4), replacements(4)},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "", replacements(4), replacements(4), replacements(4)},
        {"F5 lead", "\xF5\x80\x80\x80", "", replacements(4), replacements(4), replacements(4)},
        {"four-byte cut at the end", "ab\xF0\x9F\x8E", "ab", "ab" + replacements(3), "ab" + r,
         "ab" + replacements(3)},
        {"three-byte broken by ascii", "\xE2\x82x", "x", replacements(2) + "x", r + "x",
         replacements(2) + "x"},
        {"stray continuations", "\x80\xBFx", "x", replacements(2) + "x", replacements(2) + "x",
         replacements(2) + "x"},
        {"lead followed by a lead", "\xE2\xE2\x82\xAC", "\xE2\x82\xAC", r + "\xE2\x82\xAC",
         r + "\xE2\x82\xAC", r + "\xE2\x82\xAC"},
        {"never a byte of UTF-8", "\xFE\xFF", "", replacements(2), replacements(2), replacements(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kel::detail::repairUtf8(c.in, IllFormed::Skip), c.skip);
        EXPECT_EQ(kel::detail::repairUtf8(c.in, IllFormed::ReplaceEachByte), c.eachByte);
        EXPECT_EQ(kel::detail::repairUtf8(c.in, IllFormed::ReplaceEachPart), c.eachPart);
        EXPECT_EQ(kel::detail::repairUtf8(c.in, IllFormed::ReplaceEachByte, NulByte::IllFormed),
                  c.eachByteNulRefused);
        // A text is well-formed exactly when Skip leaves it unchanged. This cross-checks
        // isWellFormedUtf8 on every case, including the zero byte, which counts as well-formed.
        EXPECT_EQ(kel::detail::isWellFormedUtf8(c.in), c.skip == c.in);
    }
}

// Characters: a continuation byte never begins one, and a cut never splits one.
TEST(Utf8Rules, CharacterBoundaries) {
    // The cut is the byte length to keep, at most limit. A character that straddles the limit is
    // left out whole: the euro at bytes 2–4 gives a cut of 2 with limit 3 or 4. A text shorter
    // than the limit is kept whole.
    const std::string euro = "\xE2\x82\xAC";
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit, cut;
    } cuts[] = {
        {"short text", "abc", 10, 3},
        {"exact", "abcd", 4, 4},
        {"ascii", "abcdef", 4, 4},
        {"euro across the limit", "ab" + euro + "cd", 3, 2},
        {"euro across the limit, one byte in", "ab" + euro + "cd", 4, 2},
        {"euro ends at the limit", "ab" + euro + "cd", 5, 5},
        {"four-byte across", "a\xF0\x9F\x8E\xB9z", 4, 1},
        {"whole four-byte before a stray continuation", "\xF0\x9F\x8E\xB9\x80", 4, 4},
        {"garbage of continuations", std::string(8, '\x80'), 5, 5},
        {"continuations from the start", std::string(3, '\x80'), 2, 2},
        {"limit zero", euro, 0, 0},
    };
    for (const Case& c : cuts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kel::detail::cutAtCharacter(c.text, c.limit), c.cut);
    }

    // "a", "ä", "€", a stray continuation that sticks to the euro, "🎹".
    const std::string text = "a\xC3\xA4" + euro + "\x80\xF0\x9F\x8E\xB9";
    // A stray continuation joins the preceding character, so byte 6 (0x80) starts at 3, with the
    // euro.
    const std::size_t starts[] = {0, 1, 1, 3, 3, 3, 3, 7, 7, 7, 7};
    // Has one more entry than the text has bytes, because nextCharacter is also asked at p ==
    // size. There it returns the size itself, 11.
    const std::size_t nexts[] = {1, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 11};
    for (std::size_t p = 0; p < text.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(kel::detail::characterStart(text, p), starts[p]);
    }
    for (std::size_t p = 0; p <= text.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(kel::detail::nextCharacter(text, p), nexts[p]);
    }
    // With no lead byte before it, a continuation still reaches back to the first byte of the run.
    EXPECT_EQ(kel::detail::characterStart("\x80\x80", 1), 0u);
}

} // namespace
