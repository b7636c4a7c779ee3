/*
 * Drives three small input widgets, Check, Stepper and Segmented, with synthetic pointer and key
 * events. Each handler's return value says whether the event was consumed. Each onChange callback
 * records every reported value, so tests check both the final field and the exact sequence told.
 * Painting onto WidgetCanvas is checked by colours at fixed points and by the drawn texts.
 * accessInfo is checked for role, name, value and range.
 */
#include "app/Check.h"
#include "app/Segmented.h"
#include "app/Stepper.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/app/WidgetEvents.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using kel::Key;
using kel::PointerAction;
using kelspende::test::keyOf;
using kelspende::test::pointerAt;
using kelspende::test::WidgetCanvas;
using kelspende::ui::Check;
using kelspende::ui::Segmented;
using kelspende::ui::Stepper;

// Only a primary Press toggles. Release and DoublePress return false, so the second half of a
// double click doesn't toggle back. The press, Space and Enter give on, off, on, and the box ends
// on.
TEST(Check, TogglesOnPressEnterAndSpaceButOnceForADoubleClick) {
    std::vector<bool> told;
    Check check("Factory state", false, [&](bool on) { told.push_back(on); });
    EXPECT_TRUE(check.onPointer(pointerAt(PointerAction::Press, 5, 5)));
    EXPECT_FALSE(check.onPointer(pointerAt(PointerAction::Release, 5, 5)));
    EXPECT_FALSE(check.onPointer(pointerAt(PointerAction::DoublePress, 5, 5)));
    // Button index 1 is not the primary button, so this press is ignored.
    EXPECT_FALSE(check.onPointer(pointerAt(PointerAction::Press, 5, 5, 1))); // the primary button only
    EXPECT_TRUE(check.onKey(keyOf(Key::Space)));
    EXPECT_TRUE(check.onKey(keyOf(Key::Enter)));
    EXPECT_FALSE(check.onKey(keyOf(Key::Left)));
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(check.on);
}

TEST(Check, DrawsTheMarkOnlyWhenOnAndReportsAToggle) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        WidgetCanvas frame(300, 40);
        Check check("I agree", on, nullptr);
        check.bounds = {0, 0, 280, 30};
        frame.paint(check);
        // The sampled point matches the mark colour exactly when the box is on.
        EXPECT_EQ(frame.at(10, 21) == 0xff7dffa8u, on); // on the mark's corner
        EXPECT_EQ(frame.at(3, 23), 0xff0c1210u);        // the well, away from the mark
        ASSERT_EQ(frame.drawnTexts(), std::vector<std::string>{"I agree"});
        const kel::AccessInfo info = check.accessInfo();
        EXPECT_EQ(info.role, kel::AccessRole::Toggle);
        EXPECT_EQ(info.value, kel::Text(on ? "on" : "off"));
        EXPECT_TRUE(info.hasRange);
        // The toggle is reported as a 0 to 1 range: 1 when on, 0 when off.
        EXPECT_EQ(info.rangeValue, on ? 1.0f : 0.0f);
    }
}

// One stepper scenario. told lists every value passed to onChange in order. It stays empty when
// each step is blocked at a limit or lands between the buttons.
struct StepCase {
    const char* name;
    std::int32_t value, minValue, maxValue;
    std::vector<kel::PointerEvent> presses;
    std::vector<Key> keys;
    std::int32_t expected;
    std::vector<int> told;
};

TEST(Stepper, PressesAndKeysStepWithinTheLimits) {
    using A = PointerAction;
    // In a 150 by 38 box, x=140 hits the plus button at the right and x=10 the minus button at the
    // left. y=19 is the vertical middle.
    const auto plus = pointerAt(A::Press, 140, 19), minus = pointerAt(A::Press, 10, 19);
    // Unlike Check, a DoublePress on plus counts as one more step, so five quick clicks from 8
    // give 9 to 13.
    const auto plusAgain = pointerAt(A::DoublePress, 140, 19);
    const StepCase cases[] = {
        {"plus", 8, 0, 64, {plus}, {}, 9, {9}},
        {"minus", 8, 0, 64, {minus}, {}, 7, {7}},
        {"five quick clicks on plus count five",
         8,
         0,
         64,
         {plus, plusAgain, plus, plusAgain, plus},
         {},
         13,
         {9, 10, 11, 12, 13}},
        {"plus at the top", 64, 0, 64, {plus}, {Key::Up}, 64, {}},
        {"minus at the bottom", 0, 0, 64, {minus}, {Key::Down, Key::Left}, 0, {}},
        {"between the buttons", 8, 0, 64, {pointerAt(A::Press, 75, 19)}, {}, 8, {}},
        {"keys", 8, 0, 64, {}, {Key::Up, Key::Right, Key::Down, Key::Right}, 10, {9, 10, 9, 10}},
        {"the far end of the number range",
         std::numeric_limits<std::int32_t>::max(),
         0,
         std::numeric_limits<std::int32_t>::max(),
         {plus},
         {},
         std::numeric_limits<std::int32_t>::max(),
         {}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stepper stepper;
        stepper.bounds = {0, 0, 150, 38};
        stepper.value = c.value;
        stepper.minValue = c.minValue;
        stepper.maxValue = c.maxValue;
        std::vector<int> told;
        stepper.onChange = [&](int v) { told.push_back(v); };
        for (const kel::PointerEvent& e : c.presses)
            EXPECT_TRUE(stepper.onPointer(e));
        for (Key k : c.keys)
            EXPECT_TRUE(stepper.onKey(keyOf(k)));
        // In the keys case, Up and Right step up and Down steps down, so 8 goes 9, 10, 9, 10. At
        // the top, int32 max with plus stays put, without overflowing and without reporting.
        EXPECT_EQ(stepper.value, c.expected);
        EXPECT_EQ(told, c.told);
    }
    Stepper stepper;
    stepper.bounds = {0, 0, 150, 38};
    // Release, Wheel and Enter are not consumed by a stepper.
    EXPECT_FALSE(stepper.onPointer(pointerAt(A::Release, 140, 19)));
    EXPECT_FALSE(stepper.onPointer(pointerAt(A::Wheel, 140, 19, 0, 1)));
    EXPECT_FALSE(stepper.onKey(keyOf(Key::Enter)));
}

TEST(Stepper, DrawsItsValueAndDescribesItself) {
    WidgetCanvas frame(170, 50);
    Stepper stepper;
    stepper.bounds = {0, 0, 150, 38};
    stepper.value = 12;
    frame.paint(stepper);
    ASSERT_EQ(frame.drawnTexts(), std::vector<std::string>{"12"});
    // The number is centred: its probe's middle lies within 1.5 units of 75, half the 150 width.
    EXPECT_NEAR(frame.drawn[0].x + frame.drawn[0].w / 2, 75, 1.5f);
    EXPECT_EQ(frame.at(3, 19), 0xff2c3a33u);        // minus button
    EXPECT_EQ(frame.at(19, 19), kel::Theme().text); // minus sign
    EXPECT_EQ(frame.at(60, 5), 0xff0c1210u);        // well
    const kel::AccessInfo info = stepper.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::SpinButton);
    EXPECT_EQ(info.name, kel::Text("Expected controls"));
    EXPECT_EQ(info.value, kel::Text("12"));
    // Unlike Check, the stepper reports no range, even though it has limits.
    EXPECT_FALSE(info.hasRange);
}

