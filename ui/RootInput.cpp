// Root input: window events become pointer and key events for widgets. Pointer actions go to the open popup,
// the captured widget or the widget under the pointer; keys to the popup or along the focus chain; Tab walks
// a reading order rebuilt from the tree each time. A hidden or disabled widget never receives input, and a
// widget a handler removes is not touched again.

#include "ui/Root.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {

constexpr double kDoublePressMs = 350;
constexpr float kDoublePressReach = 4; // units per axis
constexpr float kGripSize = 16;
constexpr float kFarAway = -10000; // where a cancelling release lands: outside every widget

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
};

Box boxOf(const Rect& g) {
    return Box{g.x, g.y, g.x + g.w, g.y + g.h};
}

Box unionOf(const Box& a, const Box& b) {
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

// One subtree's share of the focus order.
struct FocusPart {
    Widget* widget = nullptr;
    std::vector<Widget*> widgets; // focusable widgets in reading order
    Box box;                      // the area the subtree occupies, global
    std::int32_t group = 0;
    std::int32_t row = 0;
};

// Rows: a part joins the row of its first part when its top lies close to that part's top, or its centre
// lies within that part's height (a tall panel beside a short button). Parts of different groups never
// share a row.
void orderParts(std::vector<FocusPart>& parts) {
    std::stable_sort(parts.begin(), parts.end(), [](const FocusPart& a, const FocusPart& b) {
        return a.group != b.group ? a.group < b.group : a.box.top < b.box.top;
    });
    std::size_t anchor = 0;
    std::int32_t row = 0;
    parts[0].row = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const FocusPart& u = parts[anchor];
        FocusPart& v = parts[i];
        const float h = u.box.bottom - u.box.top;
        const float tolerance = std::max(8.0f, std::min(24.0f, 0.5f * h));
        const bool sameRow =
            v.group == u.group && (v.box.top - u.box.top <= tolerance ||
                                   0.5f * (v.box.top + v.box.bottom) <= u.box.top + std::min(120.0f, h));
        if (!sameRow) {
            ++row;
            anchor = i;
        }
        v.row = row;
    }
    std::stable_sort(parts.begin(), parts.end(), [](const FocusPart& a, const FocusPart& b) {
        return a.row != b.row ? a.row < b.row : a.box.left < b.box.left;
    });
}

FocusPart collectPart(Widget& w) {
    FocusPart p;
    p.widget = &w;
    p.group = w.focusGroup;
    if (!w.visible || !w.enabled)
        return p;
    const Rect g = globalBounds(w);
    const Box own = boxOf(g);
    bool boxed = false;
    if (w.focusable) {
        p.widgets.push_back(&w);
        p.box = own;
        boxed = true;
    }
    std::vector<FocusPart> used;
    for (const auto& c : w.children()) {
        FocusPart q = collectPart(*c);
        if (!q.widgets.empty())
            used.push_back(std::move(q));
    }
    if (used.size() >= 2)
        orderParts(used);
    for (const FocusPart& q : used) {
        p.widgets.insert(p.widgets.end(), q.widgets.begin(), q.widgets.end());
        p.box = boxed ? unionOf(p.box, q.box) : q.box;
        boxed = true;
    }
    // A container takes part in its parent's ordering with its own bounds.
    if (!p.widgets.empty() && w.parent() != nullptr && g.w > 0 && g.h > 0)
        p.box = own;
    return p;
}

Widget* hitTestRecursive(Widget& w, float x, float y, float ox, float oy) {
    if (!w.visible || !w.enabled)
        return nullptr;
    if (!w.hitTest(Point{x - ox, y - oy}))
        return nullptr;
    const auto& children = w.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Widget& c = **it;
        if (Widget* r = hitTestRecursive(c, x, y, ox + c.bounds.x, oy + c.bounds.y))
            return r;
    }
    return &w;
}

