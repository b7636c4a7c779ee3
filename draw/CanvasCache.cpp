// Cached drawings: a painting callback rendered once into a bitmap per shape, key, scale and 1/64-pixel
// phase, kept in a per-thread cache and blitted at whole device pixels afterwards.

#include "draw/Canvas.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace kel {

namespace {

struct CacheEntry {
    raster::Image image;
    std::size_t bytes = 0;
};

struct BitmapCache {
    std::unordered_map<std::uint64_t, CacheEntry> entries;
    std::size_t totalBytes = 0;

    void dropAll() {
        entries.clear();
        totalBytes = 0;
    }
};

// Made on the first drawCached of a thread, gone when the thread ends; painting threads share nothing.
BitmapCache& threadCache() {
    thread_local BitmapCache cache;
    return cache;
}

bool cacheDisabled() {
    static const bool disabled = std::getenv("KEL_GUI_NOCACHE") != nullptr;
    return disabled;
}

constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t kMix = 0xff51afd7ed558ccdull;

struct Hash {
    std::uint64_t h = 0x1234567;
    explicit Hash(std::uint64_t key) { h ^= key + kGolden + (h << 6) + (h >> 2); }
    void add(std::uint64_t v) {
        h *= kMix;
        h ^= v + kGolden + (h << 6) + (h >> 2);
    }
    void add(float f) { add(std::uint64_t(std::bit_cast<std::uint32_t>(f))); }
    std::uint64_t value() const { return h * kMix; }
};

// Quantised device position: whole pixel and 1/64-pixel phase in 0 … 63/64.
struct Phase {
    long long whole;
    float fraction;
};

// False when the position is too far out to quantise without overflow.
bool quantise(double device, Phase& out) {
    const double q = device * 64;
    if (!std::isfinite(q) || std::fabs(q) > 0x1p60)
        return false;
    const long long qi = std::llround(q);
    // Floor division, also for negative positions.
    long long whole = qi / 64;
    if (qi % 64 < 0)
        --whole;
    out = {whole, float(qi - 64 * whole) / 64};
    return true;
}

std::uint64_t cacheKey(const raster::Path& shape, const raster::BoxD& box, std::uint64_t key, float scale,
                       float margin, float fx, float fy) {
    const float bx = float(box.x0), by = float(box.y0);
    Hash hash(key);
    hash.add(scale);
    hash.add(margin);
    hash.add(fx);
    hash.add(fy);
    const auto& vertices = shape.vertices();
    hash.add(std::uint64_t(vertices.size()));
    for (const auto& v : vertices) {
        hash.add(std::uint64_t(std::uint8_t(v.cmd)));
        hash.add(float(v.x - bx));
        hash.add(float(v.y - by));
    }
    return hash.value();
}

// Bitmap side in device pixels: ceil(units · scale + fraction) + 1; 0 when beyond the renderer's limit.
int bitmapSide(float units, float scale, float fraction) {
    const double px = std::ceil(double(units * scale) + double(fraction));
    if (!std::isfinite(px) || px + 1 > raster::Image::kMaxSide)
        return 0;
    return int(std::max(0.0, px)) + 1;
}

void blit(raster::Context& ctx, long long x, long long y, const raster::Image& image) {
    // Put back by hand rather than by save and restore, which can fail at the state stack's depth limit.
    const raster::Matrix user = ctx.userTransform();
    ctx.resetTransform();
    ctx.blitImage(double(x), double(y), image);
    ctx.setTransform(user);
}

} // namespace

void Canvas::drawCached(const Path& shape, std::uint64_t key, float margin,
                        const std::function<void(Canvas&)>& paint) {
    raster::BoxD box;
    if (!shape.path.boundingBox(box))
        box = {};
    const float bx = float(box.x0), by = float(box.y0);
    const float bw = float(box.x1 - box.x0), bh = float(box.y1 - box.y0);
    const float s = scale;
    if (cacheDisabled() || !(bw > 0) || !(bh > 0) || !(s > 0) || !std::isfinite(margin)) {
        paint(*this);
        return;
    }
    const double layerX = layers.empty() ? 0.0 : double(layers.back().rect.x);
    const double layerY = layers.empty() ? 0.0 : double(layers.back().rect.y);
    Phase px, py;
    if (!quantise((double(originX) + double(bx - margin) - layerX) * s, px) ||
        !quantise((double(originY) + double(by - margin) - layerY) * s, py)) {
        paint(*this);
        return;
    }

    BitmapCache& cache = threadCache();
    const std::uint64_t id = cacheKey(shape.path, box, key, s, margin, px.fraction, py.fraction);
    if (auto hit = cache.entries.find(id); hit != cache.entries.end()) {
        blit(current(), px.whole, py.whole, hit->second.image);
        return;
    }

    const int W = bitmapSide(2 * margin + bw, s, px.fraction);
    const int H = bitmapSide(2 * margin + bh, s, py.fraction);
    const std::uint64_t bytes = std::uint64_t(W) * std::uint64_t(H) * 4;
    // A bitmap the budget cannot hold is never made: the drawing goes straight to the target.
    if (W == 0 || H == 0 || bytes > kBitmapCacheBudget) {
        paint(*this);
        return;
    }
    if (cache.totalBytes + bytes > kBitmapCacheBudget)
        cache.dropAll();

    CacheEntry entry{raster::Image(), std::size_t(bytes)};
    if (!entry.image.create(W, H, raster::Format::PRGB32)) {
        paint(*this);
        return;
    }
    {
        raster::Context ctx(entry.image);
        ctx.clearAll();
        ctx.setTransform({s, 0, 0, s, px.fraction - (bx - margin) * s, py.fraction - (by - margin) * s});
        Canvas child(&ctx, s);
        paint(child);
        ctx.end();
    }
    // The painting may have cached drawings of its own meanwhile.
    if (cache.totalBytes + bytes > kBitmapCacheBudget)
        cache.dropAll();
    auto [slot, inserted] = cache.entries.try_emplace(id, std::move(entry));
    if (inserted)
        cache.totalBytes += std::size_t(bytes);
    const raster::Image image = slot->second.image;
    blit(current(), px.whole, py.whole, image);
}

namespace detail {

BitmapCacheStats bitmapCacheStats() {
    const BitmapCache& cache = threadCache();
    return {cache.entries.size(), cache.totalBytes};
}

} // namespace detail

} // namespace kel
