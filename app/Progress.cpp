/*
 * Draws a rounded track and, while active() holds, either a green fill for a value() of 0 or more,
 * or an accent block placed by phase. tick advances phase and repaints only while active.
 */
#include "app/Progress.h"

#include "app/Tone.h"

#include <algorithm>
#include <cmath>

namespace kelspende::ui {

Progress::Progress() = default;
Progress::~Progress() = default;

float Progress::fillWidth(double v, float w, float h) {
    // For v = 0.5 on a 202 by 10 bar: 0.5 * 200 = 100, which beats the minimum of 8. At v = 0 the
    // fill is the 8-wide dot, and values above 1 are clamped to a full track.
    return std::max(static_cast<float>(std::min(v, 1.0)) * (w - 2), h - 2);
}

void Progress::tick(double dtMs) {
    double next = phase + dtMs * kSweepPerMs;
    // Keeps the fractional part: phase 0.9 plus 500 ms * 0.0006 = 1.2 becomes 0.2.
    next -= std::floor(next);
    // Rounding to float can reach 1, and a NaN or infinite step gives NaN: the sweep starts over then.
    const float p = static_cast<float>(next);
    phase = p >= 0.0f && p < 1.0f ? p : 0.0f;
    if (isActive())
        repaint({0, 0, bounds.w, bounds.h});
}

void Progress::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h, r = h / 2;
    const float x0 = canvas.originX, y0 = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(kDarkWell));
    ctx.fillRoundRect(x0, y0, w, h, r, r);
    if (!isActive())
        return;
    const double v = value ? value() : -1.0;
    if (v >= 0) {
        ctx.setFillStyle(kel::raster::Style(kBrightGreen));
        ctx.fillRoundRect(x0 + 1, y0 + 1, fillWidth(v, w, h), h - 2, r - 1, r - 1);
        return;
    }
    const float block = w / 4;
    ctx.setFillStyle(kel::raster::Style(theme.accent));
    // The block runs from the left edge at phase 0 to the right end (x0 + w - block) as phase
    // nears 1.
    ctx.fillRoundRect(x0 + (w - block) * phase, y0 + 1, block, h - 2, r - 1, r - 1);
}

kel::AccessInfo Progress::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::ProgressBar;
    info.name = "Progress";
    return info;
}

} // namespace kelspende::ui
