/*
 * Holds a bounded integer that the end buttons and the arrow keys move one step at a time, and
 * reports each real change through onChange. Both input paths end in stepBy, which clamps,
 * notifies and repaints.
 */
#include "app/Stepper.h"

#include "app/Tone.h"
#include "draw/Font.h"

#include <algorithm>
#include <string>

namespace kelspende::ui {

namespace {
constexpr float kValueSize = 15;
constexpr std::int32_t kPrimaryButton = 0;
} // namespace

Stepper::Stepper() {
    // Focusable, so the arrow keys handled in onKey can reach it.
    focusable = true;
}

Stepper::~Stepper() = default;

void Stepper::stepBy(int direction) {
    // In 64 bits: a value at the edge of the int range must not overflow on its way to the limit.
    const std::int64_t wanted = static_cast<std::int64_t>(value) + direction;
    // Example: value 64 with maxValue 64 and a step of +1 gives 65, clamped back to 64. The value
    // is unchanged, so onChange is not called. A value left outside the limits is pulled to the
    // nearest limit by the next step.
    const std::int64_t limited = std::max<std::int64_t>(minValue, std::min<std::int64_t>(wanted, maxValue));
    const auto next = static_cast<std::int32_t>(limited);
    if (next != value) {
        value = next;
        if (onChange)
            onChange(next);
    }
    repaint({0, 0, bounds.w, bounds.h});
}

void Stepper::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h;
    const float ox = canvas.originX, oy = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(kRaisedGreenGrey));
    // The two end buttons are squares of side h. The minus bar is drawn on both, and a vertical
    // bar turns the right one into a plus.
    ctx.fillRoundRect(ox, oy, h, h, theme.radius, theme.radius);
    ctx.fillRoundRect(ox + w - h, oy, h, h, theme.radius, theme.radius);
    ctx.setFillStyle(kel::raster::Style(theme.text));
    ctx.fillRect(ox + 0.3f * h, oy + 0.5f * h - 1, 0.4f * h, 2);
    ctx.fillRect(ox + w - h + 0.3f * h, oy + 0.5f * h - 1, 0.4f * h, 2);
    ctx.fillRect(ox + w - 0.5f * h - 1, oy + 0.3f * h, 2, 0.4f * h);
    ctx.setFillStyle(kel::raster::Style(kDarkWell));
    // The value well fills the space between the buttons, 4 units from each.
    ctx.fillRoundRect(ox + h + 4, oy, w - 2 * h - 8, h, theme.radius, theme.radius);
    kel::Font* font = theme.boldFont != nullptr ? theme.boldFont : theme.font;
    if (font != nullptr)
        font->drawTextCentered(canvas, std::to_string(value), 0.5f * w, 0.5f * h + 5, kValueSize, theme.text);
}

bool Stepper::onPointer(const kel::PointerEvent& e) {
    // The second press of a quick pair arrives as a double press; it is a click like any other.
    if (e.action != kel::PointerAction::Press && e.action != kel::PointerAction::DoublePress)
        return false;
    if (e.button != kPrimaryButton)
        return false;
    const float h = bounds.h;
    // A press on the well in between changes nothing but is still taken.
    if (e.x < h)
        stepBy(-1);
    else if (e.x > bounds.w - h)
        stepBy(+1);
    return true;
}

bool Stepper::onKey(const kel::KeyEvent& e) {
    switch (e.key) {
    case kel::Key::Left:
    case kel::Key::Down:
        stepBy(-1);
        return true;
    case kel::Key::Right:
    case kel::Key::Up:
        stepBy(+1);
        return true;
    default:
        return false;
    }
}

kel::AccessInfo Stepper::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::SpinButton;
    info.name = "Expected controls";
    info.value = std::to_string(value);
    return info;
}

} // namespace kelspende::ui
