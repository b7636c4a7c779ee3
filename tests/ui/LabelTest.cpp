#include "ui/Label.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/ui/RootProbe.h"
#include "tests/ui/TestWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using kel::Label;
using kel::Marquee;
using kelspende::test::WidgetCanvas;

// These tests run with full motion; reduced motion is read once per process, so its test forks.
const bool kFullMotion = [] {
    setenv("KEL_REDUCE_MOTION", "0", 1);
    return true;
}();

float widthOf(const std::string& s, float size) {
    return kel::houseFont::regular()->width(s, size, 1);
}

// A text of the house font that is 400 units wide at size 20 within a tenth of a unit.
std::string wideText() {
    std::string s;
    while (widthOf(s + "m", 20) <= 400)
        s += "m";
    return s;
}

TEST(Label, DrawsByAlignment) {
    struct Case {
        Label::Align align;
        float left; // where the text starts
    };
    const float w = widthOf("Hello", 14);
    const Case cases[] = {
        {Label::Align::Left, 0},
        {Label::Align::Center, 100 - w / 2},
        {Label::Align::Right, 200 - w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        WidgetCanvas frame(220, 40);
        Label label("Hello", c.align, 14);
        label.bounds = {0, 0, 200, 30};
        label.marquee = true; // scrolls only when left-aligned and too wide: neither here
        frame.paint(label);
        ASSERT_EQ(frame.drawnTexts(), std::vector<std::string>{"Hello"});
        EXPECT_NEAR(frame.drawn[0].x, c.left, 2);
        EXPECT_EQ(frame.drawn[0].argb, frame.theme.text);
        EXPECT_FALSE(label.ellipsised);
        EXPECT_EQ(label.tooltip(), "");
    }
}

TEST(Label, TextProviderReplacesTheText) {
    Label label("fixed", Label::Align::Left, 14);
    label.textProvider = [] { return std::string("provided"); };
    EXPECT_EQ(label.shown(), "provided");
    const kel::AccessInfo info = label.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::StaticText);
    EXPECT_EQ(info.name, kel::Text("provided"));
    EXPECT_EQ(info.value, kel::Text("provided"));
    EXPECT_FALSE(label.focusable);
}

TEST(Marquee, WaitsThenScrollsAndWraps) {
    // A 300-unit box and a 400-unit text: one period is 400 + 48 units, 448 / 30 seconds.
    Marquee m;
    m.setContent("text", 400, 300);
    ASSERT_TRUE(m.overflowing());
    struct Check {
        int quarters; // ticks of 250 ms so far
        float offset;
    } const checks[] = {{1, 0}, {8, 0}, {9, 7.5f}, {12, 30}, {60, 390}};
    int done = 0;
    for (const Check& c : checks) {
        for (; done < c.quarters; ++done)
            m.advance(250);
        SCOPED_TRACE(c.quarters);
        EXPECT_NEAR(m.offset, c.offset, 0.01f);
    }
    // 2000 ms plus 448 / 30 s in all: back at the start.
    for (double left = 448.0 / 30 * 1000 - (done - 8) * 250.0; left > 0; left -= 250)
        m.advance(std::min(left, 250.0));
    EXPECT_TRUE(m.offset < 0.01f || m.offset > 447.99f) << m.offset;
}

TEST(Marquee, ATickIsLimitedToAQuarterSecond) {
    Marquee m;
    m.setContent("text", 400, 300);
    for (int i = 0; i < 8; ++i)
        m.advance(250);
    m.advance(1000);
    EXPECT_FLOAT_EQ(m.offset, 7.5f);
}

TEST(Marquee, SameContentKeepsThePositionAndAChangeRestartsTheWait) {
    Marquee m;
    m.setContent("text", 400, 300);
    for (int i = 0; i < 12; ++i)
        m.advance(250);
    ASSERT_GT(m.offset, 0);
    const float before = m.offset;
    m.setContent("text", 400, 300);
    EXPECT_EQ(m.offset, before);
    m.setContent("text", 400, 280);
    EXPECT_EQ(m.offset, 0);
    EXPECT_EQ(m.waitMs, 0);
    m.advance(250);
    EXPECT_EQ(m.offset, 0);
}

TEST(Marquee, EllipsiseCutsWholeCodePoints) {
    // Widths in bytes, so the ellipsis counts three.
    const auto bytes = [](const std::string& s) { return static_cast<float>(s.size()); };
    const std::string accented = "a\xC3\xA9\xC3\xA9"
                                 "b";
    struct Case {
        std::string text;
        float max;
        std::string expected;
    } const cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 5, "ab\xE2\x80\xA6"},
        {accented, 6, accented},
        {accented, 5, "a\xE2\x80\xA6"},
        {"a\xC3\xA9\xC3\xA9\xC3\xA9", 6, "a\xC3\xA9\xE2\x80\xA6"},
        {"\xCE\xA9\xCE\xA9", 2, "\xE2\x80\xA6"}, // nothing fits but the ellipsis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Marquee::ellipsise(c.text, c.max, bytes), c.expected);
    }
}

