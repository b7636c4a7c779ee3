/*
 * Tests the Root that owns a widget tree: construction and size rules, focus and its callbacks,
 * removing widgets while the Root is ticking, painting or changing focus, input-method state, the
 * accessibility walk and file drags. Most tests build a Form, whose probes count their destruction
 * and log focus changes. They drive the Root through its public calls and read private state
 * through RootProbe. The removal tests check that a widget removed inside an entry point stays
 * alive until that entry point returns, while one removed outside any entry point is destroyed at
 * once, and that every pointer the Root holds into a removed subtree is cleared.
 */
#include "TestWidgets.h"

#include "ui/Popup.h"
#include "ui/RectMath.h"
#include "ui/Root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kel;
using namespace kel::test;

namespace {

// NaN, passed to the scale setters to check that they reject it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A popup with no items that counts its paints and tells the accessibility walk it is a menu.
class TestPopup : public Popup {
public:
    TestPopup() : Popup(std::vector<Item>{}, nullptr) {}
    int paints = 0;
    void paint(Canvas&, const Theme&) override { ++paints; }
    AccessInfo access() const override {
        AccessInfo i;
        i.role = AccessRole::Menu;
        i.name = Text("menu");
        return i;
    }
};

// content > panel (at 100, 100) > {field (10, 10), label (60, 10)}; content > side (500, 100).
struct Form {
    // Shared by the four probes below content, each of which adds one when destroyed; content is
    // not counted, so removing panel gives 3 and destroying the root gives 4.
    int destroyed = 0;
    std::vector<std::string> log; // outlives the root, whose destruction still logs
    Probe* content;
    Probe* panel;
    Probe* field;
    Probe* label;
    Probe* side;
    std::unique_ptr<Root> root;
    Form() {
        auto c = probe("content");
        content = c.get();
        panel = &content->addChild(probe("panel", {100, 100, 300, 200}));
        field = &panel->addChild(probe("field", {10, 10, 40, 20}));
        label = &panel->addChild(probe("label", {60, 10, 40, 20}));
        side = &content->addChild(probe("side", {500, 100, 50, 50}));
        for (Probe* p : {panel, field, label, side}) {
            p->destroyed = &destroyed;
            p->log = &log;
        }
        root = makeRoot(std::move(c));
    }
};

} // namespace

TEST(Root, ConstructionSetsTheTopWidgetAndInvalidatesTheWholeArea) {
    auto c = probe("content");
    Probe* content = c.get();
    // A fractional size: size() truncates to 900 x 660, the whole-area dirty rect rounds up to 901
    // x 661, and the content's bounds keep the exact floats.
    auto root = makeRoot(std::move(c), {900.6f, 660.2f});
    EXPECT_EQ(content->root(), root.get());
    expectRect(content->bounds, Rect{0, 0, 900.6f, 660.2f});
    EXPECT_EQ(content->layouts, 1);
    int w = 0, h = 0;
    root->size(w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 660);
    ASSERT_EQ(root->dirty().size(), 1u);
    expectRect(root->dirty()[0], Rect{0, 0, 901, 661});
    // A new Root skips the static layer once and also asks for a full refresh of it.
    EXPECT_TRUE(RootProbe::layerSkipOnce(*root));
    EXPECT_TRUE(root->staticLayer().fullRefresh);
    EXPECT_TRUE(root->needsRepaint());
}

TEST(Root, RemovingTheFocusSubtreeDropsFocusFirstAndForgetsEveryPointer) {
    Form f;
    f.root->setFocus(f.field);
    // Every pointer aims into the panel subtree that is about to be removed, each at one of its
    // three widgets.
    RootProbe::point(*f.root, {.press = f.label,
                               .hover = f.field,
                               .drop = f.panel,
                               .tooltip = f.label,
                               .pan = f.field,
                               .swipe = f.label,
                               .touch = f.panel});
    f.log.clear();
    // Starts true, so the test fails if the hook is never called with gained false.
    bool sawFocus = true;
    f.field->onFocusHook = [&](Probe& self, bool gained) {
        if (!gained)
            sawFocus = self.hasFocus();
    };

    // The only log entry is field's focus loss, and inside that call field already reports no
    // focus: focus is dropped before the subtree is destroyed.
    f.content->removeChild(f.panel);

    EXPECT_EQ(f.log, (std::vector<std::string>{"field lost (no focus)"}));
    EXPECT_FALSE(sawFocus);
    EXPECT_EQ(f.destroyed, 3); // panel, field, label
    const RootProbe::Pointers p = RootProbe::pointers(*f.root);
    // The focus and all seven pointers must be null; a stale one would point at a destroyed
    // widget.
    for (Widget* w : {f.root->focus(), p.press, p.hover, p.drop, p.tooltip, p.pan, p.swipe, p.touch})
        EXPECT_EQ(w, nullptr);
    ASSERT_EQ(f.content->children().size(), 1u);
    EXPECT_EQ(f.content->children()[0].get(), f.side);
}