PointerEvent pointerEvent(PointerAction action, Point local, int button, float delta, bool shift, bool alt,
                          bool ctrl, bool fromTouch = false) {
    PointerEvent e;
    e.fromTouch = fromTouch;
    e.action = action;
    e.x = local.x;
    e.y = local.y;
    e.button = button;
    e.delta = delta;
    e.shift = shift;
    e.alt = alt;
    e.ctrl = ctrl;
    return e;
}

Point localTo(const Widget& w, float x, float y) {
    const Rect g = globalBounds(w);
    return Point{x - g.x, y - g.y};
}

bool isPress(PointerAction a) {
    return a == PointerAction::Press || a == PointerAction::DoublePress;
}

// Typed text that is not text: backspace, tab, newline, return, escape and the C1 controls.
bool droppedCharacter(std::uint32_t c) {
    return c == 8 || c == 9 || c == 10 || c == 13 || c == 27 || (c >= 127 && c <= 159);
}

KeyEvent keyEvent(Key key, std::uint32_t character, bool shift, bool alt, bool ctrl, bool repeat) {
    KeyEvent k;
    k.key = key;
    k.character = character;
    k.shift = shift;
    k.alt = alt;
    k.ctrl = ctrl;
    k.repeat = repeat;
    return k;
}

} // namespace

// --- window events ---

void Root::event(const Event& e) {
    EntryScope scope(*this);
    const float s = uiScale();
    const float x = e.x / s, y = e.y / s;
    if (gripTakes(e, x, y))
        return;
    switch (e.type) {
    case EventType::Press: {
        const bool twice = nowMs() - lastReleaseTime_ <= kDoublePressMs &&
                           std::fabs(x - lastReleasePos_.x) <= kDoublePressReach &&
                           std::fabs(y - lastReleasePos_.y) <= kDoublePressReach &&
                           e.button == lastReleaseButton_;
        dispatchPointer(twice ? PointerAction::DoublePress : PointerAction::Press, x, y, e.button, 0, e.shift,
                        e.alt, e.ctrl);
        break;
    }
    case EventType::Release:
        lastReleaseTime_ = nowMs();
        lastReleasePos_ = Point{x, y};
        lastReleaseButton_ = e.button;
        dispatchPointer(PointerAction::Release, x, y, e.button, 0, e.shift, e.alt, e.ctrl);
        break;
    case EventType::Move:
        dispatchPointer(PointerAction::Move, x, y, 0, 0, e.shift, e.alt, e.ctrl);
        break;
    case EventType::Wheel:
        dispatchPointer(PointerAction::Wheel, x, y, 0, e.delta, e.shift, e.alt, e.ctrl);
        break;
    case EventType::KeyDown:
        if (e.key == EventKey::Tab)
            focusNext(e.shift);
        else if (e.ctrl && !e.alt && e.key == EventKey::None && e.character != 0)
            dispatchKey(keyEvent(Key::Shortcut, e.character, e.shift, false, true, e.repeat));
        else
            dispatchKey(keyEvent(widgetKey(e.key), 0, e.shift, e.alt, e.ctrl, e.repeat));
        break;
    case EventType::KeyUp:
        if (e.key == EventKey::Tab)
            break;
        if (e.key != EventKey::None)
            dispatchKeyUp(keyEvent(widgetKey(e.key), 0, e.shift, e.alt, e.ctrl, false));
        else if (e.character != 0)
            dispatchKeyUp(keyEvent(Key::Character, e.character, e.shift, e.alt, e.ctrl, false));
        break;
    case EventType::Text:
        if (!droppedCharacter(e.character))
            dispatchKey(keyEvent(Key::Character, e.character, false, false, false, e.repeat));
        break;
    case EventType::FocusIn:
        windowActive_ = true;
        break;
    case EventType::FocusOut:
        windowActive_ = false;
        dismissTooltip();
        endAllTouches(); // the window will not see those fingers lift
        cancelPress();
        break;
    case EventType::TouchBegin:
        touch(TouchPhase::Begin, e.touchId, x, y, nowMs());
        break;
    case EventType::TouchMove:
        touch(TouchPhase::Move, e.touchId, x, y, nowMs());
        break;
    case EventType::TouchEnd:
        touch(TouchPhase::End, e.touchId, x, y, nowMs());
        break;
    case EventType::TouchCancel:
        touch(TouchPhase::Cancel, e.touchId, x, y, nowMs());
        break;
    default:
        break;
    }
}

