/*
 * Computes the overlap of two rectangles from their clamped edges.
 */
#include "draw/Geometry.h"

#include <algorithm>

namespace kel {

Rect Rect::intersection(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Strict comparison makes touching edges empty.
    if (x1 > x0 && y1 > y0)
        return {x0, y0, x1 - x0, y1 - y0};
    return {0, 0, 0, 0};
}

} // namespace kel
