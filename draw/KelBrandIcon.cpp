// Application icon pixels: a registered product icon (raw or PNG), the built-in arrays, or the logo rendered
// on the icon ground. Safe from several threads: the PNG cache is locked.

#include "draw/KelBrand.h"
#include "draw/Png.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace kel::brand {

namespace {

// Passed to png::decode as its pixel limit.
constexpr std::uint64_t kMaxPngPixels = 268435456;

// The registered icon is swapped and read atomically, with no lock; the registered arrays
// themselves are not copied.
std::atomic<const ProductIcon*> gProductIcon{nullptr};
// Every PNG icon size decoded so far, composed over the ground; entries are never removed.
std::mutex gPngMutex;
std::map<std::int32_t, std::vector<std::uint32_t>> gPngCache;

// Composes one unpremultiplied RGBA pixel over the icon ground's channels and rounds to nearest;
// for example, c=255 and a=128 over 11 gives (32640+1397+127)/255 = 133, while a=0 yields the
// ground and a=255 the colour.
std::uint32_t overGround(const std::uint8_t* rgba) {
    const std::uint32_t a = rgba[3];
    auto channel = [a](std::uint32_t c, std::uint32_t ground) {
        return (c * a + (255 - a) * ground + 127) / 255;
    };
    return 0xff000000u | channel(rgba[0], 0x0b) << 16 | channel(rgba[1], 0x12) << 8 | channel(rgba[2], 0x0e);
}

// The first raw entry of size n with pixels wins, copied as n × n values; a null array yields
// nothing even when rawCount is positive.
std::vector<std::uint32_t> rawPixels(const ProductIcon& icon, std::int32_t n) {
    if (icon.rawIcons == nullptr)
        return {};
    for (std::int32_t i = 0; i < icon.rawCount; ++i) {
        const RawIcon& raw = icon.rawIcons[i];
        if (raw.size == n && raw.pixels != nullptr)
            return std::vector<std::uint32_t>(raw.pixels, raw.pixels + std::size_t(n) * std::size_t(n));
    }
    return {};
}

// An image whose width or height differs from n is refused, so a PNG entry only ever serves its
// exact size.
std::vector<std::uint32_t> decodeComposed(const PngIcon& entry, std::int32_t n) {
    if (entry.data == nullptr)
        return {};
    const png::Image image = png::decode(entry.data, entry.length, kMaxPngPixels);
    if (image.width != std::uint32_t(n) || image.height != std::uint32_t(n))
        return {};
    std::vector<std::uint32_t> out(std::size_t(n) * std::size_t(n));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = overGround(image.pixels.data() + 4 * i);
    return out;
}

// Only the first PNG entry of size n is tried; its result is returned even when empty. The lock is
// taken only once such an entry is found, and failed decodes are not cached, so they are retried
// on each call.
std::vector<std::uint32_t> pngPixels(const ProductIcon& icon, std::int32_t n) {
    if (icon.pngIcons == nullptr)
        return {};
    for (std::int32_t i = 0; i < icon.pngCount; ++i) {
        if (icon.pngIcons[i].size != n)
            continue;
        std::lock_guard<std::mutex> lock(gPngMutex);
        if (auto cached = gPngCache.find(n); cached != gPngCache.end())
            return cached->second;
        std::vector<std::uint32_t> pixels = decodeComposed(icon.pngIcons[i], n);
        if (!pixels.empty())
            gPngCache.emplace(n, pixels);
        return pixels;
    }
    return {};
}

const std::uint32_t* builtIn(std::int32_t n) {
    switch (n) {
    case 16:
        return icondata::k16;
    case 22:
        return icondata::k22;
    case 24:
        return icondata::k24;
    case 32:
        return icondata::k32;
    case 48:
        return icondata::k48;
    case 64:
        return icondata::k64;
    default:
        return nullptr;
    }
}

// Fills the ground with SrcCopy, then paints the logo with SrcOver, 0.66·n tall and centred; for
// n=64, height 42.24, width about 52.48, at (5.76, 10.88).
std::vector<std::uint32_t> rendered(std::int32_t n) {
    raster::Image image;
    if (!image.create(n, n, raster::Format::PRGB32))
        return {};
    {
        raster::Context ctx(image);
        ctx.setCompOp(raster::CompOp::SrcCopy);
        ctx.setFillStyle(raster::Style(kIconGround));
        ctx.fillAll();
        ctx.setCompOp(raster::CompOp::SrcOver);
        Canvas canvas(&ctx, 1.0f);
        const float height = 0.66f * float(n);
        paintLogo(canvas, (float(n) - kLogoAspect * height) / 2, (float(n) - height) / 2, height, kIconLogo);
        // The context is ended before the pixels are read.
        ctx.end();
    }
    std::vector<std::uint32_t> out(std::size_t(n) * std::size_t(n));
    auto px = image.pixels();
    for (std::int32_t y = 0; y < n; ++y) {
        // Rows are addressed through the stride, which can exceed 4·n, so the copy goes row by
        // row.
        const auto* row = reinterpret_cast<const std::uint32_t*>(px.data + y * px.stride);
        std::copy(row, row + n, out.begin() + std::ptrdiff_t(y) * n);
    }
    return out;
}

} // namespace

void setProductIcon(const ProductIcon* icon) {
    gProductIcon.store(icon);
}

bool hasProductIcon() {
    return gProductIcon.load() != nullptr;
}

std::vector<std::uint32_t> iconPixels(std::int32_t n) {
    // The bound keeps n × n within kMaxIconSize² before any copy or allocation.
    if (n < 1 || n > kMaxIconSize)
        return {};
    if (const ProductIcon* icon = gProductIcon.load()) {
        if (auto raw = rawPixels(*icon, n); !raw.empty())
            return raw;
        if (auto decoded = pngPixels(*icon, n); !decoded.empty())
            return decoded;
    }
    if (const std::uint32_t* data = builtIn(n))
        return std::vector<std::uint32_t>(data, data + std::size_t(n) * std::size_t(n));
    return rendered(n);
}

} // namespace kel::brand
