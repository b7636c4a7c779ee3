/*
 * A check box whose state changes only through toggle: a primary press, or a non-repeated Enter or
 * Space, flips on, reports the new value to onChange and repaints. paint draws a 22-unit box with
 * a two-stroke tick while on. access reports the label with on or off.
 */
#include "app/Check.h"

#include "app/Tone.h"
#include "draw/Font.h"

namespace kelspende::ui {

namespace {
constexpr float kLabelSize = 14;
constexpr std::int32_t kPrimaryButton = 0;
} // namespace

Check::Check(std::string label, bool on, std::function<void(bool)> onChange)
    : label(std::move(label)), on(on), onChange(std::move(onChange)) {
    // Without focus the box would get no key events, so Enter and Space could not toggle it.
    focusable = true;
}

Check::~Check() = default;

void Check::toggle() {
    // The callback sees the new state, and the repaint follows it.
    on = !on;
    if (onChange)
        onChange(on);
    repaint({0, 0, bounds.w, bounds.h});
}

void Check::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float ox = canvas.originX, oy = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(theme.panel));
    // The outer box starts 4 units down; the dark well sits 1 unit inside it, and the tick is
    // drawn inside the well.
    ctx.fillRoundRect(ox, oy + 4, 22, 22, 4, 4);
    ctx.setFillStyle(kel::raster::Style(kDarkWell));
    ctx.fillRoundRect(ox + 1, oy + 5, 20, 20, 3, 3);
    if (on) {
        ctx.setStrokeWidth(3);
        ctx.setStrokeCaps(kel::raster::StrokeCap::Round);
        ctx.setStrokeStyle(kel::raster::Style(kBrightGreen));
        ctx.strokeLine(ox + 5, oy + 16, ox + 10, oy + 21);
        ctx.strokeLine(ox + 10, oy + 21, ox + 18, oy + 9);
    }
    if (theme.font != nullptr)
        theme.font->drawText(canvas, label, 34, 21, kLabelSize, theme.text);
}

bool Check::onPointer(const kel::PointerEvent& e) {
    // Releases, moves and other buttons are left unhandled for other handlers.
    if (e.action != kel::PointerAction::Press || e.button != kPrimaryButton)
        return false;
    toggle();
    return true;
}

bool Check::onKey(const kel::KeyEvent& e) {
    if (e.key != kel::Key::Enter && e.key != kel::Key::Space)
        return false;
    // A held key toggles once: repeats would flicker the box and leave it in a state nobody chose.
    if (!e.repeat)
        toggle();
    // Repeats are still consumed, so they do not reach any other handler.
    return true;
}

kel::AccessInfo Check::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::Toggle;
    info.name = label;
    info.value = on ? "on" : "off";
    return info;
}

} // namespace kelspende::ui