TEST(Root, RemovingAnotherSubtreeLeavesPointersElsewhereAlone) {
    Form f;
    f.root->setFocus(f.side);
    RootProbe::point(*f.root, {.press = f.side, .hover = f.label});
    f.log.clear();
    // field is neither focused nor pointed at, so removing it logs nothing and the pointers to
    // side and label stay.
    f.panel->removeChild(f.field);
    EXPECT_EQ(f.root->focus(), f.side);
    EXPECT_EQ(f.root->pressTarget(), f.side);
    EXPECT_EQ(f.root->hoverWidget(), f.label);
    EXPECT_TRUE(f.log.empty());
}

TEST(Root, AWidgetMayRemoveItselfFromItsOwnTick) {
    Form f;
    f.field->onTick = [](Probe& self, double) {
        self.parent()->removeChild(&self);
        // Still alive until the tick returns; detached, so its repaint reaches nobody.
        self.repaint(Rect{0, 0, 5, 5});
        self.colour = 0;
    };
    bool labelTicked = false;
    f.label->onTick = [&](Probe&, double) { labelTicked = true; };
    // One tick: field removes itself, and label, which comes after it in the panel, must still be
    // ticked by the loop that the removal changed.
    f.root->tick(1000);
    // The removed field is destroyed by the time tick returns.
    EXPECT_EQ(f.destroyed, 1);
    EXPECT_TRUE(labelTicked) << "a sibling after the removed one still ticks";
    EXPECT_EQ(f.panel->children().size(), 1u);
}

TEST(Root, ASiblingRemovedDuringTheTickIsNotTicked) {
    Form f;
    // field ticks before label, so label leaves the tree before its turn and its hook must never
    // run.
    f.field->onTick = [&](Probe&, double) { f.panel->removeChild(f.label); };
    bool labelTicked = false;
    f.label->onTick = [&](Probe&, double) { labelTicked = true; };
    f.root->tick(1000);
    EXPECT_FALSE(labelTicked);
    EXPECT_EQ(f.destroyed, 1);
}

TEST(Root, AChildAddedDuringTheTickIsSafeAndTicksNextTime) {
    Form f;
    int added = 0;
    f.field->onTick = [&](Probe&, double) {
        for (int i = 0; i < 64; ++i) // enough to move the vector's storage
            f.panel->addChild(probe("new"));
        ++added;
    };
    // added is 1 because field's hook runs once; 2 original children plus 64 new ones give 66, and
    // the tick must survive the storage moving in the middle of the loop.
    f.root->tick(1000);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(f.panel->children().size(), 66u);
}

TEST(Root, AWidgetMayRemoveItsOwnParentWhilePainting) {
    Form f;
    f.label->onPaint = [&](Probe& self) {
        if (self.parent() != nullptr)
            f.content->removeChild(f.panel);
    };
    PixelFrame frame(900, 660);
    // During the paint, label removes panel, the widget that owns it; the paint must finish, and
    // afterwards panel, field and label are all destroyed.
    f.root->paint(frame.canvas);
    EXPECT_EQ(f.destroyed, 3);
    EXPECT_EQ(f.content->children().size(), 1u);
}

TEST(Root, RemovalOutsideAnyEntryPointDestroysAtOnce) {
    Form f;
    // No tick, paint or other Root entry point is running, so label is destroyed before
    // removeChild returns.
    f.panel->removeChild(f.label);
    EXPECT_EQ(f.destroyed, 1);
}

