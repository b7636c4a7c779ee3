/*
 * Builds a closed rounded rectangle by walking its four edges clockwise from just after the
 * top-left corner. Each corner is a quarter elliptic arc when its flag is set, or a straight line
 * into the square corner otherwise.
 */
#include "draw/Path.h"

#include <algorithm>

namespace kel {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void Path::addRoundedRect(float x, float y, float w, float h, float rx, float ry, bool tl, bool tr, bool bl,
                          bool br) {
    // Negative radii become 0. For example, w 10 with rx 8 gives rx 5.
    rx = rx < 0 ? 0.0f : std::min(rx, w * 0.5f);
    ry = ry < 0 ? 0.0f : std::min(ry, h * 0.5f);
    double X = x, Y = y, W = w, H = h, RX = rx, RY = ry;
    path.moveTo(X + (tl ? RX : 0), Y);
    path.lineTo(X + W - (tr ? RX : 0), Y);
    if (tr)
        path.arcTo(X + W - RX, Y + RY, RX, RY, -kPi / 2, kPi / 2);
    else
        path.lineTo(X + W, Y);
    path.lineTo(X + W, Y + H - (br ? RY : 0));
    if (br)
        path.arcTo(X + W - RX, Y + H - RY, RX, RY, 0, kPi / 2);
    else
        path.lineTo(X + W, Y + H);
    path.lineTo(X + (bl ? RX : 0), Y + H);
    if (bl)
        path.arcTo(X + RX, Y + H - RY, RX, RY, kPi / 2, kPi / 2);
    else
        path.lineTo(X, Y + H);
    path.lineTo(X, Y + (tl ? RY : 0));
    if (tl)
        path.arcTo(X + RX, Y + RY, RX, RY, kPi, kPi / 2);
    else
        path.lineTo(X, Y);
    path.close();
}

} // namespace kel
