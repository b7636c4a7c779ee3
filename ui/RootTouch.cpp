// Root touch recogniser: fingers become pointer actions (a press at once, drags past the slop, a secondary
// click after a long press, double presses from quick taps), swipes and vertical pans that widgets claim, and
// two-finger pinches. No gesture ever reaches a widget that is hidden or disabled.

#include "ui/Root.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {

// Turns raw touch phases into the pointer actions a mouse would make, plus swipes, vertical pans
// and pinches. touch drops non-finite coordinates and routes each phase. touchBegin sends a press
// or double press for the first finger, and for a second finger cancels that press and starts a
// pinch. touchMove either drives pinchMove, feeds a claimed pan, or, past the slop, lets
// chooseGesture pick a swipe, a pan or a plain drag. touchEnd finishes whichever gesture owns the
// touch once the last finger lifts, and longPressWhenDue, called from the Root's tick, turns a
// still finger into a secondary click. The state shared across calls is fingers_, swipeWidget_,
// panWidget_, pinching_ and gestureSpent_.
constexpr double kLongPressMs = 500, kDoubleTapMs = 350, kTapMs = 400;
constexpr float kDoubleTapReach = 30, kSlop = 8, kShortestSwipe = 48, kTargetReach = 22;
constexpr float kZoomInRatio = 1.25f, kZoomOutRatio = 0.8f;
// A coordinate far off every widget's area: a release sent there ends a pending press without
// landing on any widget.
constexpr float kFarAway = -10000;

float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Ties go horizontal: dx = 10, dy = -10 gives Right.
SwipeDirection directionOf(float dx, float dy) {
    if (std::fabs(dx) >= std::fabs(dy))
        return dx >= 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return dy >= 0 ? SwipeDirection::Down : SwipeDirection::Up;
}

// Distance travelled in direction d, negative when moving the other way. For Left from start.x =
// 100 to x = 40 it is 60, which passes kShortestSwipe (48).
float along(SwipeDirection d, Point start, float x, float y) {
    switch (d) {
    case SwipeDirection::Left:
        return start.x - x;
    case SwipeDirection::Right:
        return x - start.x;
    case SwipeDirection::Up:
        return start.y - y;
    case SwipeDirection::Down:
        return y - start.y;
    }
    return 0;
}

// A widget counts as a touch target when it can take focus or is bound to at least one object.
bool takesTouchFocus(const Widget& w) {
    return w.focusable || !w.bindings.empty();
}

// bestDistance is a squared distance, which is enough for comparing.
struct Nearest {
    Widget* best = nullptr;
    float bestDistance = 0;
};

// Depth first in paint order; hidden and disabled subtrees take no input and are skipped whole.
void searchTargets(Widget& w, float x, float y, float reach, Nearest& n) {
    for (const auto& child : w.children()) {
        Widget& c = *child;
        if (!c.visible || !c.enabled)
            continue;
        // A widget that is not a target is searched through. A target's own children are not
        // searched.
        if (!takesTouchFocus(c)) {
            searchTargets(c, x, y, reach, n);
            continue;
        }
        const Rect g = globalBounds(c);
        const float cx = g.x + g.w / 2, cy = g.y + g.h / 2;
        // A target is in reach when the point lies within max(reach, half its size) of its centre
        // on each axis. A 10-wide widget centred at x = 50 with reach 22 accepts x from 28 to 72.
        if (std::fabs(x - cx) > std::max(reach, g.w / 2) || std::fabs(y - cy) > std::max(reach, g.h / 2))
            continue;
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // The strict < keeps the earlier widget in paint order when two are equally near.
        if (n.best == nullptr || d < n.bestDistance) {
            n.best = &c;
            n.bestDistance = d;
        }
    }
}

} // namespace

// Non-finite coordinates are dropped before any gesture state changes.
void Root::touch(TouchPhase phase, int id, float x, float y, double now) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    EntryScope scope(*this);
    switch (phase) {
    case TouchPhase::Begin:
        touchBegin(id, x, y, now);
        break;
    case TouchPhase::Move:
        touchMove(id, x, y);
        break;
    case TouchPhase::End:
        touchEnd(id, x, y, now, false);
        break;
    case TouchPhase::Cancel:
        touchEnd(id, x, y, now, true);
        break;
    }
}