TEST(Root, RemovalDropsTheSubtreeFromTheStaticLayer) {
    Form f;
    // A widget that repaints itself from its tick is placed in the static layer's animated set.
    f.field->onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, 1, 1}); };
    f.root->tick(1000);
    ASSERT_EQ(f.root->staticLayer().animated.count(f.field), 1u);
    // promoted, roots and rootRects are filled by hand, as if field were a live root whose area in
    // the layer's image is 107, 107, 46, 26.
    RootProbe::layer(*f.root).promoted.insert(f.field);
    RootProbe::layer(*f.root).roots.push_back(f.field);
    RootProbe::layer(*f.root).rootRects.push_back(Rect{107, 107, 46, 26});
    // Clears the pending area and the replan flag, so the checks below see only what the removal
    // did.
    settle(*f.root);
    f.content->removeChild(f.panel);
    EXPECT_TRUE(f.root->staticLayer().animated.empty());
    EXPECT_TRUE(f.root->staticLayer().promoted.empty());
    EXPECT_TRUE(f.root->staticLayer().roots.empty());
    EXPECT_TRUE(f.root->staticLayer().replan);
    // The image lacks the live root: its old area is refreshed.
    EXPECT_TRUE(detail::contains(f.root->staticLayer().pending, Rect{107, 107, 46, 26}));
}

TEST(Root, SetFocusCallsInOrder) {
    Form f;
    // Each change calls the old focus's hook before the new one's, and each hook already sees the
    // new state, as the has focus and no focus tags in the log show.
    f.root->setFocus(f.field);
    f.root->setFocus(f.field); // no change, no calls
    f.root->setFocus(f.side);
    f.root->setFocus(nullptr);
    EXPECT_EQ(f.log, (std::vector<std::string>{"field gained (has focus)", "field lost (no focus)",
                                               "side gained (has focus)", "side lost (no focus)"}));
    EXPECT_EQ(f.root->focus(), nullptr);
}

TEST(Root, SetFocusRepaintsBothWidgetsAndTheirRings) {
    Form f;
    // side is focused and the dirty list is cleared, so only the move to field is left in it.
    f.root->setFocus(f.side);
    settle(*f.root);
    f.root->setFocus(f.field);
    // side's ring (496, 96, 58, 58) and field's ring (106, 106, 48, 28), each grown by 2.
    ASSERT_EQ(f.root->dirty().size(), 2u);
    // The old focus comes first, then the new one.
    expectRect(f.root->dirty()[0], Rect{494, 94, 62, 62});
    expectRect(f.root->dirty()[1], Rect{104, 104, 52, 32});
}

TEST(Root, FocusRingRectGrowsByHalfTheWidthPlusGapPlusOne) {
    Form f;
    // field sits at 110, 110, 40 x 20 in the root; the default theme grows it by 4 on each side.
    expectRect(f.root->focusRingRect(*f.field), Rect{106, 106, 48, 28});
    // Now the growth is 4 / 2 + 0 + 1 = 3: x is 110 - 3 = 107, the height is 20 + 6 = 26, and the
    // width -10 + 6 = -4 comes out as 0.
    f.root->theme().focusWidth = 4;
    f.root->theme().focusGap = 0;
    f.field->bounds.w = -10;
    expectRect(f.root->focusRingRect(*f.field), Rect{107, 107, 0, 26});
}

TEST(Root, SizeLimitsFollowTheScaleRange) {
    struct Case {
        float minScale, maxScale, display;
        int minW, minH, maxW, maxH;
        bool resizable;
    } cases[] = {
        {1, 1, 2, 900, 660, 900, 660, false},     {0.5f, 2, 1, 900, 660, 1800, 1320, true},
        {0.1f, 2, 4, 225, 165, 1800, 1320, true}, {0.1f, 2, 1, 900, 660, 1800, 1320, true},
        {1.5f, 1, 1, 900, 660, 900, 660, false}, // an inverted range stays at its maximum
    };
    // Each Root is 900 x 660 at scale 1. The lower limit is the minimum raised to 1 / display
    // scale: with a minimum of 0.1, a display of 4 gives 0.25 and 225 x 165, and a display of 1
    // gives 1 and 900 x 660. A maximum of 2 gives 1800 x 1320. In these cases the Root is
    // resizable exactly when the two limits differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minScale << ".." << c.maxScale << " display " << c.display);
        auto root = makeRoot(probe(), {900, 660}, c.minScale, c.maxScale);
        root->setDisplayScale(c.display);
        int minW, minH, maxW, maxH;
        root->sizeLimits(minW, minH, maxW, maxH);
        EXPECT_EQ(minW, c.minW);
        EXPECT_EQ(minH, c.minH);
        EXPECT_EQ(maxW, c.maxW);
        EXPECT_EQ(maxH, c.maxH);
        EXPECT_EQ(root->resizable(), c.resizable);
    }
}

