#pragma once
// libpng as the independent oracle of the PNG tests and the PNG fuzz target: it writes the test corpus and
// decodes files to 8-bit RGBA under the transformations that match our conversion rules.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kel::test {

struct PngRecipe {
    uint32_t width = 1;
    uint32_t height = 1;
    int bitDepth = 8;
    int colourType = 6;
    bool interlaced = false;
    int filters = 0;     // libpng filter mask (PNG_FILTER_NONE ... PNG_ALL_FILTERS); 0 leaves libpng's choice
    int level = 6;       // zlib level
    size_t idatSize = 0; // most bytes per IDAT chunk; 0 leaves libpng\'s choice
    std::vector<uint8_t> rows; // height rows of packed samples, big-endian for depth 16, no filter bytes
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> paletteAlpha; // tRNS of a palette image
    bool hasKey = false;               // tRNS of a grey or RGB image
    std::array<uint16_t, 3> key{};     // grey, or red, green, blue
};

size_t packedRowBytes(const PngRecipe& recipe);
// Sets sample `index` of a packed row: big-endian at depth 16, most significant bits first below 8 (ORed into
// a zeroed row).
void putSample(uint8_t* row, size_t index, int depth, uint32_t value);

// The encoded file, or empty when libpng refused the recipe.
std::vector<uint8_t> encodeWithLibpng(const PngRecipe& recipe);

struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

// False when libpng refuses the file or it holds more than maxPixels pixels.
bool decodeWithLibpng(const uint8_t* data, size_t length, uint64_t maxPixels, RgbaImage& out);

} // namespace kel::test
