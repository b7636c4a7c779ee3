/*
 * Draws the wizard's action button on top of kel::Button, which does the clicking itself.
 * onPointer only tracks pressedLook around the base's handling and then repaints. paint reads that
 * flag together with enabled to pick the disabled, raised or pressed look. The label member is
 * drawn and is also returned as the accessible name and the tooltip, so a changed label shows on
 * the next repaint.
 */
#include "app/Act.h"

#include "app/Tone.h"
#include "draw/Font.h"

namespace kelspende::ui {

namespace {
constexpr float kLabelSize = 14;
} // namespace

// The base is built first, from the parameter while it still holds the text; only afterwards is
// the parameter moved into the member.
Act::Act(std::string label, std::function<void()> onClick)
    : kel::Button(kel::Text(label), std::move(onClick)), label(std::move(label)) {}

Act::~Act() = default;

void Act::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h;
    const float ox = canvas.originX, oy = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    // Disabled: an outline in theme.line, the ground colour filled 1.5 units inside it, and a grey
    // label; pressedLook is ignored here.
    if (!enabled) {
        ctx.setFillStyle(kel::raster::Style(theme.line));
        ctx.fillRoundRect(ox, oy, w, h, theme.radius, theme.radius);
        ctx.setFillStyle(kel::raster::Style(theme.ground));
        ctx.fillRoundRect(ox + 1.5f, oy + 1.5f, w - 3, h - 3, theme.radius, theme.radius);
        if (theme.font != nullptr)
            theme.font->drawTextCentered(canvas, label, 0.5f * w, 0.5f * h + 5, kLabelSize, kDisabledGrey);
        return;
    }
    ctx.setFillStyle(kel::raster::Style(pressedLook ? theme.accent : kRaisedGreenGrey));
    ctx.fillRoundRect(ox, oy, w, h, theme.radius, theme.radius);
    ctx.setFillStyle(kel::raster::Style(pressedLook ? theme.ground : kBrightGreen));
    // A 2-unit strip, inset 8 at each side and 3 above the bottom edge, in the ground colour while
    // pressed.
    ctx.fillRect(ox + 8, oy + h - 3, w - 16, 2);
    // The bold font is preferred, with the regular one as fallback; with neither, no label is
    // drawn.
    kel::Font* font = theme.boldFont != nullptr ? theme.boldFont : theme.font;
    if (font != nullptr)
        font->drawTextCentered(canvas, label, 0.5f * w, 0.5f * h + 5, kLabelSize,
                               pressedLook ? theme.ground : theme.text);
}

bool Act::onPointer(const kel::PointerEvent& e) {
    const bool live = kel::acceptsInput(*this);
    const bool primary = e.button == 0;
    if (live && primary && e.action == kel::PointerAction::Press)
        pressedLook = true;
    const bool handled = kel::Button::onPointer(e);
    // Any event while the button takes no input clears the look, so a button disabled mid-press is
    // not left drawn pressed.
    if (!live || (primary && e.action == kel::PointerAction::Release))
        pressedLook = false;
    // Repaints after every pointer event, whether the base handled it or not.
    repaint({0, 0, bounds.w, bounds.h});
    return handled;
}

kel::AccessInfo Act::access() const {
    kel::AccessInfo info = kel::Button::access();
    info.name = label;
    return info;
}

std::string Act::tooltip() const {
    return label;
}

} // namespace kelspende::ui