TEST(Root, SetDisplayScaleNeverGoesBelowOne) {
    auto root = makeRoot(probe());
    // 2.5 is kept; 0.5, NaN and -3 all become 1.
    for (auto [in, out] : {std::pair{2.5f, 2.5f}, {0.5f, 1.0f}, {kNaN, 1.0f}, {-3.0f, 1.0f}}) {
        root->setDisplayScale(in);
        EXPECT_EQ(root->displayScale(), out);
    }
}

TEST(Root, SetUiScaleClampsAndResizesOnlyOnChange) {
    struct Case {
        float minScale, maxScale, display, u;
        int w, h;
    } cases[] = {
        // The floor is 1 / display scale, raised to the minimum: 1 on a display of scale 1.
        {0.5f, 2, 1, 0.1f, 900, 660},
        {0.1f, 2, 4, 0.1f, 225, 165},
        {0.1f, 2, 2, 0.1f, 450, 330},
        {0.5f, 2, 1, 3, 1800, 1320},
        {0.5f, 2, 1, 1.5f, 1350, 990},
        {0.5f, 2, 1, kNaN, 900, 660},
        {0.5f, 2, 1, std::numeric_limits<float>::infinity(), 900, 660},
    };
    // 3 is clamped to the maximum of 2 (1800 x 1320) and 1.5 gives 1350 x 990; NaN and infinity
    // leave the size at 900 x 660 and are not clamped to the maximum.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u);
        auto root = makeRoot(probe(), {900, 660}, c.minScale, c.maxScale);
        root->setDisplayScale(c.display);
        root->setUiScale(c.u);
        int w, h;
        root->size(w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    auto root = makeRoot(probe(), {900, 660}, 0.5f, 2);
    settle(*root);
    // Scale 1 is the current scale, so nothing is invalidated; scale 2 resizes and does
    // invalidate.
    root->setUiScale(1);
    EXPECT_FALSE(root->needsRepaint()) << "an unchanged size invalidates nothing";
    root->setUiScale(2);
    EXPECT_TRUE(root->needsRepaint());
}

TEST(Root, RequestUiScaleAsksTheHostWhenItCan) {
    auto root = makeRoot(probe(), {900, 660}, 0.5f, 2);
    std::vector<std::pair<int, int>> asked;
    root->requestSize = [&](int w, int h) { asked.emplace_back(w, h); };
    // With requestSize set, the Root asks the host for 1800 x 1320 and does not resize itself.
    root->requestUiScale(2);
    root->requestUiScale(1); // the current size: nothing to ask
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1800, 1320}}));
    int w, h;
    root->size(w, h);
    EXPECT_EQ(w, 900);
    // With no host callback, the Root resizes itself directly.
    root->requestSize = nullptr;
    root->requestUiScale(2);
    root->size(w, h);
    EXPECT_EQ(w, 1800);
}

