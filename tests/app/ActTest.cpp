/*
 * Exercises the Act push button through its public surface. Pointer and key handlers drive its
 * pressedLook field and run the action callback. Painting onto a WidgetCanvas records sampled fill
 * colours and one text probe per drawn string, so the look can be checked by colour. Every test
 * sets bounds by hand before sending events, because whether a release counts as a click depends
 * on those bounds.
 */
#include "app/Act.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/app/WidgetEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::PointerAction;
using kelspende::test::pointerAt;
using kelspende::test::WidgetCanvas;
using kelspende::ui::Act;

// The pressed look starts only on a primary press and ends on the release. The action runs only
// when the release lands inside bounds: with a 200-wide box, a release at x=300 counts as outside.
// A move keeps the look on, even to a point outside the box.
TEST(Act, LooksPressedFromAPrimaryPressToItsRelease) {
    struct Case {
        const char* name;
        std::vector<kel::PointerEvent> events;
        std::vector<bool> lookAfter;
        // How many times the action must have run once all events of the case are replayed.
        int fired;
    } const cases[] = {
        {"click",
         {pointerAt(PointerAction::Press, 10, 10), pointerAt(PointerAction::Release, 10, 10)},
         {true, false},
         1},
        {"released outside",
         {pointerAt(PointerAction::Press, 10, 10), pointerAt(PointerAction::Release, 300, 10)},
         {true, false},
         0},
        {"a right-click never runs the action",
         {pointerAt(PointerAction::Press, 10, 10, 1), pointerAt(PointerAction::Release, 10, 10, 1)},
         {false, false},
         0},
        {"moves keep the look",
         {pointerAt(PointerAction::Press, 10, 10), pointerAt(PointerAction::Move, 300, 10)},
         {true, true},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        // A fresh Act for each case, so no pressed look carries over from the case before. The
        // lambda captures the counter by reference.
        Act act("Do this step again", [&] { ++fired; });
        act.bounds = {0, 0, 200, 36};
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            act.onPointer(c.events[i]);
            // lookAfter is indexed in step with events, so each case needs one expected look per
            // event.
            EXPECT_EQ(act.pressedLook, c.lookAfter[i]) << "after event " << i;
        }
        EXPECT_EQ(fired, c.fired);
    }
}

// A disabled Act returns false from both handlers, so its events stay unconsumed and can pass on
// elsewhere. It never turns on the pressed look.
TEST(Act, DisabledNeitherFiresNorLooksPressed) {
    int fired = 0;
    Act act("Start", [&] { ++fired; });
    act.bounds = {0, 0, 200, 36};
    act.enabled = false;
    EXPECT_FALSE(act.onPointer(pointerAt(PointerAction::Press, 10, 10)));
    EXPECT_FALSE(act.pressedLook);
    EXPECT_FALSE(act.onPointer(pointerAt(PointerAction::Release, 10, 10)));
    kel::KeyEvent space;
    space.key = kel::Key::Space;
    EXPECT_FALSE(act.onKey(space));
    EXPECT_EQ(fired, 0);
}

// The label is changed after construction. The tooltip, the accessible name and the drawn text
// must all follow the current label, not the constructor's.
TEST(Act, ItsLabelIsDrawnAnnouncedAndShownAsTooltip) {
    Act act("Next step", nullptr);
    act.label = "Finish";
    EXPECT_EQ(act.tooltip(), "Finish");
    const kel::AccessInfo info = act.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::Button);
    EXPECT_EQ(info.name, kel::Text("Finish"));
    ASSERT_EQ(info.actions.size(), 1u);
    EXPECT_EQ(info.actions[0].name, kel::Text("press"));
    WidgetCanvas frame(220, 40);
    act.bounds = {0, 0, 200, 36};
    frame.paint(act);
    EXPECT_EQ(frame.drawnTexts(), std::vector<std::string>{"Finish"});
}

// Each look is forced by setting enabled and pressedLook directly rather than through events. The
// point (20,8) lies in the face. The point (20,33) lies in the bar three units above the bottom
// edge at 36.
TEST(Act, PaintsNormalPressedAndDisabledLooks) {
    kel::Theme theme;
    struct Look {
        const char* name;
        bool enabled, pressed;
        std::uint32_t face, bar, ink;
    } const looks[] = {
        {"normal", true, false, 0xff2c3a33, 0xff7dffa8, theme.text},
        {"pressed", true, true, theme.accent, theme.ground, theme.ground},
        {"disabled", false, false, theme.ground, theme.ground, 0xff8e8b83},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        WidgetCanvas frame(220, 40);
        Act act("Save file", nullptr);
        act.bounds = {0, 0, 200, 36};
        act.enabled = l.enabled;
        act.pressedLook = l.pressed;
        frame.paint(act);
        EXPECT_EQ(frame.at(20, 8), l.face);
        EXPECT_EQ(frame.at(20, 33), l.bar);
        ASSERT_EQ(frame.drawn.size(), 1u);
        // The single text probe's ink colour changes with the look, just as the face and bar do.
        EXPECT_EQ(frame.drawn[0].argb, l.ink);
        if (!l.enabled) {
            // A y of 0.5 lands on the top border row, which is checked only in the disabled look.
            EXPECT_EQ(frame.at(100, 0.5f), theme.line); // the border
        }
    }
}

} // namespace