// Marks the dispatch as coming from a finger only while it runs. updateTooltipHover reads this
// flag to clear hover tooltips.
void Root::touchPointer(PointerAction action, float x, float y, int button) {
    pointerFromTouch_ = true;
    dispatchPointer(action, x, y, button, 0, false, false, false);
    pointerFromTouch_ = false;
}

float Root::fingerDistance() const {
    // View pixels: the same fingers keep their distance when the ui scale changes under them.
    return distance(fingers_[0].view, fingers_[1].view);
}

// A repeated id, or a finger beyond kMaxFingers, is ignored. That finger's later moves and end
// then find nothing.
void Root::touchBegin(int id, float x, float y, double now) {
    const bool known =
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (known || fingers_.size() >= kMaxFingers)
        return;
    const float s = uiScale();
    fingers_.push_back(Finger{id, Point{x, y}, Point{x, y}, now, Point{x * s, y * s}, false, false});
    // The first finger starts a fresh gesture and clears what the previous one claimed.
    if (fingers_.size() == 1) {
        pinching_ = gestureSpent_ = false;
        swipeWidget_ = panWidget_ = nullptr;
        // A double press needs a recorded tap no more than 350 ms earlier and within 30 on each
        // axis. A tap at (100,100) at t = 1000 pairs with a press at (120,90) at t = 1300.
        const bool twice = now - lastTapTime_ <= kDoubleTapMs &&
                           std::fabs(x - lastTapPos_.x) <= kDoubleTapReach &&
                           std::fabs(y - lastTapPos_.y) <= kDoubleTapReach;
        lastTapTime_ = -1e9; // a tap pairs only once
        // A paired press records no tap when it ends, so a third quick tap becomes a plain press
        // again.
        tapPaired_ = twice;
        // touchTarget_ holds the nearest target only for this one dispatch, and holds none while a
        // popup is open.
        touchTarget_ = popup_ ? nullptr : touchHit(x, y);
        touchPointer(twice ? PointerAction::DoublePress : PointerAction::Press, x, y, 0);
        touchTarget_ = nullptr;
        return;
    }
    // A third finger, or a second finger after a finished pinch, changes nothing.
    if (fingers_.size() != 2 || gestureSpent_)
        return;
    // The second finger ends the first finger's press, unless a swipe or a long press already
    // released it.
    if (swipeWidget_ == nullptr && !fingers_[0].longPressed)
        touchPointer(PointerAction::Release, kFarAway, kFarAway, 0);
    if (fingers_.size() != 2) // the cancelled press removed what the fingers drove
        return;
    swipeWidget_ = nullptr;
    pinching_ = true;
    pinchWaiting_ = 0;
    // The floor of 1 keeps the ratio in pinchMove finite when both fingers touch the same spot.
    pinchStartDistance_ = std::max(fingerDistance(), 1.0f);
    pinchStartScale_ = uiScale();
}

void Root::touchMove(int id, float x, float y) {
    const auto f =
        std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& g) { return g.id == id; });
    if (f == fingers_.end())
        return;
    f->current = Point{x, y};
    // Stored in view pixels so that fingerDistance stays comparable across scale changes.
    f->view = Point{x * uiScale(), y * uiScale()};
    if (pinching_ && fingers_.size() >= 2) {
        if (pinchWaiting_ == 0) {
            pinchMove();
            return;
        }
        // Bits 0 and 1 of pinchWaiting_ stand for the first two fingers. Once both have moved
        // after a zoom step, the baseline distance is measured again.
        const auto index = f - fingers_.begin();
        if (index < 2)
            pinchWaiting_ &= ~(1 << index);
        if (pinchWaiting_ == 0)
            pinchStartDistance_ = std::max(fingerDistance(), 1.0f);
        return;
    }
    // Only a lone finger drives pans, swipes and drags, and only while its gesture is not spent.
    if (fingers_.size() != 1 || gestureSpent_)
        return;
    if (panWidget_ != nullptr) {
        if (!acceptsInput(*panWidget_)) { // hidden or disabled since: the pan ends unheard
            panWidget_ = nullptr;
            gestureSpent_ = true;
            return;
        }
        panWidget_->onPan(PanPhase::Move, y - panStartY_);
        return;
    }
    // A long press or a claimed swipe owns the finger until it lifts; only touchEnd acts on it.
    if (f->longPressed || swipeWidget_ != nullptr)
        return;
    // Moves under kSlop (8) from the start are ignored, so a 5-unit jitter still counts as a tap.
    if (!f->moved) {
        if (distance(f->start, Point{x, y}) < kSlop)
            return;
        // With a popup open, no swipe or pan is chosen and the move goes straight to a pointer
        // drag.
        if (!popup_) {
            chooseGesture(id, x, y);
            return;
        }
    }
    f->moved = true;
    touchPointer(PointerAction::Move, x, y, 0);
}