TEST(Root, FreeLayoutFollowsTheViewSize) {
    auto c = probe("content");
    Probe* content = c.get();
    auto root = makeRoot(std::move(c), {900, 660}, 0.5f, 2);
    // Free layout sets the size to the first Size and lays the content out at that size.
    root->setFreeLayout(Size{400, 300}, Size{200, 100});
    int w, h;
    root->size(w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    expectRect(content->bounds, Rect{0, 0, 400, 300});
    EXPECT_TRUE(root->resizable());
    EXPECT_TRUE(root->freeAspect());
    root->setUiScale(2); // ignored in free layout
    root->size(w, h);
    EXPECT_EQ(w, 400);
    int minW, minH, maxW, maxH;
    // The limits follow the view size given: both the minimum width and the maximum height come
    // from 400 x 300, not from 200 x 100.
    root->sizeLimits(minW, minH, maxW, maxH);
    EXPECT_EQ(minW, 400);
    EXPECT_EQ(maxH, 300);
}

TEST(Root, ImeStateConvertsTheCaretBelowTheContentWidget) {
    Form f;
    f.content->bounds.x = 1000; // the content's own origin is not added
    f.field->ime = true;
    f.field->imeData = ImeInfo{7, Rect{2, 3, 1, 12}, true, "abc", ImeRange{1, 2}};
    View::ImeState out;
    EXPECT_FALSE(f.root->imeState(out)) << "no focus";
    f.root->setFocus(f.field);
    // field's origin in the root is 110, 110, so the caret at 2, 3 becomes 112, 113.
    ASSERT_TRUE(f.root->imeState(out));
    EXPECT_EQ(out.inputKind, 7);
    expectRect(out.caret, Rect{112, 113, 1, 12});
    EXPECT_TRUE(out.multiline);
    EXPECT_EQ(out.surroundingText, "abc");
    EXPECT_EQ(out.selection.end, 2);

    // At ui scale 2 the whole caret rect doubles, to 224, 226, 2, 24.
    f.root->setSize(1800, 1320); // ui scale 2
    ASSERT_TRUE(f.root->imeState(out));
    expectRect(out.caret, Rect{224, 226, 2, 24});
}

TEST(Root, AnOpenPopupHidesTheImeStateButPreeditStillArrives) {
    Form f;
    f.field->ime = true;
    f.field->softKeyboard = true;
    f.root->setFocus(f.field);
    // An open popup hides both states from the input method, yet preedit text still reaches the
    // focused field.
    f.root->showPopup(std::make_unique<TestPopup>(), Rect{0, 0, 10, 10});
    View::ImeState out;
    EXPECT_FALSE(f.root->imeState(out));
    EXPECT_FALSE(f.root->softKeyboardState(out));
    f.root->imePreedit("ü", 0, 1);
    EXPECT_EQ(f.field->preedits, (std::vector<std::string>{"ü"}));

    f.root->closePopup();
    // field now wants only the soft keyboard: its state reports the field's input kind with no
    // surrounding text, and preedit no longer reaches it.
    f.field->ime = false;
    f.field->imeData.inputKind = 3;
    out = {};
    ASSERT_TRUE(f.root->softKeyboardState(out));
    EXPECT_EQ(out.inputKind, 3);
    EXPECT_EQ(out.surroundingText, "");
    f.root->imePreedit("x", 0, 1);
    EXPECT_EQ(f.field->preedits.size(), 1u) << "preedit only reaches a widget that wants the input method";
}

TEST(Root, AFocusFieldHiddenOrDisabledSinceGetsNoInputMethodText) {
    struct Case {
        const char* name;
        std::function<void(Form&)> shut;
    } const cases[] = {
        {"hidden", [](Form& f) { f.field->visible = false; }},
        {"disabled", [](Form& f) { f.field->enabled = false; }},
        {"in a hidden panel", [](Form& f) { f.panel->visible = false; }},
        {"in a disabled panel", [](Form& f) { f.panel->enabled = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        f.field->ime = true;
        f.field->softKeyboard = true;
        f.root->setFocus(f.field);
        // Before the field is shut, both the preedit and the surrounding deletion reach it.
        f.root->imePreedit("k", 1, 1);
        f.root->imeDeleteSurrounding(1, 0);
        ASSERT_EQ(f.field->preedits.size(), 1u);
        ASSERT_EQ(f.field->surroundingDeletes, 1);
        // The focus stays on field, so on each call the Root itself must check that field and its
        // ancestors are visible and enabled.
        c.shut(f);
        ASSERT_EQ(f.root->focus(), f.field) << "still the focus widget";
        f.root->imePreedit("ka", 2, 2);
        f.root->imeDeleteSurrounding(1, 0);
        EXPECT_EQ(f.field->preedits.size(), 1u);
        EXPECT_EQ(f.field->surroundingDeletes, 1);
        View::ImeState out;
        EXPECT_FALSE(f.root->imeState(out)) << "no caret for the input method to follow";
        EXPECT_FALSE(f.root->softKeyboardState(out));
    }
}

TEST(Root, AccessWalkSkipsHiddenSubtreesAndVisitsThePopupLast) {
    Form f;
    f.label->visible = false;
    f.root->showPopup(std::make_unique<TestPopup>(), Rect{0, 0, 10, 10});
    std::vector<std::pair<int, std::string>> seen;
    auto visit = [&](int depth, const Widget& w, const AccessInfo&) { seen.emplace_back(depth, w.name); };
    // label is hidden, so it is skipped; depths count from content at 0, and the popup comes after
    // the tree, again at depth 0.
    f.root->visitAccessTree(visit);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                        {0, "content"}, {1, "panel"}, {2, "field"}, {1, "side"}, {0, "Menu"}}));
    seen.clear();
    // A hidden content hides the whole tree, so only the popup is left.
    f.content->visible = false;
    f.root->visitAccessTree(visit);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{0, "Menu"}}));
    // The empty visitor is still called, so std::function throws bad_function_call.
    EXPECT_THROW(Root::visitAccess(*f.side, 0, {}), std::bad_function_call);
}

