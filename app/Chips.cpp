/*
 * Lays the chips out row by row in a grid sized from the widget's bounds, and draws them.
 * refreshCapture fills chips, highlight and overflowText, and reads shownCount to work out the
 * overflow number. columns, rows and shownCount depend only on the bounds and the chip count, so
 * paint and that caller agree on which cards are visible.
 */
#include "app/Chips.h"

#include "app/Tone.h"
#include "draw/Font.h"

#include <algorithm>
#include <cmath>

namespace kelspende::ui {

namespace {

// More cells than any screen holds; keeps the grid arithmetic in range for absurd sizes.
constexpr float kMaxCells = 1 << 20;

// The last card needs only its 104 units, not the full 112-unit cell, hence the 8 added. A width
// of 216 gives 224 / 112 = 2 columns; a width of 215 gives only 1. A result below 1, or NaN, still
// yields one cell.
std::size_t cellsAlong(float length, float cell) {
    const float n = std::trunc((length + 8) / cell);
    if (!(n >= 1))
        return 1;
    return static_cast<std::size_t>(std::min(n, kMaxCells));
}

} // namespace

Chips::Chips() = default;
Chips::~Chips() = default;

std::size_t Chips::columns() const {
    return cellsAlong(bounds.w, kCellWidth);
}

std::size_t Chips::rows() const {
    return cellsAlong(bounds.h, kCellHeight);
}

std::size_t Chips::shownCount() const {
    const std::size_t cells = columns() * rows();
    // A 3 x 2 grid with 9 chips draws 5 cards and leaves the sixth cell for the overflow text;
    // with 6 chips all 6 fit.
    const std::size_t room = chips.size() > cells ? cells - 1 : cells;
    return std::min(room, chips.size());
}

void Chips::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float ox = canvas.originX, oy = canvas.originY;
    const std::size_t cols = columns(), cells = cols * rows();
    kel::Font* bold = theme.boldFont != nullptr ? theme.boldFont : theme.font;
    kel::raster::Context& ctx = canvas.current();
    const std::size_t shown = shownCount();
    for (std::size_t i = 0; i < shown; ++i) {
        // Cards fill the grid row by row: index 5 in 3 columns lands in column 2, row 1.
        const float cx = static_cast<float>(i % cols) * kCellWidth;
        const float cy = static_cast<float>(i / cols) * kCellHeight;
        const bool lit = highlight >= 0 && static_cast<std::size_t>(highlight) == i;
        ctx.setFillStyle(kel::raster::Style(lit ? theme.accent : theme.panel));
        ctx.fillRoundRect(ox + cx, oy + cy, kCardWidth, kCardHeight, theme.radius, theme.radius);
        ctx.setFillStyle(kel::raster::Style(lit ? theme.ground : kBrightGreen));
        // An 88-unit strip inset 8 near the foot of the 46-unit card; the texts are centred at x
        // 52, half the card's width.
        ctx.fillRect(ox + cx + 8, oy + cy + 42, 88, 2);
        if (bold != nullptr)
            bold->drawTextCentered(canvas, chips[i].title, cx + 52, cy + 21, 14,
                                   lit ? theme.ground : theme.text);
        if (theme.font != nullptr)
            theme.font->drawTextCentered(canvas, chips[i].detail, cx + 52, cy + 38, 13,
                                         lit ? theme.ground : theme.textDim);
    }
    // The overflow text goes into the last cell, which shownCount left empty.
    if (chips.size() > cells && bold != nullptr) {
        const std::size_t last = cells - 1;
        bold->drawTextCentered(canvas, overflowText, static_cast<float>(last % cols) * kCellWidth + 52,
                               static_cast<float>(last / cols) * kCellHeight + 28, 14, theme.textDim);
    }
}

kel::AccessInfo Chips::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::List;
    info.name = "Controls found";
    // The value counts every chip, the hidden ones included.
    info.value = std::to_string(chips.size());
    return info;
}

} // namespace kelspende::ui