void Root::pinchMove() {
    if (freeLayout_)
        return;
    const float d = std::max(fingerDistance(), 1.0f);
    const float ratio = d / pinchStartDistance_;
    // With a scale range, the view scales smoothly. Fingers 100 apart that move to 150 give ratio
    // 1.5, so a start scale of 1 becomes 1.5, clamped to [lo, maxScale_].
    if (maxScale_ > minScale_) {
        // The lower bound is minScale_, raised to 1/displayScale_ when that is larger, and never
        // above maxScale_.
        const float lo = std::min(std::max(1 / displayScale_, minScale_), maxScale_);
        const float u = std::clamp(ratio * pinchStartScale_, lo, maxScale_);
        // An unchanged pixel size sends no request, so small finger jitter does not resize again.
        const int w = int(std::lroundf(baseSize_.w * u)), h = int(std::lroundf(baseSize_.h * u));
        if (w == pixelWidth_ && h == pixelHeight_)
            return;
        if (requestSize)
            requestSize(w, h);
        else
            setSize(w, h);
        return;
    }
    // Without a range the zoom goes in steps: fingers 100 apart that spread to 130 give ratio 1.3,
    // which is at least 1.25, so the step is +1. A ratio between 0.8 and 1.25 does nothing.
    const int step = ratio >= kZoomInRatio ? 1 : ratio <= kZoomOutRatio ? -1 : 0;
    if (step == 0)
        return;
    // The zoom changes what the next positions mean: once both fingers have moved, the pinch measures afresh.
    pinchWaiting_ = 3;
    pinchStartDistance_ = d;
    if (onZoomStep) {
        // The callback is copied, so it stays alive even if it replaces onZoomStep while running.
        const auto zoom = onZoomStep;
        zoom(step);
    }
}

// Called only from touchMove with an id already found, so f points at a live finger.
void Root::chooseGesture(int id, float x, float y) {
    const auto f =
        std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& g) { return g.id == id; });
    const Point start = f->start;
    const float dx = x - start.x, dy = y - start.y;
    const SwipeDirection direction = directionOf(dx, dy);
    // Candidates come from the widget under the start point, not the current one, walking up
    // through its ancestors.
    Widget* hit = hitTest(start.x, start.y);
    for (Widget* w = hit; w != nullptr; w = w->parent())
        if (acceptsInput(*w) && w->wantsSwipe(direction)) {
            swipeWidget_ = w;
            swipeDirection_ = direction;
            f->moved = true;
            touchPointer(PointerAction::Release, kFarAway, kFarAway, 0);
            return;
        }
    // Only a mostly vertical move can start a pan. The walk stops at a widget that handles touch
    // scrolling itself, so nothing above it takes the pan.
    if (std::fabs(dy) > std::fabs(dx)) {
        Widget* pan = nullptr;
        for (Widget* w = hit; w != nullptr && pan == nullptr; w = w->parent()) {
            if (w->ownsTouchScroll())
                break;
            if (acceptsInput(*w) && w->wantsPan())
                pan = w;
        }
        if (pan != nullptr) {
            f->moved = true;
            panWidget_ = pan;
            panStartY_ = start.y;
            touchPointer(PointerAction::Release, kFarAway, kFarAway, 0);
            // Checked again because the release runs widget code, which may have ended the pan.
            if (panWidget_ != nullptr)
                panWidget_->onPan(PanPhase::Begin, 0);
            if (panWidget_ != nullptr)
                panWidget_->onPan(PanPhase::Move, y - panStartY_);
            return;
        }
    }
    // No widget claimed the move, so it becomes an ordinary pointer drag.
    f->moved = true;
    touchPointer(PointerAction::Move, x, y, 0);
}

