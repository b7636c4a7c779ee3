/*
 * Implements the canvas's offscreen layers, rectangular clips and rectangle helpers. beginLayer
 * and beginClip both go through openLayer, which turns a local rectangle into a global,
 * device-snapped one (cut to the damage when it is active) and opens a cleared context over it.
 * endLayer and endClip pop the innermost layer and composite it into whatever current() returns
 * next. Layers nest as a stack, so each end must match the latest begin.
 */
#include "draw/Canvas.h"

#include <algorithm>
#include <cmath>

namespace kel {

raster::Context& Canvas::detachedContext() {
    static raster::Context none;
    return none;
}

Rect Canvas::cutToDamage(const Rect& r) const {
    if (!damageActive)
        return r;
    // The damage grows to whole units plus one unit on every side. For example, damage {10.5, 4,
    // 3, 2} with r {0, 0, 5, 5} gives left 9, right 15 and w = 5 - 9 = -4, so the result is the 1
    // × 1 rectangle {10, 4}, never an empty one.
    float left = std::floor(damage.x) - 1, top = std::floor(damage.y) - 1;
    float right = std::ceil(damage.x + damage.w) + 1, bottom = std::ceil(damage.y + damage.h) + 1;
    Rect missed{std::floor(damage.x), std::floor(damage.y), 1, 1};
    float x0 = std::max(left, r.x);
    float w = std::min(right, r.x + r.w) - x0;
    if (w < 1)
        return missed;
    float y0 = std::max(top, r.y);
    float h = std::min(bottom, r.y + r.h) - y0;
    if (h < 1)
        return missed;
    return {x0, y0, w, h};
}

Rect Canvas::snapToDevice(const Rect& r) const {
    double s = scale;
    // The 0.001 tolerance keeps an edge that is a whole device pixel, up to rounding error, from
    // spilling into the next pixel. At scale 2, x 3.2 floors to 3.0 and a right edge of 5.3 ceils
    // to 5.5.
    double x0 = std::floor(double(r.x) * s + 0.001) / s;
    double y0 = std::floor(double(r.y) * s + 0.001) / s;
    float rightF = r.x + r.w, bottomF = r.y + r.h;
    double right = std::ceil(double(rightF) * s - 0.001) / s;
    double bottom = std::ceil(double(bottomF) * s - 0.001) / s;
    double w = std::max(1.0 / s, right - x0), h = std::max(1.0 / s, bottom - y0);
    return {float(x0), float(y0), float(w), float(h)};
}

Rect Canvas::layerRect(Rect r) const {
    if (r.w < 1)
        r.w = 1;
    if (r.h < 1)
        r.h = 1;
    r.x += originX;
    r.y += originY;
    // Cutting comes before snapping, so the final rectangle always lies on device pixels.
    if (damageActive)
        r = cutToDamage(r);
    return snapToDevice(r);
}

void Canvas::openLayer(const Rect& local, float alpha, const raster::Path* path) {
    ClipLayer layer;
    layer.rect = layerRect(local);
    const Rect& r = layer.rect;
    // Sizes of zero or below become one pixel.
    long pw = std::lround(scale * r.w), ph = std::lround(r.h * scale);
    if (pw < 2)
        pw = 1;
    if (ph < 2)
        ph = 1;
    layer.context = std::make_unique<raster::Context>();
    // An image beyond the renderer's limits stays empty: the layer then draws and composites nothing.
    if (pw <= raster::Image::kMaxSide && ph <= raster::Image::kMaxSide &&
        layer.image.create(int(pw), int(ph), raster::Format::PRGB32) && layer.context->begin(layer.image)) {
        float s = scale;
        // Maps global units to layer pixels, with rect's corner at pixel 0.
        layer.context->setTransform({s, 0, 0, s, -r.x * s, -r.y * s});
        layer.context->clearAll();
    }
    layer.alpha = alpha < 0 ? 0.0f : alpha > 1 ? 1.0f : alpha;
    if (path != nullptr)
        layer.path = *path;
    layers.push_back(std::move(layer));
}

void Canvas::beginLayer(const Rect& r, float alpha) {
    openLayer(r, alpha, nullptr);
}

void Canvas::beginClip(const Path& p) {
    raster::BoxD b;
    // An empty path still gets a 4-unit layer around the origin. Otherwise the bounds are padded
    // by 2 units each way.
    Rect local{-2, -2, 4, 4};
    if (p.path.boundingBox(b))
        local = {float(b.x0 - 2), float(b.y0 - 2), float(b.x1 - b.x0) + 4, float(b.y1 - b.y0) + 4};
    openLayer(local, 1.0f, &p.path);
}

void Canvas::composite(ClipLayer& layer, const raster::Path* path, float alpha) {
    layer.context->end();
    raster::Context& target = current();
    const Rect& r = layer.rect;
    float s = scale;
    // Maps layer pixels back to global units at rect's corner.
    raster::Pattern pattern(layer.image, raster::ExtendMode::Pad, {1.0 / s, 0, 0, 1.0 / s, r.x, r.y});
    if (!pattern.valid())
        return;
    raster::Path rectPath;
    if (path == nullptr) {
        // The path is in local units because fillPath adds the origin.
        rectPath.addRect(r.x - originX, r.y - originY, r.w, r.h);
        path = &rectPath;
    }
    // The target's fill style and alpha are restored afterwards.
    raster::Style previous = target.fillStyle();
    double previousAlpha = target.globalAlpha();
    target.setGlobalAlpha(alpha < 0 ? 0.0 : std::min(1.0f, alpha));
    target.setFillStyle(pattern);
    target.fillPath(originX, originY, *path);
    target.setFillStyle(previous);
    target.setGlobalAlpha(previousAlpha);
}

void Canvas::endLayer(float alpha) {
    if (layers.empty())
        return;
    ClipLayer layer = std::move(layers.back());
    layers.pop_back();
    composite(layer, nullptr, alpha);
}

void Canvas::endClip() {
    if (layers.empty())
        return;
    ClipLayer layer = std::move(layers.back());
    layers.pop_back();
    // The clip composites at the target's own current alpha.
    composite(layer, &layer.path, float(current().globalAlpha()));
}

void Canvas::clipRect(float x, float y, float w, float h) {
    raster::Context& ctx = current();
    ctx.save();
    ctx.clipToRect(double(x) + originX, double(y) + originY, double(w), double(h));
    float x0 = x + originX, y0 = y + originY;
    std::array<float, 4> box{x0, y0, x0 + w, y0 + h};
    if (!clips.empty()) {
        const auto& last = clips.back();
        // The stack's top is the intersection of all open clips in global units. Disjoint clips
        // leave a box whose max is below its min.
        box = {std::max(box[0], last[0]), std::max(box[1], last[1]), std::min(box[2], last[2]),
               std::min(box[3], last[3])};
    }
    clips.push_back(box);
}

void Canvas::clear(std::uint32_t argb) {
    raster::Context& ctx = current();
    ctx.setFillStyle(raster::Style(argb));
    ctx.fillAll();
}

} // namespace kel
