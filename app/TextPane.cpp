/*
 * Shows a read-only text in a dark well, wrapped to the pane width and scrolled by the mouse
 * wheel. Wrapping is redone on each paint, which also stores the line count that maxScroll and the
 * wheel clamp rely on. The scroll limit therefore follows the last painted text and width.
 */
#include "app/TextPane.h"

#include "app/Tone.h"
#include "draw/Font.h"

#include <algorithm>

namespace kelspende::ui {

namespace {
constexpr float kTextSize = 13, kTextLeft = 14, kFirstBaseline = 24, kMargin = 14, kWheelStep = 57;
} // namespace

TextPane::TextPane() = default;
TextPane::~TextPane() = default;

std::vector<std::string> TextPane::lines(const kel::Theme& theme, float scale) const {
    std::vector<std::string> result;
    const float max = bounds.w - 28;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            result.push_back(std::move(line));
            line.clear();
            continue;
        }
        line += c;
        // Once the line grows wider than the pane minus both 14-unit margins, it is broken at its
        // last blank. Without a font nothing wraps.
        if (theme.font == nullptr || !(theme.font->width(line, kTextSize, scale) > max))
            continue;
        const std::size_t blank = line.rfind(' ');
        // A line with no blank past its first character, such as one long word, stays unbroken and
        // overflows.
        if (blank == std::string::npos || blank == 0)
            continue;
        result.push_back(line.substr(0, blank));
        line.erase(0, blank + 1);
    }
    // A text ending in a newline adds no empty last line.
    if (!line.empty())
        result.push_back(std::move(line));
    lineCount = result.size();
    return result;
}

float TextPane::maxScroll() const {
    return std::max(0.0f, static_cast<float>(lineCount) * kLineHeight + kMargin - bounds.h);
}

void TextPane::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(kDarkWell));
    ctx.fillRoundRect(canvas.originX, canvas.originY, w, h, theme.radius, theme.radius);
    const std::vector<std::string> wrapped = lines(theme, canvas.scale);
    if (theme.font == nullptr)
        return;
    canvas.clipRect(6, 6, w - 12, h - 12);
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        const float y = kFirstBaseline + kLineHeight * static_cast<float>(i) - scroll;
        // Skips lines whose baseline is above the top or more than one line below the bottom.
        if (y < 0 || y > h + kLineHeight)
            continue;
        theme.font->drawText(canvas, wrapped[i], kTextLeft, y, kTextSize, kBrightGreen);
    }
    canvas.unclip();
    if (scroll > 0.5f)
        theme.font->drawTextRight(canvas, "^", w - 10, 18, kTextSize, theme.textDim);
    if (scroll < maxScroll() - 0.5f)
        theme.font->drawTextRight(canvas, "v", w - 10, h - 8, kTextSize, theme.textDim);
}

bool TextPane::onPointer(const kel::PointerEvent& e) {
    if (e.action != kel::PointerAction::Wheel)
        return false;
    scroll -= kWheelStep * e.delta;
    // Example: at scroll 0, a wheel delta of +1 gives -57, which snaps to 0. A delta of -1 gives
    // 57, which is kept only if maxScroll allows it.
    scroll = scroll > 0 ? std::min(scroll, maxScroll()) : 0;
    repaint({0, 0, bounds.w, bounds.h});
    return true;
}

kel::AccessInfo TextPane::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::TextField;
    info.name = "Result";
    info.value = text;
    return info;
}

} // namespace kelspende::ui
