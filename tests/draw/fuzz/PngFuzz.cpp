// Fuzz target: our PNG decoder against libpng. Where both accept a file, the pixels must be the same;
// whatever the input, ours returns either a whole image within the pixel limit or nothing.

#include "draw/Png.h"
#include "tests/support/PngOracle.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kMaxPixels = uint64_t(1) << 20;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::vector<uint8_t> withGoodCrcs(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(data, data + size);
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t len = be32(&out[at]);
        if (len > size - at - 12)
            break;
        const uLong crc = crc32(crc32(0, nullptr, 0), &out[at + 4], uInt(len) + 4);
        for (int i = 0; i < 4; ++i)
            out[at + 8 + len + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        at += 12 + size_t(len);
    }
    return out;
}

// A colour key with bits above the bit depth is outside the format; decoders differ on it (libpng drops the
// high bits, ours compares the whole value and so never matches), so such files are not compared.
bool keyOutOfRange(const uint8_t* data, size_t size) {
    if (size < 33)
        return false;
    const int depth = data[24], colourType = data[25];
    if (depth >= 16 || (colourType != 0 && colourType != 2))
        return false;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t len = be32(data + at);
        if (len > size - at - 12)
            break;
        if (std::memcmp(data + at + 4, "tRNS", 4) == 0) {
            for (uint32_t i = 0; i + 1 < len; i += 2)
                if ((uint32_t(data[at + 8 + i]) << 8 | data[at + 9 + i]) >= (1u << depth))
                    return true;
            return false;
        }
        at += 12 + size_t(len);
    }
    return false;
}

void check(const uint8_t* data, size_t size) {
    const kel::png::Image ours = kel::png::decode(data, size, kMaxPixels);
    if (ours.pixels.empty()) {
        if (ours.width != 0 || ours.height != 0)
            abort();
        return;
    }
    if (uint64_t(ours.width) * ours.height > kMaxPixels ||
        ours.pixels.size() != size_t(ours.width) * ours.height * 4)
        abort();
    kel::test::RgbaImage reference;
    if (keyOutOfRange(data, size) || !kel::test::decodeWithLibpng(data, size, kMaxPixels, reference))
        return;
    if (reference.width != ours.width || reference.height != ours.height || reference.pixels != ours.pixels)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size);
    const std::vector<uint8_t> fixed = withGoodCrcs(data, size);
    check(fixed.data(), fixed.size());
    return 0;
}
