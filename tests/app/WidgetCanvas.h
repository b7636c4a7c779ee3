#pragma once
// An off-screen frame for painting one wizard widget at a time, with the house fonts in a plain theme, and
// a record of every string the widget draws.

#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/Raster.h"
#include "draw/Theme.h"
#include "tests/support/PixelFrame.h"
#include "ui/Widget.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelspende::test {

class WidgetCanvas {
public:
    WidgetCanvas(float width, float height, float scale = 1.0f)
        : scale(scale), pixels(static_cast<int>(std::lround(width * scale)),
                               static_cast<int>(std::lround(height * scale)), scale) {
        theme.font = kel::houseFont::regular();
        theme.boldFont = kel::houseFont::bold();
        kel::textProbe = [this](const kel::TextProbe& p) { drawn.push_back(p); };
    }
    ~WidgetCanvas() { kel::textProbe = nullptr; }
    WidgetCanvas(const WidgetCanvas&) = delete;
    WidgetCanvas& operator=(const WidgetCanvas&) = delete;

    // Paints w with its bounds' top-left as the origin, as the Root does for a top-level child.
    void paint(kel::Widget& w) {
        kel::Canvas canvas(&pixels.ctx, scale);
        canvas.originX = w.bounds.x;
        canvas.originY = w.bounds.y;
        w.paint(canvas, theme);
    }

    // The pixel at a point in logical units (premultiplied ARGB: opaque colours read as they were given).
    std::uint32_t at(float x, float y) const {
        return pixels.at(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }

    std::vector<std::string> drawnTexts() const {
        std::vector<std::string> texts;
        for (const kel::TextProbe& p : drawn)
            texts.push_back(p.text);
        return texts;
    }

    float scale;
    kel::test::PixelFrame pixels;
    kel::Theme theme;
    std::vector<kel::TextProbe> drawn;
};

} // namespace kelspende::test
