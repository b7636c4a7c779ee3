/*
 * Implements the rectangle helpers declared in the header. `isEmptyRect` treats any non-finite
 * rectangle as empty, and `bounded` and `unite` rebuild their results through `fromEdges`. Because
 * of that, unions and areas computed from these results stay finite.
 */
#include "ui/RectMath.h"

#include <algorithm>
#include <cmath>

namespace kel::detail {

namespace {

constexpr float kReach = 1e6f;

// Each edge is clamped before the subtraction, so width and height stay finite. For example, x0 =
// -2e6 and x1 = 10 give x = -1e6 and w ≈ 1000010.
Rect fromEdges(float x0, float y0, float x1, float y1) {
    x0 = std::clamp(x0, -kReach, kReach);
    y0 = std::clamp(y0, -kReach, kReach);
    x1 = std::clamp(x1, -kReach, kReach);
    y1 = std::clamp(y1, -kReach, kReach);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

bool isFinite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

bool isEmptyRect(const Rect& r) {
    return !isFinite(r) || r.w <= 0 || r.h <= 0;
}

Rect bounded(const Rect& r) {
    const bool within = r.x >= -kReach && r.y >= -kReach && r.x + r.w <= kReach && r.y + r.h <= kReach;
    return within ? r : fromEdges(r.x, r.y, r.x + r.w, r.y + r.h);
}

Rect unite(const Rect& a, const Rect& b) {
    // Two empty inputs give the zero rectangle rather than either input, so a NaN side is dropped.
    if (isEmptyRect(a))
        return isEmptyRect(b) ? Rect{0, 0, 0, 0} : bounded(b);
    if (isEmptyRect(b))
        return bounded(a);
    return fromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x + a.w, b.x + b.w),
                     std::max(a.y + a.h, b.y + b.h));
}

float area(const Rect& r) {
    return r.w * r.h;
}

bool overlapsStrictly(const Rect& a, const Rect& b) {
    return !isEmptyRect(a) && !isEmptyRect(b) && !a.intersection(b).empty();
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

Rect grown(const Rect& r, float d) {
    return Rect{r.x - d, r.y - d, std::max(0.0f, r.w + 2 * d), std::max(0.0f, r.h + 2 * d)};
}

Rect snapToPixels(const Rect& r, float k) {
    const double s = k;
    // At k = 2, x = 0.3 and a right edge of 1.2 give floor(0.601)/2 = 0 and ceil(2.399)/2 = 1.5.
    const double x0 = std::floor(double(r.x) * s + 0.001) / s;
    const double y0 = std::floor(double(r.y) * s + 0.001) / s;
    const double x1 = std::ceil(double(r.x + r.w) * s - 0.001) / s;
    const double y1 = std::ceil(double(r.y + r.h) * s - 0.001) / s;
    return Rect{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
}

} // namespace kel::detail
