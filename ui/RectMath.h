#pragma once
// Rectangle arithmetic shared by the Root's invalidation and painting. A rectangle that is not finite counts
// as empty, so a stray NaN or infinity can never spread through unions.

#include "draw/Geometry.h"

namespace kel::detail {

bool isFinite(const Rect& r);
// Width or height 0 or less, or not finite.
bool isEmptyRect(const Rect& r);
// r with its edges held within a reach far beyond any window, so that sums and areas stay finite.
Rect bounded(const Rect& r);
// The smallest rectangle holding both, within that reach; an empty side gives the other.
Rect unite(const Rect& a, const Rect& b);
float area(const Rect& r);
// Both rectangles share an area of positive width and height.
bool overlapsStrictly(const Rect& a, const Rect& b);
// inner lies within outer, edges included.
bool contains(const Rect& outer, const Rect& inner);
// Grown by d on every side, width and height clamped at 0.
Rect grown(const Rect& r, float d);
// Edges moved outward to whole device pixels at k pixels per unit; edges within a thousandth of a pixel of a
// pixel boundary stay put.
Rect snapToPixels(const Rect& r, float k);

} // namespace kel::detail
