#pragma once
// The drawing state handed to every paint call for one frame: the base context, offscreen group layers and
// path clips, a stack of rectangular clips, the damage rectangle and the logical-to-device scale.
// Painting thread only. Widgets draw in local units; the canvas operations add the origin themselves.

#include "draw/Geometry.h"
#include "draw/Path.h"
#include "draw/Raster.h"

#include <array>
#include <cstdint>
#include <memory>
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

private:
    static raster::Context& detachedContext();
    Rect layerRect(Rect r) const;
    void openLayer(const Rect& r, float alpha, const raster::Path* path);
    void composite(ClipLayer& layer, const raster::Path* path, float alpha);
};

} // namespace kel
