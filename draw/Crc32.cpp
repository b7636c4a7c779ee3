/*
 * Computes the reflected CRC-32 of a byte buffer eight bytes per loop step, using eight 256-entry
 * tables that makeTables fills at compile time. Any bytes left over after the last full step go
 * through table 0 one at a time.
 */
#include "draw/Crc32.h"

#include <cstring>

namespace kel::detail::crc {

namespace {

constexpr Tables makeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

} // namespace

constexpr Tables tables = makeTables();

uint32_t crc32(const uint8_t* data, size_t length) {
    const Tables& t = tables;
    uint32_t c = 0xFFFFFFFFu;
    // Two little-endian words per step (the targets we build for are little-endian).
    while (length >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, data, 4);
        std::memcpy(&hi, data + 4, 4);
        // Only the first word takes in the running CRC. The second word's bytes come later in the
        // stream, so tables 3 to 0 advance them by fewer zero bytes.
        lo ^= c;
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        data += 8;
        length -= 8;
    }
    while (length-- > 0)
        c = (c >> 8) ^ t[0][(c ^ *data++) & 0xFF];
    return c ^ 0xFFFFFFFFu;
}

} // namespace kel::detail::crc