void Root::touchEnd(int id, float x, float y, double now, bool cancelled) {
    const auto f =
        std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& g) { return g.id == id; });
    if (f == fingers_.end())
        return;
    // Copied before erasing, because the start point and flags are still needed below.
    const Finger finger = *f;
    fingers_.erase(f);
    if (fingers_.empty() && tooltipVisible_) {
        tooltipWidget_ = nullptr;
        hideTooltipIfVisible();
    }
    // A pinch ends when fewer than two fingers remain. The finger left over does nothing until it
    // lifts, because the gesture is spent.
    if (pinching_ && fingers_.size() <= 1) {
        pinching_ = false;
        gestureSpent_ = true;
    }
    if (!fingers_.empty())
        return;
    // Read before the reset, so the next touch starts unspent.
    const bool spent = gestureSpent_;
    gestureSpent_ = false;
    if (Widget* pan = panWidget_) {
        panWidget_ = nullptr;
        if (acceptsInput(*pan))
            pan->onPan(PanPhase::End, y - panStartY_);
    } else if (Widget* swipe = swipeWidget_) {
        swipeWidget_ = nullptr;
        if (!cancelled && along(swipeDirection_, finger.start, x, y) >= kShortestSwipe &&
            acceptsInput(*swipe))
            swipe->onSwipe(swipeDirection_);
    } else if (!spent && !finger.longPressed) {
        // A cancelled touch releases far away, so it never completes a click.
        touchPointer(PointerAction::Release, cancelled ? kFarAway : x, cancelled ? kFarAway : y, 0);
        // Only a quick, unmoved, unpaired tap (400 ms at most) is recorded for pairing with the
        // next press.
        if (!cancelled && !finger.moved && !tapPaired_ && now - finger.downTime <= kTapMs) {
            lastTapTime_ = now;
            lastTapPos_ = Point{x, y};
        }
    }
}

void Root::endAllTouches() {
    EntryScope scope(*this);
    // Each touchEnd erases its finger, so the loop ends once the list is empty. Every finger ends
    // as cancelled at its last position.
    while (!fingers_.empty()) {
        const Finger f = fingers_.back();
        touchEnd(f.id, f.current.x, f.current.y, nowMs(), true);
    }
}

void Root::longPressWhenDue(double now) {
    if (fingers_.size() != 1 || pinching_ || gestureSpent_ || swipeWidget_ != nullptr)
        return;
    Finger& f = fingers_.front();
    if (f.moved || f.longPressed || now - f.downTime < kLongPressMs)
        return;
    // Set first, so later ticks don't fire the long press again.
    f.longPressed = true;
    const Point start = f.start;
    // Ends the primary press off every widget, then clicks button 1 at the start point.
    touchPointer(PointerAction::Release, kFarAway, kFarAway, 0);
    touchPointer(PointerAction::Press, start.x, start.y, 1);
    touchPointer(PointerAction::Release, start.x, start.y, 1);
    tooltipWidget_ = hoverWidget_;
    tooltipPos_ = start;
    // Backdating the hover start by tooltipDelayMs makes the tooltip due at once. tick calls
    // showTooltipWhenDue later in the same turn.
    hoverSince_ = now - tooltipDelayMs;
}

void Root::forgetTouchesInto(const Widget& subtree) {
    if (fingers_.empty())
        return;
    // If the pan, the swipe or the pressed widget lies in the subtree, every finger is dropped
    // without sending any further events. A null pointer never matches.
    for (const Widget* w : {panWidget_, swipeWidget_, pressTarget_})
        if (isWithin(w, &subtree)) {
            fingers_.clear();
            pinching_ = gestureSpent_ = false;
            panWidget_ = swipeWidget_ = nullptr;
            return;
        }
}

Widget* Root::touchHit(float x, float y) const {
    Widget* hit = hitTest(x, y);
    // When the hit widget or an ancestor is a target, the exact hit is used, or none if it does
    // not take input.
    for (Widget* w = hit; w != nullptr; w = w->parent())
        if (takesTouchFocus(*w))
            return acceptsInput(*hit) ? hit : nullptr;
    if (!content_)
        return hit;
    Nearest n;
    // 22 view pixels of reach become logical units by dividing by the ui scale, which is floored
    // at 0.25. At scale 2 the reach is 11. If no target is in reach, the plain hit is returned.
    searchTargets(*content_, x, y, kTargetReach / std::max(uiScale(), 0.25f), n);
    return n.best != nullptr ? n.best : hit;
}

} // namespace kel
