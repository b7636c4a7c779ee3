// Feeds arbitrary bytes to the UTF-8 functions: no crash, no hang, and results that stay within their input.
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
