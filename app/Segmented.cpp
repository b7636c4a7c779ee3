/*
 * Draws equal-width cells with the chosen one raised and underlined. A primary press picks a cell
 * by its x position, and Left or Right moves to a neighbour. Both go through select, which calls
 * onChange only on a real change but repaints every time. access reports the chosen label when
 * selected is within options.
 */
#include "app/Segmented.h"

#include "app/Tone.h"
#include "draw/Font.h"

#include <algorithm>
#include <cmath>

namespace kelspende::ui {

namespace {
constexpr float kLabelSize = 14;
constexpr std::int32_t kPrimaryButton = 0;
} // namespace

Segmented::Segmented() {
    // Focusable, so the arrow keys reach onKey.
    focusable = true;
}

Segmented::~Segmented() = default;

void Segmented::select(std::int32_t index) {
    if (index != selected) {
        selected = index;
        if (onChange)
            onChange(index);
    }
    repaint({0, 0, bounds.w, bounds.h});
}

void Segmented::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    if (options.empty())
        return;
    const float w = bounds.w, h = bounds.h;
    const float ox = canvas.originX, oy = canvas.originY;
    // Each option gets an equal share of the width: 300 wide with 2 options gives 150 per cell.
    const float c = w / static_cast<float>(options.size());
    kel::raster::Context& ctx = canvas.current();
    for (std::size_t k = 0; k < options.size(); ++k) {
        const bool chosen = static_cast<std::int64_t>(k) == selected;
        const float x = static_cast<float>(k) * c;
        ctx.setFillStyle(kel::raster::Style(chosen ? kRaisedGreenGrey : theme.panel));
        // A one-pixel inset on each side leaves a visible gap between neighbouring cells.
        ctx.fillRoundRect(ox + x + 1, oy, c - 2, h, theme.radius, theme.radius);
        if (chosen) {
            ctx.setFillStyle(kel::raster::Style(kBrightGreen));
            ctx.fillRect(ox + x + 8, oy + h - 3, c - 16, 2);
        }
        if (theme.font != nullptr)
            theme.font->drawTextCentered(canvas, options[k], x + 0.5f * c, 0.5f * h + 5, kLabelSize,
                                         chosen ? theme.text : theme.textDim);
    }
}

bool Segmented::onPointer(const kel::PointerEvent& e) {
    if (e.action != kel::PointerAction::Press || e.button != kPrimaryButton || options.empty())
        return false;
    const float n = static_cast<float>(options.size());
    // With w = 300 and 2 options, a press at x = 160 gives 160 / 150 = 1.07, truncated to cell 1;
    // x = 400 gives 2, clamped below to 1.
    const float at = std::trunc(e.x / (bounds.w / n));
    // Compared as a float first: a press far outside, or a NaN, must not reach an int conversion.
    const float cell = at >= 0 ? std::min(at, n - 1) : 0;
    select(static_cast<std::int32_t>(cell));
    return true;
}

bool Segmented::onKey(const kel::KeyEvent& e) {
    if (e.key != kel::Key::Left && e.key != kel::Key::Right)
        return false;
    // With no options last is -1; the max with 0 below then makes the result select(0).
    const auto last = static_cast<std::int64_t>(options.size()) - 1;
    // Computed in 64 bits, so selected + 1 cannot overflow at the int32 limit.
    const std::int64_t wanted = static_cast<std::int64_t>(selected) + (e.key == kel::Key::Right ? 1 : -1);
    // At the edge, for example selected 1 of 2 with Right, wanted 2 clamps to 1: nothing changes
    // and onChange is not called, yet the key still counts as handled.
    select(static_cast<std::int32_t>(wanted < 0 ? 0 : std::min(wanted, std::max<std::int64_t>(last, 0))));
    return true;
}

kel::AccessInfo Segmented::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::RadioGroup;
    info.name = "Choice";
    // selected can be set directly from outside, so it is checked before indexing.
    if (selected >= 0 && static_cast<std::size_t>(selected) < options.size())
        info.value = options[static_cast<std::size_t>(selected)];
    return info;
}

} // namespace kelspende::ui
