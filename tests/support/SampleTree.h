#pragma once
// A window-sized widget tree like the wizard's: a framed group holding 48 text tiles in a grid, an animated
// meter that repaints itself from its tick, and a badge drawn later over the meter. Shared by the
// static-layer oracle and the painting benchmark, with the frame they paint it into.

#include "draw/Font.h"
#include "tests/support/PixelFrame.h"
#include "ui/Group.h"
#include "ui/Root.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kel::sample {

// A rounded panel with a caption and a value, like a control chip of the capture page.
class Tile : public Widget {
public:
    Tile(std::string caption, std::string value)
        : Widget(caption), caption(std::move(caption)), value(std::move(value)) {}
    std::string caption;
    std::string value;
    std::uint32_t fill = 0xff2c3a33u;

    void paint(Canvas& canvas, const Theme& theme) override {
        raster::Context& ctx = canvas.current();
        ctx.setFillStyle(raster::Style(fill));
        ctx.fillRoundRect(canvas.originX, canvas.originY, bounds.w, bounds.h, theme.radius, theme.radius);
        ctx.setStrokeWidth(1);
        ctx.setStrokeStyle(raster::Style(theme.line));
        ctx.strokeRoundRect(canvas.originX + 0.5, canvas.originY + 0.5, bounds.w - 1, bounds.h - 1,
                            theme.radius, theme.radius);
        theme.font->drawText(canvas, caption, 10, 22, 13, theme.textDim);
        theme.boldFont->drawText(canvas, value, 10, 48, 17, theme.text);
    }
    AccessInfo access() const override {
        AccessInfo i;
        i.role = AccessRole::StaticText;
        i.name = Text(caption);
        i.value = Text(value);
        return i;
    }
};

// A progress bar whose stripe runs while it ticks; its glow reaches 40 units beyond its right edge. It can
// slide sideways by itself, repainting where it was and where it goes.
class Meter : public Widget {
public:
    static constexpr float kGlow = 40;
    Meter() : Widget("meter") {}
    double phase = 0;
    bool running = true;
    Point slide; // units per tick

    void tick(double dtMs) override {
        if (slide.x != 0 || slide.y != 0) {
            repaint(Rect{0, 0, bounds.w + kGlow, bounds.h});
            setBounds(Rect{bounds.x + slide.x, bounds.y + slide.y, bounds.w, bounds.h});
        }
        if (!running)
            return;
        phase = std::fmod(phase + dtMs * 0.0007, 1.0);
        repaint(Rect{0, 0, bounds.w + kGlow, bounds.h});
    }
    void paint(Canvas& canvas, const Theme& theme) override {
        raster::Context& ctx = canvas.current();
        ctx.setFillStyle(raster::Style(0xff0c1210u));
        ctx.fillRoundRect(canvas.originX, canvas.originY, bounds.w, bounds.h, 6, 6);
        const float w = float(phase) * (bounds.w - 4);
        ctx.setFillStyle(raster::Style(theme.accent));
        ctx.fillRoundRect(canvas.originX + 2, canvas.originY + 2, w, bounds.h - 4, 4, 4);
        theme.font->drawText(canvas, std::to_string(int(phase * 100)) + " %", bounds.w - 44, 17, 13,
                             theme.text);
    }
    AccessInfo access() const override {
        AccessInfo i;
        i.role = AccessRole::ProgressBar;
        i.hasRange = true;
        i.rangeMax = 1;
        i.rangeValue = float(phase);
        return i;
    }
};

struct Tree {
    std::unique_ptr<Root> root;
    Group* group = nullptr;
    std::vector<Tile*> tiles;
    Meter* meter = nullptr;
    Tile* badge = nullptr;
};

inline std::unique_ptr<Theme> houseTheme() {
    auto theme = std::make_unique<Theme>();
    theme->font = houseFont::regular();
    theme->boldFont = houseFont::bold();
    return theme;
}

// 900 x 660 base units at ui scale 1, as the program builds its Root.
inline Tree build() {
    Tree t;
    auto group = std::make_unique<Group>("controls");
    group->title = Text("Controls");
    t.group = group.get();
    for (int i = 0; i < 48; ++i) {
        auto tile =
            std::make_unique<Tile>("Control " + std::to_string(i + 1), "CC " + std::to_string(20 + i));
        tile->bounds = Rect{12.0f + float(i % 6) * 146, 34.0f + float(i / 6) * 72, 140, 66};
        t.tiles.push_back(&group->addChild(std::move(tile)));
    }
    auto meter = std::make_unique<Meter>();
    meter->bounds = Rect{40, 620, 380, 26};
    t.meter = &group->addChild(std::move(meter));
    auto badge = std::make_unique<Tile>("new", "3");
    badge->bounds = Rect{410, 600, 90, 56};
    t.badge = &group->addChild(std::move(badge));
    t.root = std::make_unique<Root>(std::move(group), Size{900, 660}, houseTheme(), 1.0f, 1.0f);
    return t;
}

// A frame of the base size times `scale`, its context mapping base units to pixels.
inline test::PixelFrame frameAt(float scale) {
    return test::PixelFrame(int(std::lround(900 * scale)), int(std::lround(660 * scale)), scale);
}

// Paints the root's damage into the frame, each time with a fresh canvas as a window's repaint does.
inline void paint(test::PixelFrame& frame, Root& root) {
    Canvas canvas(&frame.ctx, frame.scale);
    root.paint(canvas);
}

} // namespace kel::sample
