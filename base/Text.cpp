/*
 * Implements Text's code-point operations and the shared UTF-8 helpers. substring counts code
 * points through nextCharacter boundaries. toLowerAscii and mapCase decode, transform and
 * re-encode through encodeUtf8. The validator and the repair both step through the text with the
 * WellFormed reading of decode. toLowerCp uses the case table here, and extendedTable hands that
 * table out.
 */
#include "base/Text.h"

#include <algorithm>

namespace kel {

namespace {

// toLowerCp scans this table linearly and returns the lower form of the first pair whose upper
// matches, so the order of the pairs matters only for duplicates.
constexpr detail::CasePair kExtended[] = {
    {0x0100, 0x0101}, {0x0102, 0x0103}, {0x0104, 0x0105}, {0x0106, 0x0107}, {0x010C, 0x010D},
    {0x010E, 0x010F}, {0x0110, 0x0111}, {0x0112, 0x0113}, {0x0116, 0x0117}, {0x0118, 0x0119},
    {0x011A, 0x011B}, {0x011E, 0x011F}, {0x0122, 0x0123}, {0x012A, 0x012B}, {0x012E, 0x012F},
    {0x0130, 0x0069}, {0x0049, 0x0131}, {0x0136, 0x0137}, {0x0139, 0x013A}, {0x013B, 0x013C},
    {0x013D, 0x013E}, {0x0141, 0x0142}, {0x0143, 0x0144}, {0x0145, 0x0146}, {0x0147, 0x0148},
    {0x014C, 0x014D}, {0x0150, 0x0151}, {0x0154, 0x0155}, {0x0158, 0x0159}, {0x015A, 0x015B},
    {0x015E, 0x015F}, {0x0160, 0x0161}, {0x0162, 0x0163}, {0x0164, 0x0165}, {0x016A, 0x016B},
    {0x016E, 0x016F}, {0x0170, 0x0171}, {0x0172, 0x0173}, {0x0178, 0x00FF}, {0x0179, 0x017A},
    {0x017B, 0x017C}, {0x017D, 0x017E}, {0x0218, 0x0219}, {0x021A, 0x021B},
};
// Keeps the count of 44 that extendedTable reports.
static_assert(sizeof(kExtended) / sizeof(kExtended[0]) == 44);

// Byte offset after walking `count` code points from the start, or the text's size when it ends first.
std::size_t offsetAfter(const std::string& s, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count && pos < s.size(); ++i)
        pos = detail::nextCharacter(s, pos);
    return pos;
}

} // namespace

Text::Text(const char* bytes) : bytes_(bytes ? bytes : "") {}

bool Text::contains(const Text& key) const {
    if (key.bytes_.empty())
        return true;
    return bytes_.find(key.bytes_) != std::string::npos;
}

// For "héllo", substring(1, 3) gives start 1 and end 1 + 2 + 1 = 4, so the result is "él". A from
// at or past the end gives "", and a to past the end stops at the size.
Text Text::substring(int from, int to) const {
    if (std::max(from, 0) >= to)
        return Text();
    std::size_t start = 0;
    if (from > 0) {
        start = offsetAfter(bytes_, from);
        if (start >= bytes_.size())
            return Text();
    }
    std::size_t end = offsetAfter(bytes_, to);
    return Text(bytes_.substr(start, end - start));
}

Text Text::toLowerAscii() const {
    std::string out;
    out.reserve(bytes_.size());
    // Lenient decoding means malformed input is re-encoded from its lead-byte reading rather than
    // copied byte for byte.
    for (char32_t cp : detail::lenientDecodeAll(bytes_))
        detail::encodeUtf8(out, cp >= U'A' && cp <= U'Z' ? cp + 32 : cp);
    return Text(std::move(out));
}

Text Text::mapCase(char32_t (*fn)(char32_t)) const {
    std::string out;
    out.reserve(bytes_.size());
    std::size_t pos = 0;
    while (pos < bytes_.size()) {
        auto [cp, length] = detail::decodeUtf8(bytes_, pos);
        // With the Checked reading, a stray 0xFF byte reads as U+00FF and comes back as C3 BF. A
        // null fn leaves every code point unchanged.
        detail::encodeUtf8(out, fn ? fn(cp) : cp);
        pos += length;
    }
    return Text(std::move(out));
}

