/*
 * Parses an X window dump held in memory into 0xRRGGBB pixels and can save such a picture as an
 * RGB PNG through the libpng oracle. The header words are read big-endian. Once the format, depth
 * and buffer size have been checked, each pixel is assembled in the dump's byte order, and each
 * channel is pulled out with its mask.
 */
#include "tests/support/Xwd.h"

#include "tests/support/PngOracle.h"
#include "tests/support/TempFolder.h"

namespace kel::test {

namespace {

constexpr size_t kHeaderWords = 25;
constexpr std::uint32_t kVersion = 7;
constexpr std::uint32_t kZPixmap = 2;
// Each colour-table entry after the header takes this many bytes and is skipped.
constexpr size_t kColourBytes = 12;

enum Field : size_t {
    HeaderSize = 0,
    Version = 1,
    Format = 2,
    Width = 4,
    Height = 5,
    ByteOrder = 7, // 0: least significant byte first
    BitsPerPixel = 11,
    BytesPerLine = 12,
    RedMask = 14,
    GreenMask = 15,
    BlueMask = 16,
    Colours = 19,
};

// The header is written most significant byte first whatever the pixels' order.
std::uint32_t field(std::string_view dump, Field f) {
    const auto* b = reinterpret_cast<const unsigned char*>(dump.data()) + 4 * size_t(f);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

std::uint32_t pixelValue(const unsigned char* p, std::uint32_t bytes, bool lsbFirst) {
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < bytes; ++i)
        v = v << 8 | p[lsbFirst ? bytes - 1 - i : i];
    return v;
}

// The channel under `mask`, moved down to bit 0.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    // Finds the mask's lowest set bit: mask 0xff00 gives shift 8, so channel(0x123456, 0xff00) is
    // 0x34.
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    return (pixel & mask) >> shift;
}

} // namespace

std::uint32_t XwdPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xffffffffu;
    return rgb[size_t(y) * size_t(width) + size_t(x)];
}

std::optional<XwdPicture> readXwd(std::string_view dump) {
    if (dump.size() < 4 * kHeaderWords)
        return std::nullopt;
    const std::uint32_t bits = field(dump, BitsPerPixel), bytesPerLine = field(dump, BytesPerLine);
    const std::uint32_t width = field(dump, Width), height = field(dump, Height);
    const std::uint32_t bytesPerPixel = bits / 8;
    const size_t start = size_t(field(dump, HeaderSize)) + size_t(field(dump, Colours)) * kColourBytes;
    // These checks keep the pixel loop inside the buffer: a line of bytesPerLine must hold width
    // pixels, and the bytes after the header and colour table must hold height whole lines. That
    // last test divides, so it cannot overflow.
    if (field(dump, Version) != kVersion || field(dump, Format) != kZPixmap || (bits != 24 && bits != 32) ||
        width == 0 || height == 0 || width > 32768 || height > 32768 ||
        bytesPerLine < size_t(bytesPerPixel) * width || start > dump.size() ||
        (dump.size() - start) / bytesPerLine < height)
        return std::nullopt;
    const bool lsbFirst = field(dump, ByteOrder) == 0;
    const std::uint32_t red = field(dump, RedMask), green = field(dump, GreenMask),
                        blue = field(dump, BlueMask);
    XwdPicture out;
    out.width = int(width);
    out.height = int(height);
    out.rgb.resize(size_t(width) * height);
    const auto* pixels = reinterpret_cast<const unsigned char*>(dump.data()) + start;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t v = pixelValue(pixels + size_t(y) * bytesPerLine + size_t(x) * bytesPerPixel,
                                               bytesPerPixel, lsbFirst);
            // Channels land at bits 16, 8 and 0 as 0xRRGGBB.
            out.rgb[size_t(y) * width + x] =
                channel(v, red) << 16 | channel(v, green) << 8 | channel(v, blue);
        }
    return out;
}

std::optional<XwdPicture> readXwdFile(const std::filesystem::path& file) {
    // A file that cannot be read comes back empty and fails the header-size check.
    return readXwd(readFile(file));
}

bool writePng(const XwdPicture& picture, const std::filesystem::path& file) {
    PngRecipe recipe;
    recipe.width = std::uint32_t(picture.width);
    recipe.height = std::uint32_t(picture.height);
    // Three bytes per pixel at depth 8 matches packedRowBytes for this colour type, so the
    // row-size check in encodeWithLibpng passes.
    recipe.colourType = 2; // RGB
    recipe.rows.reserve(picture.rgb.size() * 3);
    for (const std::uint32_t p : picture.rgb)
        recipe.rows.insert(recipe.rows.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    const std::vector<std::uint8_t> png = encodeWithLibpng(recipe);
    // False when libpng refuses the picture or the file cannot be written.
    return !png.empty() &&
           writeFile(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

} // namespace kel::test
