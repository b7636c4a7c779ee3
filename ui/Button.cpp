#include "ui/Button.h"

#include "draw/Font.h"

namespace kel {

namespace {
constexpr float kLabelSize = 14;
constexpr int kPrimary = 0;
} // namespace

Button::Button(Text label, std::function<void()> onClick)
    : Widget(label.str()), label(std::move(label)), onClick(std::move(onClick)) {
    focusable = true;
}

Button::~Button() = default;

void Button::fire() const {
    if (onClick)
        onClick();
}

void Button::paint(Canvas& canvas, const Theme& theme) {
    const float w = bounds.w, h = bounds.h;
    raster::Context& ctx = canvas.current();
    const std::uint32_t face = !enabled ? theme.line : pressed ? theme.accent : theme.panel;
    ctx.setFillStyle(raster::Style(face));
    ctx.fillRoundRect(canvas.originX, canvas.originY, w, h, theme.radius, theme.radius);
    if (theme.font != nullptr)
        theme.font->drawTextCentered(canvas, label.str(), 0.5f * w, 0.5f * h + 5, kLabelSize,
                                     pressed ? theme.ground : theme.text);
}

bool Button::onPointer(const PointerEvent& e) {
    // A button hidden or disabled while it was held must not fire on the release that follows.
    if (!acceptsInput(*this)) {
        pressed = false;
        return false;
    }
    // Only the primary button presses: a secondary click is left to whatever context handling is around.
    if (e.button != kPrimary)
        return false;
    if (e.action == PointerAction::Press) {
        pressed = true;
        repaint({0, 0, bounds.w, bounds.h});
        return true;
    }
    if (e.action == PointerAction::Release) {
        const bool inside = e.x >= 0 && e.x < bounds.w && e.y >= 0 && e.y < bounds.h;
        const bool armed = pressed;
        pressed = false;
        repaint({0, 0, bounds.w, bounds.h});
        // Last: the action may take the button out of its tree.
        if (inside && armed)
            fire();
        return true;
    }
    return false;
}

bool Button::onKey(const KeyEvent& e) {
    if (e.key != Key::Enter && e.key != Key::Space)
        return false;
    if (!acceptsInput(*this))
        return false;
    // One keystroke, one click: a held key must not run through every page or answer the alert it opened.
    // The repeats are still ours, so they reach no other handler.
    if (!e.repeat)
        fire();
    return true;
}

AccessInfo Button::access() const {
    AccessInfo info;
    info.role = AccessRole::Button;
    info.name = label;
    // The click runs from a copy: the description may be used from outside any Root entry point, where the
    // action could destroy the button while it runs.
    info.actions.push_back(guardedAction("press", [this] {
        if (const auto action = onClick)
            action();
    }));
    return info;
}

std::string Button::tooltip() const {
    return label.str();
}

} // namespace kel