TEST(Root, StartFileDragNeedsAHostAndPaths) {
    Form f;
    RootProbe::point(*f.root, {.press = f.field});
    // No beginFileDrag callback is set yet, so the drag cannot start.
    EXPECT_FALSE(f.root->startFileDrag({"/tmp/a"}, nullptr));
    std::vector<std::string> handed;
    f.root->beginFileDrag = [&](std::vector<std::string> paths, std::function<void(bool)>) {
        handed = paths;
        return true;
    };
    // Empty paths are refused, and the press target is left as it was.
    EXPECT_FALSE(f.root->startFileDrag({}, nullptr));
    EXPECT_EQ(f.root->pressTarget(), f.field);
    EXPECT_TRUE(f.root->startFileDrag({"/tmp/a"}, nullptr));
    // A drag that starts clears the press target.
    EXPECT_EQ(f.root->pressTarget(), nullptr);
    EXPECT_EQ(handed, (std::vector<std::string>{"/tmp/a"}));
}

TEST(Root, DestructionDropsFocusAndLeavesPopupPointersAlone) {
    Form f;
    f.root->setFocus(f.field);
    f.root->showPopup(std::make_unique<TestPopup>(), Rect{0, 0, 10, 10});
    f.log.clear();
    // Destroying the root first takes focus from field, which is logged before anything else; all
    // four counted probes are then destroyed while the popup is still open.
    f.root.reset();
    EXPECT_EQ(f.log.front(), "field lost (no focus)");
    EXPECT_EQ(f.destroyed, 4);
}

TEST(Root, AWidgetMayRemoveItselfWhenItLosesFocus) {
    Form f;
    f.root->setFocus(f.field);
    f.field->onFocusHook = [](Probe& self, bool gained) {
        if (!gained)
            self.parent()->removeChild(&self);
    };
    // field's focus-loss hook removes field itself; focus still moves on to side, and the removed
    // field is destroyed.
    f.root->setFocus(f.side);
    EXPECT_EQ(f.destroyed, 1);
    EXPECT_EQ(f.root->focus(), f.side);
    EXPECT_EQ(f.panel->children().size(), 1u);
}

TEST(Root, TheFocusWidgetMayRemoveItsOwnSubtreeWhileThatSubtreeIsBeingRemoved) {
    Form f;
    f.root->setFocus(f.field);
    RootProbe::point(*f.root, {.hover = f.label});
    f.field->onFocusHook = [&](Probe&, bool gained) {
        if (!gained)
            f.content->removeChild(f.panel);
    };
    // The outer removal drops focus, and field's hook removes panel a second time; panel and its
    // two children are destroyed only once, and the hover pointer to label is cleared.
    f.content->removeChild(f.panel);
    EXPECT_EQ(f.destroyed, 3);
    EXPECT_EQ(f.root->hoverWidget(), nullptr);
    EXPECT_EQ(f.content->children().size(), 1u);
}

TEST(Root, ARemovalOutsideAnyEntryPointSurvivesItsOwnContainerBeingRemoved) {
    Form f;
    f.root->setFocus(f.field);
    f.field->onFocusHook = [&](Probe&, bool gained) {
        if (!gained)
            f.content->removeChild(f.panel); // the container whose removeChild is running
    };
    // Removing field from panel drops its focus, and the hook removes panel from content while
    // panel's own removeChild is still running; all three probes are destroyed and only side
    // remains.
    f.panel->removeChild(f.field);
    EXPECT_EQ(f.destroyed, 3);
    EXPECT_EQ(f.root->focus(), nullptr);
    ASSERT_EQ(f.content->children().size(), 1u);
    EXPECT_EQ(f.content->children()[0].get(), f.side);
}

TEST(Root, FocusIsNotGivenToAWidgetThatLeftTheTreeWhileTheOldFocusLetGo) {
    Form f;
    f.root->setFocus(f.field);
    f.field->onFocusHook = [&](Probe&, bool gained) {
        if (!gained)
            f.panel->removeChild(f.label);
    };
    f.log.clear();
    // field's focus-loss hook removes label, the widget about to take focus, so focus ends at null
    // and label's gain hook is never called.
    f.root->setFocus(f.label);
    EXPECT_EQ(f.destroyed, 1);
    EXPECT_EQ(f.root->focus(), nullptr);
    EXPECT_EQ(f.log, (std::vector<std::string>{"field lost (no focus)"}));

    // A probe on the stack that is never added to any tree.
    Probe loose("loose", {0, 0, 10, 10});
    f.root->setFocus(&loose);
    EXPECT_EQ(f.root->focus(), nullptr) << "a widget outside the tree never takes focus";
}