bool Root::gripTakes(const Event& e, float x, float y) {
    if (freeLayout_ || !(maxScale_ > minScale_) || popup_)
        return false;
    if (gripDragging_) {
        // Losing the window also ends the drag: its release goes elsewhere.
        if (e.type == EventType::Release || e.type == EventType::FocusOut) {
            gripDragging_ = false;
            setAllDirty(baseSize_);
            if (e.type == EventType::FocusOut)
                windowActive_ = false;
        } else if (e.type == EventType::Move) {
            requestUiScale(((e.x + gripOffset_.x) / baseSize_.w + (e.y + gripOffset_.y) / baseSize_.h) *
                           0.5f);
        }
        return true;
    }
    const bool inCorner =
        x >= baseSize_.w - kGripSize && x < baseSize_.w && y >= baseSize_.h - kGripSize && y < baseSize_.h;
    if (e.type != EventType::Press || e.button != 0 || pressTarget_ != nullptr || !inCorner)
        return false;
    gripDragging_ = true;
    gripOffset_ = Point{float(pixelWidth_) - e.x, float(pixelHeight_) - e.y};
    setAllDirty(baseSize_);
    return true;
}

// --- pointer ---

void Root::dispatchPointer(PointerAction action, float x, float y, int button, float delta, bool shift,
                           bool alt, bool ctrl) {
    EntryScope scope(*this);
    if (popup_) {
        pointerToPopup(pointerEvent(action, Point{x - popupRect_.x, y - popupRect_.y}, button, delta, shift,
                                    alt, ctrl, pointerFromTouch_));
        return;
    }
    // A captured widget that was hidden or disabled since its press lets go without hearing of it.
    if (pressTarget_ != nullptr && !acceptsInput(*pressTarget_))
        pressTarget_ = nullptr;
    Widget* hit = hitTest(x, y);
    Widget* target = pressTarget_ != nullptr ? pressTarget_ : touchTarget_ != nullptr ? touchTarget_ : hit;
    if (target == nullptr)
        target = content_.get();
    hoverWidget_ = hit;
    updateTooltipHover(hit, Point{x, y});
    if (target == nullptr || !acceptsInput(*target)) {
        if (action == PointerAction::Release)
            pressTarget_ = nullptr;
        return;
    }

    if (isPress(action)) {
        dismissTooltip();
        if (target->focusable)
            setFocus(target);
        else if (target == content_.get() && focus_ != nullptr)
            setFocus(nullptr);
        if (!holds(*target)) // the focus change ran widget code that removed it
            return;
        pressTarget_ = target;
    }

    const bool handled = target->onPointer(
        pointerEvent(action, localTo(*target, x, y), button, delta, shift, alt, ctrl, pointerFromTouch_));
    if (!holds(*target)) {
        if (action == PointerAction::Release)
            pressTarget_ = nullptr;
        return;
    }
    if (action == PointerAction::Press && button == 1 && !handled && !popup_ && offerBindingContext(*target))
        return;
    if (action == PointerAction::Wheel && !handled)
        bubbleWheel(*target, pointerEvent(action, Point{}, button, delta, shift, alt, ctrl), x, y);
    if (action == PointerAction::Release)
        pressTarget_ = nullptr;
}

void Root::pointerToPopup(const PointerEvent& e) {
    if (e.action == PointerAction::Press && !popup_->hits(Point{e.x, e.y})) {
        closePopup(); // the press only closes it
        return;
    }
    popup_->onPointer(e);
    if (e.action == PointerAction::Release)
        pressTarget_ = nullptr;
}

bool Root::offerBindingContext(Widget& target) {
    Widget* bound = &target;
    while (bound != nullptr && bound->bindings.size() != 1)
        bound = bound->parent();
    if (bound == nullptr)
        return false;
    for (Widget* w = bound; w != nullptr; w = w->parent()) {
        if (!w->onBindingContext)
            continue;
        // A copy: the handler may replace or clear its own function.
        const auto handler = w->onBindingContext;
        return handler(*bound, *bound->bindings.front());
    }
    return false;
}

