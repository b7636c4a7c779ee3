/*
 * Writes the application icons as PNG files. Each picture takes the icon pixels for its size and
 * repeats every pixel as a factor × factor block, in an image n × factor pixels wide and high.
 * Paths are sorted into written and failed lists for the caller to report.
 */
#include "tools/specimen/IconSheet.h"

#include "draw/KelBrand.h"
#include "draw/Raster.h"

#include <cstdint>

namespace specimen {

namespace {

// The icon's pixels, each enlarged to a factor × factor block.
bool writeIcon(int n, int factor, const std::string& path) {
    const std::vector<std::uint32_t> pixels = kel::brand::iconPixels(n);
    kel::raster::Image image;
    // An empty pixel list for a size counts as a failure, just as an image that cannot be created
    // does.
    if (pixels.empty() || !image.create(n * factor, n * factor, kel::raster::Format::PRGB32))
        return false;
    {
        auto px = image.pixels();
        for (int y = 0; y < px.height; ++y) {
            // Output pixel (x, y) copies source pixel (x / factor, y / factor); at factor 8, (17,
            // 9) reads (2, 1).
            auto* row = reinterpret_cast<std::uint32_t*>(px.data + y * px.stride);
            for (int x = 0; x < px.width; ++x)
                row[x] = pixels[std::size_t(y / factor) * std::size_t(n) + std::size_t(x / factor)];
        }
    }
    return image.writePng(path);
}

} // namespace

std::vector<std::string> renderIcons(const std::string& dir, std::vector<std::string>& failed) {
    const struct { int size, factor; } pictures[] = {{16, 1}, {32, 1}, {128, 1}, {512, 1}, {16, 8}, {22, 8}};
    std::vector<std::string> written;
    for (const auto& p : pictures) {
        std::string path = dir + "/icon@" + std::to_string(p.size);
        if (p.factor != 1)
            path += "-x" + std::to_string(p.factor);
        path += ".png";
        (writeIcon(p.size, p.factor, path) ? written : failed).push_back(path);
    }
    return written;
}

} // namespace specimen
