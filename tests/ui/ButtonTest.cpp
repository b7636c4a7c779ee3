/*
 * Drives kel::Button directly through onPointer and onKey. It checks when the action fires and
 * which events report themselves handled, and how hiding or disabling the button or its container
 * stops both. It also checks how the button paints its normal, pressed and disabled looks on a
 * WidgetCanvas, and the accessibility description whose "press" action may be kept after the
 * button changes or is gone. Each Step row gives one pointer event with the handled result
 * onPointer must return for it.
 */
#include "ui/Button.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/ui/TestWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kel::Button;
using kel::PointerAction;
using kelspende::test::WidgetCanvas;

struct Step {
    PointerAction action;
    float x;
    int button;
    bool handled;
};

// y is fixed at 10, inside the 30-high bounds used below, so only x decides whether an event lands
// on the button.
kel::PointerEvent at(const Step& s) {
    kel::PointerEvent e;
    e.action = s.action;
    e.x = s.x;
    e.y = 10;
    e.button = s.button;
    return e;
}

// Only the key is set; every other field of the event keeps its default.
kel::KeyEvent key(kel::Key k) {
    kel::KeyEvent e;
    e.key = k;
    return e;
}

// Short aliases keep each table case on one row.
constexpr PointerAction Press = PointerAction::Press, Release = PointerAction::Release,
                        Double = PointerAction::DoublePress, Move = PointerAction::Move;

