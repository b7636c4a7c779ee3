#pragma once
// PNG decoder: a whole file held in memory -> 8-bit straight-alpha RGBA rows, top to bottom. Every colour
// type and bit depth, Adam7, palettes and tRNS; checks every chunk's CRC. Pure function, safe from several
// threads.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kel::png {

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes: R, G, B, A (not premultiplied)
};

struct Info {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitDepth = 0;
    int32_t colourType = 0;
    bool interlaced = false;
};

// Failure (any refusal) is {0, 0, empty}. Images of more than maxPixels pixels are refused.
Image decode(const void* data, size_t length, uint64_t maxPixels);

namespace detail {

// Whatever the caller allows, neither the inflated rows nor the pixel buffer may exceed this many bytes.
constexpr uint64_t kMaxBufferBytes = uint64_t(1) << 30;

struct Colour {
    int32_t colourType = 0;
    int32_t bitDepth = 0;
    uint8_t palette[256][4] = {};
    int32_t paletteSize = 0;
    bool hasKey = false;
    uint32_t key[3] = {};
};

struct Pass {
    uint32_t x0, y0, dx, dy;
};

extern const uint8_t signature[8];
extern const Pass adam7[7];

bool parseHeader(const uint8_t* data, size_t length, Info& info);
bool headerValid(const Info& info);
// rows: rowCount times (filter byte, rowBytes data bytes), unfiltered in place. False on an unknown filter
// byte.
bool unfilter(uint8_t* rows, size_t rowCount, size_t rowBytes, size_t bytesPerPixel);
template <size_t Bpp> void unfilterRow(int filter, uint8_t* row, const uint8_t* prior, size_t rowBytes);
// Writes count pixels as R, G, B, A at out, out + outStep, ...
void convertLine(const Colour& colour, const uint8_t* samples, uint32_t count, uint8_t* out, size_t outStep);

} // namespace detail
} // namespace kel::png
