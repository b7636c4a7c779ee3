#pragma once
// One vector path in logical units, with a rounded-rectangle builder whose corners can be rounded one by one.

#include "draw/Raster.h"

namespace kel {

class Path {
public:
    void moveTo(double x, double y) { path.moveTo(x, y); }
    void lineTo(double x, double y) { path.lineTo(x, y); }
    // Elliptic arc that continues the current figure (see raster::Path::arcTo).
    void arcTo(double cx, double cy, double rx, double ry, double start, double sweep) {
        path.arcTo(cx, cy, rx, ry, start, sweep);
    }
    void close() { path.close(); }
    void addRect(double x, double y, double w, double h) { path.addRect(x, y, w, h); }
    // Radii are clamped to half the side; a corner whose flag is false stays square.
    void addRoundedRect(float x, float y, float w, float h, float rx, float ry, bool tl, bool tr, bool bl,
                        bool br);

    raster::Path path;
};

} // namespace kel
