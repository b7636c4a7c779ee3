// Root tick: the per-turn entry point for everything time-based (parameter changes from other threads,
// queued repaints and widget ticks, the tooltip and drop-highlight fades, the tooltip's hover delay), and the
// tooltip's hover logic.

#include "ui/Root.h"

#include "draw/Motion.h"
#include "ui/Param.h"
#include "ui/RectMath.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {

constexpr double kTooltipFadeInMs = 120, kTooltipFadeOutMs = 80, kDropFadeMs = 120;
constexpr float kDropMargin = 4;
constexpr float kTooltipMargin = 4; // the box's text is measured at scale 1 here; painting may round wider

// Moves `current` toward `target` by `step`, never past it; a rounding crumb left over counts as arrived, so
// that a finished fade stops repainting.
float approach(float current, float target, double step) {
    const double moved = current < target ? std::min(double(target), double(current) + step)
                                          : std::max(double(target), double(current) - step);
    return std::fabs(moved - double(target)) < 1e-6 ? target : float(moved);
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The text, completed by the widget's description when the text is the widget's own name.
std::string completedTooltip(const Widget& w, std::string text) {
    const std::string& n = w.name;
    if (n.empty() || !(text == n || text.rfind(n + ": ", 0) == 0))
        return text;
    const std::string description = w.accessInfo().description.str();
    if (!description.empty() && text.find(description) == std::string::npos)
        text += " \u2013 " + description;
    return text;
}

} // namespace

void Root::tick(double nowMs) {
    // A time that is not a number would stall the flush clock for good.
    if (!std::isfinite(nowMs))
        return;
    EntryScope scope(*this);
    ParamList::dispatchAllPendingUi();
    longPressWhenDue(nowMs);
    const double last = lastTick_;
    runWidgetTicks(nowMs);
    // A clock that went back fades nothing this turn.
    const double dt = last < 0 ? 0 : std::max(0.0, nowMs - last);
    const bool reduced = surface::Motion::reduced();
    fadeTooltip(dt, reduced);
    fadeDropHighlight(dt, reduced);
    showTooltipWhenDue(this->nowMs());
}

void Root::fadeTooltip(double dtMs, bool reduced) {
    const float target = tooltipVisible_ ? 1.0f : 0.0f;
    if (tooltipAlpha_ == target)
        return;
    if (reduced)
        tooltipAlpha_ = target;
    else
        tooltipAlpha_ =
            approach(tooltipAlpha_, target, dtMs / (target > 0 ? kTooltipFadeInMs : kTooltipFadeOutMs));
    invalidateAll();
}

void Root::fadeDropHighlight(double dtMs, bool reduced) {
    if (dropTarget_ != nullptr)
        moveDropRect(globalBounds(*dropTarget_));
    const float target = dropTarget_ != nullptr ? 1.0f : 0.0f;
    if (dropHighlight_ == target)
        return;
    dropHighlight_ = reduced ? target : approach(dropHighlight_, target, dtMs / kDropFadeMs);
    markDirty(detail::grown(dropRect_, kDropMargin), nullptr);
}

void Root::moveDropRect(const Rect& r) {
    if (sameRect(r, dropRect_))
        return;
    // Where the highlight was must lose it.
    if (dropHighlight_ > 0)
        markDirty(detail::grown(dropRect_, kDropMargin), nullptr);
    dropRect_ = r;
    markDirty(detail::grown(r, kDropMargin), nullptr);
}

void Root::showTooltipWhenDue(double now) {
    if (popup_ || tooltipWidget_ == nullptr || !isShowing(*tooltipWidget_)) {
        hideTooltipIfVisible();
        return;
    }
    if (tooltipVisible_ || now - hoverSince_ < tooltipDelayMs)
        return;
    Widget* w = tooltipWidget_;
    std::string text = w->tooltip();
    // The widget's own code ran: it may have left the tree.
    if (text.empty() || tooltipWidget_ != w)
        return;
    tooltipText_ = completedTooltip(*w, std::move(text));
    tooltipVisible_ = true;
    setAllDirty(baseSize_);
}

void Root::updateTooltipHover(Widget* w, Point p) {
    const bool shown = tooltipVisible_ || tooltipAlpha_ > 0;
    const Rect before = shown ? tooltipBox(1) : Rect{0, 0, 0, 0};
    tooltipPos_ = p;
    if (shown) { // the box follows the pointer: repaint where it was and where it goes
        const Rect after = tooltipBox(1);
        if (!sameRect(before, after)) {
            markDirty(detail::grown(before, kTooltipMargin), nullptr);
            markDirty(detail::grown(after, kTooltipMargin), nullptr);
        }
    }
    // A finger has no hover: what it dragged over must not show a tooltip once it lifts. The long press
    // arms its own tooltip after its pointer actions.
    if (pointerFromTouch_) {
        tooltipWidget_ = nullptr;
        hideTooltipIfVisible();
        return;
    }
    if (w == tooltipDismissed_)
        return;
    tooltipDismissed_ = nullptr;
    if (w == tooltipWidget_)
        return; // the hover timer keeps running
    tooltipWidget_ = w;
    hoverSince_ = nowMs();
    hideTooltipIfVisible();
}

void Root::hideTooltipIfVisible() {
    if (!tooltipVisible_)
        return;
    tooltipVisible_ = false;
    invalidateAll();
}

void Root::dismissTooltip() {
    if (tooltipWidget_ != nullptr)
        tooltipDismissed_ = tooltipWidget_;
    tooltipWidget_ = nullptr;
    hideTooltipIfVisible();
}

} // namespace kel