namespace detail {

std::pair<char32_t, std::uint32_t> decodeUtf8(const std::string& s, std::size_t pos) {
    if (pos >= s.size())
        return {0, 1};
    const Decoded d = decode(s, pos, Reading::Checked);
    return {d.cp, d.length};
}

std::u32string lenientDecodeAll(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const Decoded d = decode(s, pos, Reading::Lenient);
        out.push_back(d.cp);
        pos += d.length;
    }
    return out;
}

void encodeUtf8(std::string& out, char32_t cp) {
    auto put = [&](std::uint32_t b) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(b & 0xFF)));
    };
    // For example U+00E9 becomes 0xC0 | (0xE9 >> 6) = C3, then 0x80 | (0xE9 & 0x3F) = A9.
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

char32_t toLowerCp(char32_t cp) {
    if (cp >= 0x41 && cp <= 0x5A)
        return cp | 0x20;
    // This covers À..Þ except ×, so for example 0xC9 (É) becomes 0xE9 (é).
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp | 0x20;
    // 0x21A is the largest upper in the table, so code points outside this range skip the scan.
    if (cp >= 0x100 && cp <= 0x21A) {
        for (const CasePair& pair : kExtended)
            if (pair.upper == cp)
                return pair.lower;
    }
    return cp;
}

const CasePair* extendedTable(std::size_t& count) {
    count = sizeof(kExtended) / sizeof(kExtended[0]);
    return kExtended;
}

std::size_t characterStart(std::string_view s, std::size_t p) {
    while (p > 0 && isContinuationByte(s[p]))
        --p;
    return p;
}

std::size_t nextCharacter(std::string_view s, std::size_t p) {
    if (p >= s.size())
        return s.size();
    ++p;
    while (p < s.size() && isContinuationByte(s[p]))
        ++p;
    return p;
}

std::size_t cutAtCharacter(std::string_view s, std::size_t limit) {
    if (s.size() <= limit)
        return s.size();
    // A character has at most three continuation bytes, so its lead is at most three bytes back.
    std::size_t cut = limit;
    // s[cut] lies inside s here because s.size() > limit. For "aé" (61 C3 A9) with limit 2, the
    // cut steps back from A9 to C3 and returns 1.
    for (int back = 0; back < 3 && cut > 0 && isContinuationByte(s[cut]); ++back)
        --cut;
    // If the cut still sits on a continuation byte after three steps back, the run belongs to no
    // character and the limit is kept.
    return isContinuationByte(s[cut]) ? limit : cut;
}

bool isWellFormedUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const Decoded d = decode(s, pos, Reading::WellFormed);
        // The loop stops at the first ill-formed part, and an empty text is well-formed.
        if (!d.ok)
            return false;
        pos += d.length;
    }
    return true;
}

std::string repairUtf8(std::string_view s, IllFormed illFormed, NulByte nul) {
    std::string out;
    out.reserve(s.size());
    std::size_t kept = 0; // the well-formed bytes from here on are copied when the run ends
    for (std::size_t pos = 0; pos < s.size();) {
        const Decoded d = decode(s, pos, Reading::WellFormed);
        // A NUL byte counts as ill-formed only when the caller asks for it, and then its length is
        // 1.
        if (d.ok && !(d.cp == 0 && nul == NulByte::IllFormed)) {
            pos += d.length;
            continue;
        }
        out.append(s, kept, pos - kept);
        if (illFormed != IllFormed::Skip)
            encodeUtf8(out, kReplacementCharacter);
        // For "\xE2\x82x", decode reports a part of 2 bytes, so ReplaceEachPart writes one U+FFFD
        // while ReplaceEachByte writes two.
        pos += illFormed == IllFormed::ReplaceEachPart ? d.length : 1;
        kept = pos;
    }
    // This copies the well-formed tail after the last bad part, or the whole text when there was
    // none.
    out.append(s, kept);
    return out;
}

} // namespace detail
} // namespace kel