// Bounds run from x 0 to 100. A release at x 100 counts as outside, so the right edge is
// exclusive. Buttons 1 and 2 are refused outright. A secondary release during a primary press is
// refused and does not end the press, so the later primary release still fires. A release with no
// press is taken but does nothing. A double press is refused, so the release after it fires
// nothing more.
TEST(Button, FiresWhenAPrimaryPressIsReleasedInside) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int fired;
    } const cases[] = {
        {"click", {{Press, 50, 0, true}, {Release, 60, 0, true}}, 1},
        {"released outside", {{Press, 50, 0, true}, {Release, 120, 0, true}}, 0},
        {"released at the right edge", {{Press, 50, 0, true}, {Release, 100, 0, true}}, 0},
        {"release without a press", {{Release, 50, 0, true}}, 0},
        {"secondary click", {{Press, 50, 1, false}, {Release, 50, 1, false}}, 0},
        {"middle click", {{Press, 50, 2, false}, {Release, 50, 2, false}}, 0},
        {"secondary release after a primary press",
         {{Press, 50, 0, true}, {Release, 50, 1, false}, {Release, 50, 0, true}},
         1},
        {"double click fires once",
         {{Press, 50, 0, true}, {Release, 50, 0, true}, {Double, 50, 0, false}, {Release, 50, 0, true}},
         1},
        {"moves are not taken", {{Move, 50, 0, false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        // The lambda captures fired by reference, so each call of the action shows up in the count
        // checked below.
        Button button("Start", [&] { ++fired; });
        button.bounds = {0, 0, 100, 30};
        for (const Step& s : c.steps)
            EXPECT_EQ(button.onPointer(at(s)), s.handled);
        EXPECT_EQ(fired, c.fired);
        // Every sequence, handled or refused, must end with pressed cleared, so no case leaves the
        // button drawn as held.
        EXPECT_FALSE(button.pressed);
    }
}

// Enter and Space run the action straight away without setting pressed. Escape, a character, Left
// and None are refused. A button built with a null action still reports Enter as handled.
TEST(Button, EnterAndSpaceFireWithoutThePressedLook) {
    int fired = 0;
    Button button("Start", [&] { ++fired; });
    EXPECT_TRUE(button.onKey(key(kel::Key::Enter)));
    EXPECT_TRUE(button.onKey(key(kel::Key::Space)));
    EXPECT_FALSE(button.pressed);
    for (kel::Key k : {kel::Key::Escape, kel::Key::Character, kel::Key::Left, kel::Key::None})
        EXPECT_FALSE(button.onKey(key(k)));
    EXPECT_EQ(fired, 2);
    Button silent("Silent", nullptr);
    EXPECT_TRUE(silent.onKey(key(kel::Key::Enter))); // no action set: handled, nothing runs
}

// In each case a primary press has already been taken while the button had focus. Then the button
// or its page is hidden or disabled. The release must be refused and still clear pressed, keys and
// a new press must be refused, and the action must never run, so an ancestor's state counts as the
// button's own.
TEST(Button, HiddenOrDisabledIgnoresKeysAndPressesAlsoWithTheFocus) {
    struct Case {
        const char* name;
        bool hideButton, disableButton, hideParent, disableParent;
    } const cases[] = {
        {"hidden", true, false, false, false},
        {"disabled", false, true, false, false},
        {"in a hidden container", false, false, true, false},
        {"in a disabled container", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto page = std::make_unique<kel::test::Probe>("page", kel::Rect{0, 0, 900, 660});
        Button& button = page->addChild(std::make_unique<Button>("Next step", [&] { ++fired; }));
        button.bounds = {10, 10, 100, 30};
        // makeRoot takes ownership of the page, so a reference is kept first to change the page's
        // state afterwards.
        kel::Widget& pageRef = *page;
        auto root = kel::test::makeRoot(std::move(page));
        // The focus is set and asserted so the refused keys below cannot be put down to a missing
        // focus.
        root->setFocus(&button);
        ASSERT_EQ(root->focus(), &button);
        // This press is taken while everything is shown and enabled, so the change below happens
        // in the middle of a click.
        EXPECT_TRUE(button.onPointer(at({Press, 50, 0, true})));
        button.visible = !c.hideButton;
        button.enabled = !c.disableButton;
        pageRef.visible = !c.hideParent;
        pageRef.enabled = !c.disableParent;
        EXPECT_FALSE(button.onPointer(at({Release, 50, 0, true})));
        EXPECT_FALSE(button.pressed);
        EXPECT_FALSE(button.onKey(key(kel::Key::Space)));
        EXPECT_FALSE(button.onKey(key(kel::Key::Enter)));
        EXPECT_FALSE(button.onPointer(at({Press, 50, 0, true})));
        EXPECT_EQ(fired, 0);
    }
}

// Normal is a panel face with text ink, pressed is an accent face with ground ink, and disabled is
// a line face with text ink. The button spans x 10 to 130, so pixel (14, 14) lies on its face. The
// label is drawn once at size 14, and x + w/2 must be within 2 of 70, which is 10 + 120 / 2.
TEST(Button, PaintsItsStatesInTheThemeColours) {
    kel::Theme theme;
    struct Look {
        const char* name;
        bool enabled, pressed;
        std::uint32_t face, ink;
    } const looks[] = {
        {"normal", true, false, theme.panel, theme.text},
        {"pressed", true, true, theme.accent, theme.ground},
        {"disabled", false, false, theme.line, theme.text},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        WidgetCanvas frame(140, 50);
        Button button("Save", nullptr);
        button.bounds = {10, 10, 120, 30};
        button.enabled = l.enabled;
        button.pressed = l.pressed;
        frame.paint(button);
        EXPECT_EQ(frame.at(14, 14), l.face);
        ASSERT_EQ(frame.drawnTexts(), std::vector<std::string>{"Save"});
        EXPECT_EQ(frame.drawn[0].argb, l.ink);
        EXPECT_EQ(frame.drawn[0].size, 14.0f);
        // Centred on the button.
        const float centre = frame.drawn[0].x + frame.drawn[0].w / 2;
        EXPECT_NEAR(centre, 70, 2);
    }
}

// The label serves as tooltip and widget name. The description has the Button role and exactly one
// action, "press", and invoking that action runs the button's own action.
TEST(Button, DescribesItselfWithItsLabel) {
    int fired = 0;
    Button button("Copy text", [&] { ++fired; });
    EXPECT_EQ(button.tooltip(), "Copy text");
    EXPECT_EQ(button.name, "Copy text");
    EXPECT_TRUE(button.focusable);
    const kel::AccessInfo info = button.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::Button);
    EXPECT_EQ(info.name, kel::Text("Copy text"));
    ASSERT_EQ(info.actions.size(), 1u);
    EXPECT_EQ(info.actions[0].name, kel::Text("press"));
    info.actions[0].invoke();
    EXPECT_EQ(fired, 1);
}

// A description is a value an assistive client may keep: its "press" acts only while the button would take a
// click itself, and does nothing once the button is gone.
TEST(Button, ThePressActionActsOnlyWhileTheButtonTakesInput) {
    // The AccessInfo is taken while the button is shown and enabled. Each case then changes the
    // tree and invokes the kept action. Only the unchanged case may fire, and resetting root
    // destroys the page and the button, after which the call must do nothing.
    struct Case {
        const char* name;
        std::function<void(kel::Widget& page, std::unique_ptr<kel::Root>& root, Button& button)> change;
        int fired;
    } const cases[] = {
        {"shown and enabled", [](kel::Widget&, std::unique_ptr<kel::Root>&, Button&) {}, 1},
        {"hidden", [](kel::Widget&, std::unique_ptr<kel::Root>&, Button& b) { b.visible = false; }, 0},
        {"disabled", [](kel::Widget&, std::unique_ptr<kel::Root>&, Button& b) { b.enabled = false; }, 0},
        {"in a hidden page",
         [](kel::Widget& page, std::unique_ptr<kel::Root>&, Button&) { page.visible = false; }, 0},
        {"in a disabled page",
         [](kel::Widget& page, std::unique_ptr<kel::Root>&, Button&) { page.enabled = false; }, 0},
        {"gone with its tree", [](kel::Widget&, std::unique_ptr<kel::Root>& root, Button&) { root.reset(); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto page = std::make_unique<kel::test::Probe>("page", kel::Rect{0, 0, 900, 660});
        Button& button = page->addChild(std::make_unique<Button>("Send", [&] { ++fired; }));
        kel::Widget& pageRef = *page;
        auto root = kel::test::makeRoot(std::move(page));
        // Taken before the change, so the action invoked below was obtained while the button took
        // input.
        const kel::AccessInfo info = button.accessInfo();
        ASSERT_EQ(info.actions.size(), 1u);
        // root is passed by reference so the last case can destroy the whole tree, button
        // included.
        c.change(pageRef, root, button);
        info.actions[0].invoke();
        EXPECT_EQ(fired, c.fired);
    }
}

} // namespace