// With two options across 200 units, a press left of 100 picks cell 0 and one to the right picks
// cell 1. Presses beyond either edge clamp to the nearest cell. Picking the current cell reports
// nothing. From the out-of-range index 7, Left lands on 1 and reports it.
TEST(Segmented, PressesAndKeysChooseACell) {
    struct Case {
        const char* name;
        std::int32_t selected;
        std::vector<kel::PointerEvent> presses;
        std::vector<Key> keys;
        std::int32_t expected;
        std::vector<int> told;
    } const cases[] = {
        {"right half", 0, {pointerAt(PointerAction::Press, 150, 10)}, {}, 1, {1}},
        {"same cell", 1, {pointerAt(PointerAction::Press, 150, 10)}, {}, 1, {}},
        {"far right clamps", 0, {pointerAt(PointerAction::Press, 900, 10)}, {}, 1, {1}},
        {"far left clamps", 1, {pointerAt(PointerAction::Press, -50, 10)}, {}, 0, {0}},
        {"right at the last option", 1, {}, {Key::Right}, 1, {}},
        {"left at the first option", 0, {}, {Key::Left}, 0, {}},
        {"right then left", 0, {}, {Key::Right, Key::Left}, 0, {1, 0}},
        {"out of range comes back", 7, {}, {Key::Left}, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segmented s;
        s.bounds = {0, 0, 200, 32};
        s.options = {"Readable", "JSON"};
        s.selected = c.selected;
        std::vector<int> told;
        s.onChange = [&](int i) { told.push_back(i); };
        for (const kel::PointerEvent& e : c.presses)
            EXPECT_TRUE(s.onPointer(e));
        for (Key k : c.keys)
            EXPECT_TRUE(s.onKey(keyOf(k)));
        EXPECT_EQ(s.selected, c.expected);
        EXPECT_EQ(told, c.told);
    }
    // With no options, presses and keys are not consumed and the accessible value is empty.
    Segmented none;
    none.bounds = {0, 0, 200, 32};
    EXPECT_FALSE(none.onPointer(pointerAt(PointerAction::Press, 50, 10)));
    EXPECT_FALSE(none.onKey(keyOf(Key::Up)));
    EXPECT_EQ(none.accessInfo().value, kel::Text(""));
}

TEST(Segmented, DrawsTheChosenCellRaisedAndUnderlined) {
    kel::Theme theme;
    WidgetCanvas frame(220, 40);
    Segmented s;
    s.bounds = {0, 0, 200, 32};
    s.options = {"Readable", "JSON"};
    s.selected = 1;
    frame.paint(s);
    // The unchosen left cell stays panel-coloured. The chosen right cell gets the raised face,
    // with the underline sampled at y=30 near the bottom of the 32-unit height.
    EXPECT_EQ(frame.at(50, 3), theme.panel);
    EXPECT_EQ(frame.at(150, 3), 0xff2c3a33u);
    EXPECT_EQ(frame.at(150, 30), 0xff7dffa8u);
    ASSERT_EQ(frame.drawnTexts(), (std::vector<std::string>{"Readable", "JSON"}));
    // The unchosen label is drawn dim and the chosen one in the normal text colour.
    EXPECT_EQ(frame.drawn[0].argb, theme.textDim);
    EXPECT_EQ(frame.drawn[1].argb, theme.text);
    const kel::AccessInfo info = s.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::RadioGroup);
    EXPECT_EQ(info.name, kel::Text("Choice"));
    EXPECT_EQ(info.value, kel::Text("JSON"));
}

} // namespace
