#pragma once
// The drawing state handed to every paint call for one frame: the base context, offscreen group layers and
// path clips, a stack of rectangular clips, the damage rectangle and the logical-to-device scale.
// Painting thread only. Widgets draw in local units; the canvas operations add the origin themselves.

#include "draw/Geometry.h"
#include "draw/Path.h"
#include "draw/Raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kel {

class Canvas {
public:
    // An open offscreen layer. Members are destroyed path first, then context, then image.
    struct ClipLayer {
        raster::Image image;
        std::unique_ptr<raster::Context> context;
        Rect rect;
        raster::Path path;
        float alpha = 1.0f;

        ClipLayer() = default;
        ClipLayer(ClipLayer&&) = default;
        ClipLayer& operator=(ClipLayer&&) = default;
        ClipLayer(const ClipLayer&) = delete;
        ClipLayer& operator=(const ClipLayer&) = delete;
        ~ClipLayer() {
            path.clear();
            context.reset();
            image.reset();
        }
    };

    std::vector<ClipLayer> layers;
    std::vector<std::array<float, 4>> clips;
    Rect damage;
    bool damageActive = false;
    raster::Context* context = nullptr;
    float scale = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;

    Canvas() = default;
    explicit Canvas(raster::Context* base, float scale = 1.0f) : context(base), scale(scale) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The innermost open layer's context, or the base context (an inactive one, drawing nothing, when the
    // canvas has none).
    raster::Context& current() {
        if (!layers.empty())
            return *layers.back().context;
        return context != nullptr ? *context : detachedContext();
    }

    // Group layer over r (local units); endLayer composites the innermost layer with alpha and closes it.
    void beginLayer(const Rect& r, float alpha);
    void endLayer(float alpha);
    // Layer over the bounds of p (local units); endClip composites it through p at the origin then in force.
    void beginClip(const Path& p);
    void endClip();

    // Saves the current context and clips it to the rectangle (local units); paired with unclip.
    void clipRect(float x, float y, float w, float h);
    void unclip() {
        current().restore();
        if (!clips.empty())
            clips.pop_back();
    }

    // Fills the whole current target with one colour.
    void clear(std::uint32_t argb);

    // Both work in the coordinates they are given; no origin is added.
    Rect snapToDevice(const Rect& r) const;
    Rect cutToDamage(const Rect& r) const;

    // A soft shadow of `path` (local units): its coverage blurred three times each way over `blur` units,
    // tinted with argb (whose alpha scales it) and composited offset by (dx, dy). Only the part that can
    // reach the damage is computed; non-finite input, or a mask beyond kMaxShadowPixels, draws nothing.
    void dropShadow(const Path& path, std::uint32_t argb, float blur, float dx, float dy);
    // Paints through a bitmap kept in this thread's cache and blitted at whole device pixels: `shape` gives
    // the bounds and identity, `key` what `paint` draws, `margin` how far (units) the drawing may reach past
    // the bounds. `paint` draws in the caller's local units. Degenerate input, KEL_GUI_NOCACHE, or a bitmap
    // larger than the cache's budget paint directly.
    void drawCached(const Path& shape, std::uint64_t key, float margin,
                    const std::function<void(Canvas&)>& paint);

    static constexpr std::int64_t kMaxShadowPixels = std::int64_t(1) << 24;
    static constexpr std::size_t kBitmapCacheBudget = std::size_t(96) << 20;

private:
    static raster::Context& detachedContext();
    Rect layerRect(Rect r) const;
    void openLayer(const Rect& r, float alpha, const raster::Path* path);
    void composite(ClipLayer& layer, const raster::Path* path, float alpha);
};

// One pass of a box blur over a w × h 8-bit buffer, along rows (horizontal) or columns: each value becomes
// the mean of the 2·radius + 1 values around it, values outside the line counting as 0. Linear in the area
// whatever the radius; a buffer smaller than w × h is left alone.
void boxBlurPass(std::vector<std::uint8_t>& buffer, int w, int h, int radius, bool horizontal);

namespace detail {
// Where dropShadow computes its mask: the area in global units, its size in pixels and the blur radius in
// pixels. Nothing when the shadow draws nothing.
struct ShadowMask {
    Rect area;
    int width = 0, height = 0, radius = 0;
};
std::optional<ShadowMask> shadowMask(const Canvas& canvas, const Path& path, float blur, float dx, float dy);

struct BitmapCacheStats {
    std::size_t entries = 0;
    std::size_t bytes = 0;
};
// What the calling thread's cache of drawCached holds.
BitmapCacheStats bitmapCacheStats();
} // namespace detail

} // namespace kel
