// Feeds arbitrary bytes to the UTF-8 functions: no crash, no hang, results that stay within their input, and
// repairs and cuts that always leave well-formed text well-formed.
#include "base/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Every reading decodes inside the text, and a repair under every policy is well-formed and keeps well-formed
// text as it is.
void checkRules(const std::string& bytes, std::size_t limit) {
    using namespace kel::detail;
    for (const Reading reading :
         {Reading::WellFormed, Reading::Checked, Reading::Lenient, Reading::LenientStraysAsFour}) {
        for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
            const Decoded d = decode(bytes, pos, reading);
            check(d.length >= 1 && d.length <= 4 && pos + d.length <= bytes.size());
        }
    }
    const bool wellFormed = isWellFormedUtf8(bytes);
    for (const IllFormed policy : {IllFormed::Skip, IllFormed::ReplaceEachByte, IllFormed::ReplaceEachPart}) {
        const std::string repaired = repairUtf8(bytes, policy);
        check(isWellFormedUtf8(repaired) && (!wellFormed || repaired == bytes));
    }
    const std::string named = repairUtf8(bytes, IllFormed::ReplaceEachByte, NulByte::IllFormed);
    check(isWellFormedUtf8(named) && named.find('\0') == std::string::npos);
    const std::size_t cut = cutAtCharacter(bytes, limit);
    check(cut <= bytes.size() && (cut <= limit || cut == bytes.size()));
    check(!wellFormed || isWellFormedUtf8(bytes.substr(0, cut)));
    for (std::size_t p = 0; p < bytes.size(); ++p)
        check(characterStart(bytes, p) <= p && nextCharacter(bytes, p) > p);
}

bool isAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose a code-point range, the rest is the text.
    const int from = static_cast<std::int8_t>(data[0]);
    const int to = static_cast<std::int8_t>(data[1]);
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const kel::Text text(bytes);

    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto [cp, length] = kel::detail::decodeUtf8(bytes, pos);
        check(length >= 1 && length <= 4 && pos + length <= bytes.size());
        if (length > 1) { // a multi-byte decoding is exact except for overlong forms
            std::string again;
            kel::detail::encodeUtf8(again, cp);
            check(again.size() <= length);
        }
        pos += length;
    }
    check(kel::detail::lenientDecodeAll(bytes).size() <= bytes.size());
    checkRules(bytes, data[0]);

    const kel::Text part = text.substring(from, to);
    check(part.size() <= bytes.size() && text.contains(part));
    if (from >= to)
        check(part.empty());

    const kel::Text lowerAscii = text.toLowerAscii();
    const kel::Text lower = text.mapCase(kel::detail::toLowerCp);
    if (isAscii(bytes))
        check(lowerAscii == lower && lower.size() == bytes.size());

    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const char32_t cp = (static_cast<char32_t>(static_cast<unsigned char>(bytes[i])) << 13 |
                             static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 5 |
                             static_cast<unsigned char>(bytes[i + 2]) >> 3) &
                            0x1FFFFF;
        std::string encoded;
        kel::detail::encodeUtf8(encoded, cp);
        const auto [back, length] = kel::detail::decodeUtf8(encoded, 0);
        check(back == cp && length == encoded.size());
        check(kel::detail::lenientDecodeAll(encoded) == std::u32string(1, cp));
    }
    return 0;
}
