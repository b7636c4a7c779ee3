/*
 * Keeps the widget tree's ownership, repaint requests and the parent-walking queries the Root
 * relies on. Children are held by unique_ptr. adopt and removeChild bump childListVersion_, so
 * forEachChild can skip children removed while it iterates. removeChild asks the Root to release
 * the subtree first, checks the list again afterwards, then hands the child to the Root or
 * destroys it. Repaint rectangles are moved into global coordinates before they reach the Root's
 * markDirty.
 */
#include "ui/Widget.h"

#include "ui/Root.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kel {

namespace {

// NaN never compares equal, so NaN in the new or old bounds counts as a change and runs layout
// again.
bool sameComponent(float a, float b) {
    return !(std::isnan(a) || std::isnan(b)) && a == b;
}

} // namespace

Widget::Widget(std::string n) : name(std::move(n)) {}

Widget::~Widget() {
    // Children go last to first, before the remaining members.
    while (!children_.empty())
        children_.pop_back();
}

void Widget::setBounds(const Rect& r) {
    const bool changed = !(sameComponent(r.x, bounds.x) && sameComponent(r.y, bounds.y) &&
                           sameComponent(r.w, bounds.w) && sameComponent(r.h, bounds.h));
    bounds = r;
    if (changed)
        layout();
    // The repaint happens even when nothing changed; only layout depends on a change.
    repaint(Rect{0, 0, bounds.w, bounds.h});
}

void Widget::tick(double dtMs) {
    forEachChild([dtMs](Widget& c) {
        // A hidden child and its whole subtree get no tick.
        if (c.visible)
            c.tick(dtMs);
    });
}

bool Widget::hitTest(Point p) const {
    // Written so that a NaN on either axis fails every comparison.
    return p.x >= 0 && p.x < bounds.w && p.y >= 0 && p.y < bounds.h;
}

bool Widget::hasChild(const Widget* w) const {
    return std::any_of(children_.begin(), children_.end(), [w](const auto& c) { return c.get() == w; });
}

void Widget::adopt(std::unique_ptr<Widget> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    // The version bump tells a running forEachChild to check each snapshot entry again.
    ++childListVersion_;
    repaint(Rect{0, 0, bounds.w, bounds.h});
}

void Widget::removeChild(Widget* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return;
    // Null for a tree not attached to a Root; then the child is destroyed at once below.
    Root* r = findRoot();
    // The focus change below runs widget code, which may remove this very widget: whatever leaves the tree
    // stays alive until this returns.
    std::optional<Root::EntryScope> scope;
    if (r != nullptr) {
        scope.emplace(*r);
        r->releaseSubtree(*child);
    }
    // The focus change above may have run widget code that changed this list.
    it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return;
    std::unique_ptr<Widget> owned = std::move(*it);
    children_.erase(it);
    ++childListVersion_;
    // Cleared before disposal, so the child no longer finds this Root or offsets into this tree.
    owned->parent_ = nullptr;
    if (r != nullptr)
        r->disposeWidget(std::move(owned));
    else
        owned.reset();
    repaint(Rect{0, 0, bounds.w, bounds.h});
}

Root* Widget::findRoot() const {
    for (const Widget* w = this; w != nullptr; w = w->parent_)
        if (w->root_ != nullptr)
            return w->root_;
    return nullptr;
}

void Widget::repaint(const Rect& r, bool force) const {
    if (!force && !isShowing(*this))
        return;
    Root* root = findRoot();
    if (root == nullptr)
        return;
    const Rect g = globalBounds(*this);
    // Local to global: a widget at global (30,40) repainting {0,0,10,10} marks {30,40,10,10}.
    root->markDirty(Rect{r.x + g.x, r.y + g.y, r.w, r.h}, this);
}

bool Widget::hasFocus() const {
    const Root* r = findRoot();
    return r != nullptr && r->focus() == this;
}

Rect globalBounds(const Widget& w) {
    Rect g = w.bounds;
    // Only positions add up through the ancestors. The size stays, and the top widget's own offset
    // is included.
    for (const Widget* a = w.parent(); a != nullptr; a = a->parent()) {
        g.x += a->bounds.x;
        g.y += a->bounds.y;
    }
    return g;
}

bool isWithin(const Widget* w, const Widget* ancestor) {
    if (ancestor == nullptr)
        return false;
    for (; w != nullptr; w = w->parent())
        if (w == ancestor)
            return true;
    return false;
}

bool isShowing(const Widget& w) {
    for (const Widget* a = &w; a != nullptr; a = a->parent())
        if (!a->visible)
            return false;
    return true;
}

AccessAction Widget::guardedAction(Text actionName, std::function<void()> act) const {
    // Made once and owned only by this widget. When the widget is destroyed, every action's weak
    // copy fails to lock.
    if (!life_)
        life_ = std::make_shared<const Widget*>(this);
    return AccessAction{std::move(actionName),
                        [life = std::weak_ptr<const Widget*>(life_), act = std::move(act)] {
                            const auto alive = life.lock();
                            // The check runs at call time, so a widget hidden or disabled since
                            // the action was made ignores it.
                            if (alive && acceptsInput(**alive) && act)
                                act();
                        }};
}

bool acceptsInput(const Widget& w) {
    // Any hidden or disabled widget on the path up to the top blocks input.
    for (const Widget* a = &w; a != nullptr; a = a->parent())
        if (!a->visible || !a->enabled)
            return false;
    return true;
}

} // namespace kel