void Root::bubbleWheel(Widget& target, const PointerEvent& e, float x, float y) {
    for (Widget* a = target.parent(); a != nullptr; a = a->parent()) {
        PointerEvent up = e;
        const Point local = localTo(*a, x, y);
        up.x = local.x;
        up.y = local.y;
        if (a->onPointer(up) || !holds(*a))
            return;
    }
}

void Root::cancelPress() {
    Widget* target = pressTarget_;
    pressTarget_ = nullptr;
    if (target == nullptr || !acceptsInput(*target))
        return;
    target->onPointer(pointerEvent(PointerAction::Release, localTo(*target, kFarAway, kFarAway), 0, 0, false,
                                   false, false));
}

Widget* Root::hitTest(float x, float y) const {
    return content_ ? hitTestRecursive(*content_, x, y, 0, 0) : nullptr;
}

bool Root::holds(const Widget& w) const {
    return w.findRoot() == this;
}

// --- keys ---

void Root::dispatchKey(const KeyEvent& k) {
    EntryScope scope(*this);
    lastKeyHandled_ = true;
    if (popup_) {
        popup_->onKey(k);
        return;
    }
    if (keyToFocusChain(k, &Widget::onKey))
        return;
    lastKeyHandled_ = false;
    if (onUnhandledKey) {
        const auto handler = onUnhandledKey; // may replace itself
        handler(k);
    }
}

void Root::dispatchKeyUp(const KeyEvent& k) {
    EntryScope scope(*this);
    if (popup_) {
        popup_->onKeyUp(k);
        return;
    }
    keyToFocusChain(k, &Widget::onKeyUp);
}

bool Root::keyToFocusChain(const KeyEvent& k, bool (Widget::*handler)(const KeyEvent&)) {
    if (focus_ == nullptr)
        return content_ && acceptsInput(*content_) && (content_.get()->*handler)(k);
    // A focus widget hidden or disabled since it took the focus hears nothing, and neither do its ancestors:
    // the key is the Root's own.
    if (!acceptsInput(*focus_))
        return false;
    for (Widget* w = focus_; w != nullptr; w = w->parent()) {
        if ((w->*handler)(k))
            return true;
        if (!holds(*w))
            return false;
    }
    return false;
}

// --- focus order ---

void Root::collectFocusable(Widget& w, std::vector<Widget*>& out) {
    FocusPart p = collectPart(w);
    out.insert(out.end(), p.widgets.begin(), p.widgets.end());
}

void Root::focusNext(bool backward) {
    if (!content_)
        return;
    EntryScope scope(*this);
    std::vector<Widget*> order;
    collectFocusable(*content_, order);
    if (order.empty()) {
        if (focus_ != nullptr)
            setFocus(nullptr);
        return;
    }
    const auto it = std::find(order.begin(), order.end(), focus_);
    Widget* next = nullptr;
    if (focus_ == nullptr) {
        next = backward ? order.back() : order.front();
    } else if (it == order.end()) {
        next = order.front(); // the focus widget left the order (hidden, disabled, no longer focusable)
    } else {
        const std::size_t n = order.size(), i = std::size_t(it - order.begin());
        next = order[backward ? (i + n - 1) % n : (i + 1) % n];
    }
    setFocus(next);
    scrollFocusIntoView();
}

void Root::scrollFocusIntoView() {
    Widget* f = focus_;
    if (f == nullptr)
        return;
    for (Widget* a = f->parent(); a != nullptr; a = a->parent()) {
        // Positions are taken anew for every ancestor, after the one below has scrolled.
        const Rect fg = globalBounds(*f), ag = globalBounds(*a);
        a->scrollRectIntoView(Rect{fg.x - ag.x, fg.y - ag.y, f->bounds.w, f->bounds.h});
        if (!holds(*f) || !holds(*a))
            return;
    }
}

} // namespace kel
