/*
 * Draws one line of text, either aligned left, centred or right, or, for a left-aligned marquee
 * label, scrolled through the Marquee when the text is wider than the label. With reduced motion
 * such a text is cut with an ellipsis instead. tick moves the scroll and asks for a repaint only
 * when the text has moved a whole unit. A held press pauses it. paint records whether it cut the
 * text, and tooltip uses that record to offer the whole text.
 */
#include "ui/Label.h"

#include "draw/Font.h"
#include "draw/Motion.h"
#include "ui/Root.h"

namespace kel {

Label::Label(const Text& text, Align align, float size)
    : Widget(text.str()), text(text), align(align), size(size) {}

Label::~Label() = default;

std::string Label::shown() const {
    return textProvider ? textProvider() : text.str();
}

bool Label::scrolls() const {
    return marquee && scroller.overflowing() && !anim::motionReduced();
}

bool Label::paused() const {
    if (held)
        return true;
    const Root* root = findRoot();
    if (root == nullptr)
        return false;
    // The scroll pauses in an inactive window and while the hovered widget is this label or lies
    // within it. A label with no root keeps scrolling.
    return !root->windowActive() || (root->hoverWidget() != nullptr && isWithin(root->hoverWidget(), this));
}

void Label::tick(double dtMs) {
    Widget::tick(dtMs);
    if (!marquee || !scroller.overflowing() || paused())
        return;
    // The negated comparison also stops a NaN step, as well as zero and negative ones.
    if (!(dtMs > 0) || anim::motionReduced())
        return;
    if (scroller.advance(dtMs))
        repaint({0, 0, bounds.w, bounds.h});
}

void Label::paint(Canvas& canvas, const Theme& theme) {
    const std::string s = shown();
    Font* font = bold && theme.boldFont != nullptr ? theme.boldFont : theme.font;
    // This is reset on every paint, so the tooltip always reflects the latest drawing.
    ellipsised = false;
    if (font == nullptr)
        return;
    // The baseline is the middle of the label plus a third of the size. For example, a height of
    // 20 and a size of 12 give 10 + 3.96 = 13.96.
    const float w = bounds.w, h = bounds.h, baseline = 0.5f * h + 0.33f * size;
    if (!marquee || align != Align::Left) {
        switch (align) {
        case Align::Left:
            font->drawText(canvas, s, 0, baseline, size, theme.text);
            break;
        case Align::Center:
            font->drawTextCentered(canvas, s, 0.5f * w, baseline, size, theme.text);
            break;
        case Align::Right:
            font->drawTextRight(canvas, s, w, baseline, size, theme.text);
            break;
        }
        return;
    }
    // setContent resets the scroll only when the text or either width changes, so repainting the
    // same text keeps its offset and wait.
    scroller.setContent(s, font->width(s, size, canvas.scale), w);
    if (!scroller.overflowing()) {
        font->drawText(canvas, s, 0, baseline, size, theme.text);
        return;
    }
    if (anim::motionReduced()) {
        ellipsised = true;
        const float scale = canvas.scale;
        const std::string cut =
            Marquee::ellipsise(s, w, [&](const std::string& t) { return font->width(t, size, scale); });
        font->drawText(canvas, cut, 0, baseline, size, theme.text);
        return;
    }
    scroller.paint(canvas, *font, s, 0, baseline, w, 0, h, size, theme.text,
                   fadeColour != 0 ? fadeColour : theme.panel);
}

bool Label::onPointer(const PointerEvent& e) {
    if (!scrolls())
        return false;
    switch (e.action) {
    case PointerAction::Press:
    case PointerAction::DoublePress:
        held = true;
        return true;
    case PointerAction::Release:
        held = false;
        return true;
    default:
        return false;
    }
}

AccessInfo Label::access() const {
    const std::string s = shown();
    AccessInfo info;
    info.role = AccessRole::StaticText;
    info.name = s;
    info.value = s;
    return info;
}

std::string Label::tooltip() const {
    return ellipsised ? shown() : std::string();
}

} // namespace kel