TEST(Label, AWideMarqueeScrollsClippedWithFades) {
    const std::string text = wideText();
    auto content = std::make_unique<kel::test::Probe>("page", kel::Rect{0, 0, 900, 660});
    Label& label = content->addChild(std::make_unique<Label>(text, Label::Align::Left, 20));
    label.bounds = {0, 0, 300, 30};
    label.marquee = true;
    auto root = kel::test::makeRoot(std::move(content));

    WidgetCanvas frame(340, 40);
    frame.paint(label);
    EXPECT_TRUE(label.scroller.overflowing());
    // The copy that follows starts 48 units after the end, outside the box.
    EXPECT_EQ(frame.drawn.size(), 1u);
    // Above the letters: the right fade is nearly opaque at its end and clear before it; no left fade yet.
    const auto alpha = [&](float x) { return frame.at(x, 1) >> 24; };
    EXPECT_GT(alpha(299.5f), 0xF0u);
    EXPECT_EQ(alpha(280), 0u);
    EXPECT_EQ(alpha(0.5f), 0u);
    EXPECT_EQ(alpha(300.5f), 0u); // clipped to the label

    // Ticks: the first 2 s only wait, then each whole unit moved asks for one repaint.
    kel::RootProbe::settle(*root);
    for (int i = 0; i < 8; ++i)
        label.tick(250);
    EXPECT_TRUE(root->dirty().empty());
    label.tick(250);
    EXPECT_FALSE(root->dirty().empty());
    EXPECT_NEAR(label.scroller.offset, 7.5f, 0.01f);

    // Paused while held and while the pointer rests on it.
    struct Pause {
        const char* name;
        bool held, hovered;
    } const pauses[] = {{"held", true, false}, {"hovered", false, true}};
    for (const Pause& p : pauses) {
        SCOPED_TRACE(p.name);
        label.held = p.held;
        kel::RootProbe::point(*root, {.hover = p.hovered ? &label : nullptr});
        const float before = label.scroller.offset;
        label.tick(250);
        EXPECT_EQ(label.scroller.offset, before);
    }
    label.held = false;
    kel::RootProbe::point(*root, {});
    // And while the window is inactive.
    kel::Event away;
    away.type = kel::EventType::FocusOut;
    root->event(away);
    const float before = label.scroller.offset;
    label.tick(250);
    EXPECT_EQ(label.scroller.offset, before);
    kel::Event back;
    back.type = kel::EventType::FocusIn;
    root->event(back);
    label.tick(250);
    EXPECT_NEAR(label.scroller.offset, 15, 0.01f);
    // Once the text has moved, the left edge fades too.
    WidgetCanvas moved(340, 40);
    moved.paint(label);
    EXPECT_GT(moved.at(0.5f, 1) >> 24, 0xF0u);
}

TEST(Label, PressAndReleaseHoldOnlyAScrollingLabel) {
    kel::PointerEvent press;
    press.action = kel::PointerAction::Press;
    kel::PointerEvent release = press;
    release.action = kel::PointerAction::Release;

    Label fits("short", Label::Align::Left, 14);
    fits.bounds = {0, 0, 300, 30};
    fits.marquee = true;
    WidgetCanvas frame(340, 40);
    frame.paint(fits);
    EXPECT_FALSE(fits.onPointer(press));

    Label wide(wideText(), Label::Align::Left, 20);
    wide.bounds = {0, 0, 300, 30};
    wide.marquee = true;
    frame.paint(wide);
    EXPECT_TRUE(wide.onPointer(press));
    EXPECT_TRUE(wide.held);
    EXPECT_TRUE(wide.onPointer(release));
    EXPECT_FALSE(wide.held);
}

TEST(Label, ATextThatFitsNeverAsksForRepaints) {
    auto content = std::make_unique<kel::test::Probe>("page", kel::Rect{0, 0, 900, 660});
    Label& label = content->addChild(std::make_unique<Label>("fits", Label::Align::Left, 14));
    label.bounds = {0, 0, 300, 30};
    label.marquee = true;
    auto root = kel::test::makeRoot(std::move(content));
    WidgetCanvas frame(340, 40);
    frame.paint(label);
    kel::RootProbe::settle(*root);
    for (int i = 0; i < 40; ++i)
        label.tick(250);
    EXPECT_TRUE(root->dirty().empty());
}

// Runs in a child process: reduced motion is read once per process.
[[noreturn]] void paintWithReducedMotion() {
    setenv("KEL_REDUCE_MOTION", "1", 1);
    const std::string text = wideText();
    Label label(text, Label::Align::Left, 20);
    label.bounds = {0, 0, 300, 30};
    label.marquee = true;
    WidgetCanvas frame(340, 40);
    frame.paint(label);
    const bool cut = frame.drawn.size() == 1 && frame.drawn[0].text.size() < text.size() &&
                     frame.drawn[0].text.ends_with("\xE2\x80\xA6") && widthOf(frame.drawn[0].text, 20) <= 300;
    label.tick(5000);
    const bool still = label.scroller.offset == 0;
    std::_Exit(cut && label.ellipsised && label.tooltip() == text && still ? 0 : 1);
}

TEST(Label, ReducedMotionCutsTheTextAndOffersItAsTooltip) {
    // A fresh process: this one may have read the motion preference already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(paintWithReducedMotion(), ::testing::ExitedWithCode(0), "");
}

} // namespace
