/*
 * Drives StepBar through a bar 900 units wide and 36 high with three tabs, built by wizardBar, so
 * each tab is 300 units wide. Pointer tests check that only tabs before the current one call
 * onPick, that onPointer returns true exactly when it picks, and that current is left to the
 * owner. The painting test reads back drawn texts and pixels from WidgetCanvas, and the last test
 * checks the accessibility description.
 */
#include "app/StepBar.h"
#include "tests/app/WidgetCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kelspende::test::WidgetCanvas;
using kelspende::ui::StepBar;

std::unique_ptr<StepBar> wizardBar(int current) {
    auto bar = std::make_unique<StepBar>();
    bar->labels = {"Device", "Capture", "Send"};
    bar->current = current;
    bar->bounds = {0, 58, 900, 36};
    return bar;
}

// Events sit at y 18, half the bar's height; only x and the action vary between cases.
kel::PointerEvent press(float x, kel::PointerAction action = kel::PointerAction::Press) {
    kel::PointerEvent e;
    e.action = action;
    e.x = x;
    e.y = 18;
    return e;
}

TEST(StepBar, OnlyTabsLeftOfTheCurrentOneReact) {
    // Tab centres of a 900-wide bar of three, and the edges between them.
    struct Case {
        int current;
        float x;
        std::optional<int> picked;
    } const cases[] = {
        {0, 150, std::nullopt},
        {0, 450, std::nullopt},
        {0, 750, std::nullopt},
        {1, 150, 0},
        {1, 299.9f, 0},
        {1, 300, std::nullopt},
        {1, 750, std::nullopt},
        {2, 0, 0},
        {2, 150, 0},
        {2, 450, 1},
        {2, 599.9f, 1},
        {2, 600, std::nullopt},
        {2, 899, std::nullopt},
        {2, -350, std::nullopt},
        {7, 1300, std::nullopt},
    };
    // With current 1, only tab 0 (x below 300) picks: 299.9 picks it, while 300 already falls in
    // the current tab. Positions left of the bar or past its 900 width pick nothing, and current 7
    // picks nothing at x 1300.
    for (const Case& c : cases) {
        SCOPED_TRACE("current " + std::to_string(c.current) + " at x " + std::to_string(c.x));
        const auto owned = wizardBar(c.current);
        StepBar& bar = *owned;
        std::optional<int> picked;
        bar.onPick = [&](std::int32_t i) { picked = i; };
        // onPointer reports the event as handled exactly when a pick happened.
        EXPECT_EQ(bar.onPointer(press(c.x)), c.picked.has_value());
        EXPECT_EQ(picked, c.picked);
        EXPECT_EQ(bar.current, c.current); // the owner moves it, never the bar
    }
}

TEST(StepBar, IgnoresEverythingButPresses) {
    const auto owned = wizardBar(2);
    StepBar& bar = *owned;
    int picks = 0;
    bar.onPick = [&](std::int32_t) { ++picks; };
    // Release, Move and Wheel are not handled, while DoublePress counts as a press and picks once.
    for (kel::PointerAction a :
         {kel::PointerAction::Release, kel::PointerAction::Move, kel::PointerAction::Wheel})
        EXPECT_FALSE(bar.onPointer(press(150, a)));
    EXPECT_TRUE(bar.onPointer(press(150, kel::PointerAction::DoublePress)));
    EXPECT_EQ(picks, 1);

    // Without onPick, a press over a done tab is not handled.
    auto noPick = wizardBar(2);
    EXPECT_FALSE(noPick->onPointer(press(150)));
    // A bar with no labels has no tabs to pick even when current and onPick are set, so picks
    // stays at one.
    StepBar empty;
    empty.current = 2;
    empty.bounds = {0, 0, 900, 36};
    empty.onPick = [&](std::int32_t) { ++picks; };
    EXPECT_FALSE(empty.onPointer(press(150)));
    EXPECT_EQ(picks, 1);
}

TEST(StepBar, TabTextIsTheNumberTwoBlanksAndTheCapitalisedLabel) {
    EXPECT_EQ(StepBar::tabText(1, "Capture"), "2  CAPTURE");
    EXPECT_EQ(StepBar::tabText(0, "Gerät"), "1  GERÄT");
    EXPECT_EQ(StepBar::tabText(0, "Συσκευή"), "1  ΣΥΣΚΕΥΗ");
    EXPECT_EQ(StepBar::tabText(2, "Изпращане"), "3  ИЗПРАЩАНЕ");
    // The number is the index plus one, so index 9 gives two digits; an empty label still keeps
    // the two blanks.
    EXPECT_EQ(StepBar::tabText(9, ""), "10  ");
}

TEST(StepBar, PaintsDoneCurrentAndComingTabsApart) {
    WidgetCanvas frame(900, 100);
    const auto owned = wizardBar(1);
    StepBar& bar = *owned;
    frame.paint(bar);
    const kel::Theme& t = frame.theme;
    ASSERT_EQ(frame.drawnTexts(), (std::vector<std::string>{"1  DEVICE", "2  CAPTURE", "3  SEND"}));
    // Drawn in order: the done tab in the accent colour, the current tab in the text colour and
    // the coming tab in textDim.
    EXPECT_EQ(frame.drawn[0].argb, t.accent);
    EXPECT_EQ(frame.drawn[1].argb, t.text);
    EXPECT_EQ(frame.drawn[2].argb, t.textDim);
    // Each label is centred on its tab.
    for (int i = 0; i < 3; ++i) {
        const kel::TextProbe& p = frame.drawn[static_cast<std::size_t>(i)];
        EXPECT_NEAR(p.x + p.w / 2, 150 + 300 * i, 2.0f) << p.text;
    }
    const float barY = 58 + 36 - 5; // inside the 2-unit bar at h - 6
    EXPECT_EQ(frame.at(150, barY), t.accent);
    // The current tab's bar is drawn in a colour of its own, and the coming tab has no bar.
    EXPECT_EQ(frame.at(450, barY), 0xff7dffa8u);
    EXPECT_EQ(frame.at(750, barY), 0u);
    EXPECT_EQ(frame.at(305, barY), 0u);    // between the bars of two tabs
    EXPECT_EQ(frame.at(310, 62), t.panel); // the current tab's panel
    EXPECT_EQ(frame.at(10, 62), 0u);
    // The bottom row of the bar, at y 93, is in the line colour right up to the right edge.
    EXPECT_EQ(frame.at(899, 58 + 35), t.line);
}

TEST(StepBar, DescribesItselfByTheCurrentLabel) {
    const auto owned = wizardBar(1);
    StepBar& bar = *owned;
    kel::AccessInfo info = bar.access();
    EXPECT_EQ(info.role, kel::AccessRole::Group);
    EXPECT_EQ(info.name, kel::Text("Steps"));
    EXPECT_EQ(info.value, kel::Text("Capture"));
    EXPECT_TRUE(info.actions.empty());
    // A current index out of range on either side gives an empty value instead of a label.
    for (int outside : {-1, 3}) {
        bar.current = outside;
        EXPECT_TRUE(bar.access().value.empty());
    }
}

} // namespace
