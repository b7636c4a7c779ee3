#include "base/Text.h"

#include <algorithm>

namespace kel {

namespace {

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
static_assert(sizeof(kExtended) / sizeof(kExtended[0]) == 44);

bool isContinuation(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

// Byte offset after walking `count` code points from the start, or the text's size when it ends first.
std::size_t offsetAfter(const std::string& s, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count && pos < s.size(); ++i) {
        ++pos;
        while (pos < s.size() && isContinuation(static_cast<unsigned char>(s[pos])))
            ++pos;
    }
    return pos;
}

} // namespace

Text::Text(const char* bytes) : bytes_(bytes ? bytes : "") {}

bool Text::contains(const Text& key) const {
    if (key.bytes_.empty())
        return true;
    return bytes_.find(key.bytes_) != std::string::npos;
}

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
        detail::encodeUtf8(out, fn ? fn(cp) : cp);
        pos += length;
    }
    return Text(std::move(out));
}

namespace detail {

std::pair<char32_t, std::uint32_t> decodeUtf8(const std::string& s, std::size_t pos) {
    if (pos >= s.size())
        return {0, 1};
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char c = at(0);
    const std::size_t left = s.size() - pos;
    if (c < 0x80)
        return {c, 1};
    if (c >= 0xC0 && c <= 0xDF && left >= 2 && isContinuation(at(1)))
        return {static_cast<char32_t>(((c & 0x1F) << 6) | (at(1) & 0x3F)), 2};
    if (c >= 0xE0 && c <= 0xEF && left >= 3 && isContinuation(at(1)) && isContinuation(at(2)))
        return {static_cast<char32_t>(((c & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F)), 3};
    if (c >= 0xF0 && c <= 0xF7 && left >= 4 && isContinuation(at(1)) && isContinuation(at(2)) &&
        isContinuation(at(3)))
        return {static_cast<char32_t>(((c & 0x07) << 18) | ((at(1) & 0x3F) << 12) | ((at(2) & 0x3F) << 6) |
                                      (at(3) & 0x3F)),
                4};
    return {c, 1};
}

std::u32string lenientDecodeAll(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const unsigned char lead = static_cast<unsigned char>(s[pos]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++pos;
            continue;
        }
        std::size_t length = 4;
        char32_t value = lead & 0x07;
        if (lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        }
        std::size_t i = 1;
        for (; i < length && pos + i < s.size(); ++i)
            value = (value << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
        out.push_back(value);
        pos += i;
    }
    return out;
}

void encodeUtf8(std::string& out, char32_t cp) {
    auto put = [&](std::uint32_t b) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(b & 0xFF)));
    };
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
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp | 0x20;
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

} // namespace detail
} // namespace kel
