#pragma once
// Floating-point geometry in logical units, shared by drawing, widgets and the application.

namespace kel {

struct Point {
    float x = 0, y = 0;
};

struct Size {
    float w = 0, h = 0;
};

// Top-left corner, width and height. A rectangle whose width or height is 0 or less is empty.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    // The overlap of both rectangles; {0, 0, 0, 0} when they do not overlap (touching edges do not).
    Rect intersection(const Rect& other) const;
};

} // namespace kel
