/*
 * Unit tests for Widget: bounds changes, repaint requests, hit testing, ticking, global bounds,
 * adding and removing children and input acceptance. Tree builds a content widget, a child and a
 * grandchild under a Root and settles it, so each case reads only the dirty area its own call
 * produced. Repaint checks go through Root's dirty list and dirtyBounds, which hold global
 * rectangles grown by 2.
 */
#include "TestWidgets.h"

#include "ui/Root.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kel;
using namespace kel::test;

namespace {

// NaN compares unequal to itself, which the bounds and hit-test cases rely on.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A content widget with one child `a` at (100, 50) and a grandchild `b` at (10, 20) inside it.
struct Tree {
    std::unique_ptr<Root> root;
    Probe* top = nullptr;
    Probe* a = nullptr;
    Probe* b = nullptr;
    Tree() {
        auto content = probe("top");
        top = content.get();
        a = &top->addChild(probe("a", {100, 50, 200, 100}));
        // a sits at (100, 50), so b is at global (110, 70).
        b = &a->addChild(probe("b", {10, 20, 30, 40}));
        root = makeRoot(std::move(content));
        settle(*root);
    }
};

} // namespace

// With b at (10, 10) inside a, its area starts at global (110, 60); grown by 2 that gives (108,
// 58, 24, 24). A NaN in both rectangles still counts as a change and lays out, but adds no dirty
// rectangle.
TEST(Widget, SetBoundsLaysOutOnAnyChangeAndAlwaysRepaints) {
    struct Case {
        const char* name;
        Rect before, after;
        int layouts;
        Rect dirty; // the repaint of the new local area, grown to whole units by 2
    } cases[] = {
        {"same", {10, 10, 20, 20}, {10, 10, 20, 20}, 0, {108, 58, 24, 24}},
        {"moved", {10, 10, 20, 20}, {11, 10, 20, 20}, 1, {109, 58, 24, 24}},
        {"resized", {10, 10, 20, 20}, {10, 10, 21, 20}, 1, {108, 58, 25, 24}},
        {"NaN before", {kNaN, 10, 20, 20}, {10, 10, 20, 20}, 1, {108, 58, 24, 24}},
        {"NaN both", {10, 10, kNaN, 20}, {10, 10, kNaN, 20}, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.b->bounds = c.before;
        settle(*t.root);
        t.b->setBounds(c.after);
        EXPECT_EQ(t.b->layouts, c.layouts);
        expectRect(t.root->dirtyBounds(), c.dirty);
        EXPECT_EQ(t.root->dirty().size(), c.dirty.w > 0 ? 1u : 0u);
        // Every request reaches the static layer, the NaN one as an empty change.
        EXPECT_TRUE(t.root->staticLayer().replan);
    }
}

// The rectangle (1, 2, 3, 4) in b lands at global (111, 72) and grows by 2 to (109, 70, 7, 8).
// Hiding b or a blocks the repaint unless forced; a widget outside any tree never reaches the
// Root, forced or not.
TEST(Widget, RepaintReachesTheRootOnlyFromAShowingWidgetInATree) {
    struct Case {
        const char* name;
        bool hideParent, hideSelf, force, detach;
        bool reaches;
    } cases[] = {
        {"showing", false, false, false, false, true},
        {"hidden", false, true, false, false, false},
        {"hidden parent", true, false, false, false, false},
        {"hidden parent, forced", true, false, true, false, true},
        {"hidden, forced", false, true, true, false, true},
        {"detached", false, false, false, true, false},
        {"detached, forced", false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.a->visible = !c.hideParent;
        t.b->visible = !c.hideSelf;
        Probe detached("loose", {5, 5, 10, 10});
        Widget& target = c.detach ? static_cast<Widget&>(detached) : *t.b;
        target.repaint(Rect{1, 2, 3, 4}, c.force);
        if (c.reaches) {
            // Nested offsets add up: (100 + 10 + 1, 50 + 20 + 2), grown by 2 to whole units.
            expectRect(t.root->dirtyBounds(), Rect{109, 70, 7, 8});
        } else {
            EXPECT_TRUE(t.root->dirty().empty());
        }
    }
}

// The point is local: w sits at (50, 50), yet (0, 0) hits. x runs from 0 up to but not including
// 10, and y up to 20; NaN and infinity miss.
TEST(Widget, HitTestIsHalfOpenAndRejectsNaN) {
    Probe w("w", {50, 50, 10, 20});
    struct Case {
        Point p;
        bool hit;
    } cases[] = {
        {{0, 0}, true},     {{9.999f, 19.999f}, true}, {{10, 5}, false},
        {{5, 20}, false},   {{-0.001f, 5}, false},     {{5, -0.001f}, false},
        {{kNaN, 5}, false}, {{5, kNaN}, false},        {{std::numeric_limits<float>::infinity(), 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(w.hitTest(c.p), c.hit);
    }
}

TEST(Widget, ContainerTicksOnlyVisibleChildrenAndNotItself) {
    Probe top("top");
    std::vector<std::string> ticked;
    for (const char* n : {"x", "y", "z"}) {
        Probe& c = top.addChild(probe(n));
        c.onTick = [&ticked](Probe& self, double) { ticked.push_back(self.name); };
    }
    top.onTick = [&ticked](Probe&, double) { ticked.push_back("top"); };
    static_cast<Probe&>(*top.children()[1]).visible = false;
    // Calls the base tick directly, so top's own hook does not run.
    top.Widget::tick(16);
    EXPECT_EQ(ticked, (std::vector<std::string>{"x", "z"}));
}

TEST(Widget, GlobalBoundsAddAncestorOrigins) {
    Tree t;
    expectRect(globalBounds(*t.b), Rect{110, 70, 30, 40});
    // top was built with empty bounds; the Root gives it the 900 by 660 base size.
    expectRect(globalBounds(*t.top), Rect{0, 0, 900, 660});
}

TEST(Widget, AddChildSetsParentKeepsOrderAndRepaintsTheContainer) {
    Tree t;
    Probe& c = t.a->addChild(probe("c", {0, 0, 5, 5}));
    EXPECT_EQ(c.parent(), t.a);
    EXPECT_EQ(t.a->children().back().get(), &c);
    EXPECT_EQ(c.root(), nullptr);
    // The repaint covers container a, (100, 50, 200, 100), grown by 2.
    expectRect(t.root->dirtyBounds(), Rect{98, 48, 204, 104});
}

TEST(Widget, RemoveChildOfAStrangerChangesNothing) {
    Tree t;
    Probe stranger("s");
    t.a->removeChild(&stranger);
    // removeChild acts only on direct children, so neither call changes a tree or marks anything
    // dirty.
    t.top->removeChild(t.b); // a grandchild, not a direct child
    EXPECT_EQ(t.a->children().size(), 1u);
    EXPECT_TRUE(t.root->dirty().empty());
}

// Each case turns off one flag on b or on its parent a, and any one is enough to refuse input.
TEST(Widget, AcceptsInputOnlyWhenItAndItsAncestorsAreVisibleAndEnabled) {
    struct Case {
        bool parentVisible, parentEnabled, visible, enabled, accepts;
    } cases[] = {
        {true, true, true, true, true},   {true, true, false, true, false}, {true, true, true, false, false},
        {false, true, true, true, false}, {true, false, true, true, false},
    };
    for (const Case& c : cases) {
        Tree t;
        t.a->visible = c.parentVisible;
        t.a->enabled = c.parentEnabled;
        t.b->visible = c.visible;
        t.b->enabled = c.enabled;
        EXPECT_EQ(acceptsInput(*t.b), c.accepts);
    }
}
