/*
 * Checks TextPane through its public fields: lines wraps the text to the bounds' width and records
 * lineCount, and onPointer turns wheel deltas into a clamped scroll, which needs those lines
 * first. A paint shows ^ and v marks when more text lies above or below. Widths come from the same
 * house font the theme hands the pane, so the cases follow the font instead of fixed pixel counts.
 */
#include "app/TextPane.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/app/WidgetEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelspende::test::pointerAt;
using kelspende::test::WidgetCanvas;
using kelspende::ui::TextPane;
using Lines = std::vector<std::string>;

kel::Theme houseTheme() {
    kel::Theme theme;
    theme.font = kel::houseFont::regular();
    return theme;
}

float widthOf(const std::string& s) {
    return kel::houseFont::regular()->width(s, 13, 1);
}

TEST(TextPane, WrapsAtTheLastBlankAndKeepsLineFeeds) {
    // This width fits "alpha beta" but not "alpha beta gamma", so the break has to fall at the
    // blank before gamma.
    const float roomForTwo = widthOf("alpha beta") + 28;
    struct Case {
        const char* name;
        std::string text;
        float w;
        Lines expected;
    } const cases[] = {
        {"fits", "alpha beta", 500, {"alpha beta"}},
        {"wraps at the last blank", "alpha beta gamma", roomForTwo, {"alpha beta", "gamma"}},
        {"a line without blanks is not broken",
         "abcdefghijklmnopqrstuvwxyz0123456789",
         60,
         {"abcdefghijklmnopqrstuvwxyz0123456789"}},
        {"a text ending with LF gives an empty last line", "one\n", 500, {"one"}},
        {"two LFs give an empty line between", "one\n\ntwo", 500, {"one", "", "two"}},
        {"a leading blank is no place to break", " abcdefghijklmnop", 60, {" abcdefghijklmnop"}},
    };
    const kel::Theme theme = houseTheme();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPane pane;
        pane.bounds = {0, 0, c.w, 200};
        pane.text = c.text;
        // lines also stores the number of lines it found in lineCount, which is checked next.
        EXPECT_EQ(pane.lines(theme, 1), c.expected);
        EXPECT_EQ(pane.lineCount, c.expected.size());
    }
}

// A delta of -0.5 gives 28.5, so one notch moves 57 units, and 10 lines in a 152-unit pane stop at
// 52. Three notches back up clamp at 0, and a NaN delta leaves the scroll alone.
TEST(TextPane, WheelScrollsThreeLinesPerNotchUpToTheEnd) {
    struct Case {
        const char* name;
        std::vector<float> deltas;
        float scroll;
    } const cases[] = {
        {"one notch down", {-0.5f}, 28.5f},
        {"stops at the end", {-1, -1}, 52},
        {"stops at the top", {-1, 3}, 0},
        {"not a number", {std::nanf("")}, 0},
    };
    const kel::Theme theme = houseTheme();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPane pane;
        pane.bounds = {0, 0, 400, 152};
        pane.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
        pane.lines(theme, 1); // as a paint would
        for (float d : c.deltas)
            EXPECT_TRUE(pane.onPointer(pointerAt(kel::PointerAction::Wheel, 5, 5, 0, d)));
        EXPECT_FLOAT_EQ(pane.scroll, c.scroll);
    }
    TextPane unpainted;
    unpainted.bounds = {0, 0, 400, 152};
    unpainted.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
    unpainted.onPointer(pointerAt(kel::PointerAction::Wheel, 5, 5, 0, -1));
    EXPECT_FLOAT_EQ(unpainted.scroll, 0); // no lines known yet
    // A press means nothing to the pane, so onPointer reports it as unhandled.
    EXPECT_FALSE(unpainted.onPointer(pointerAt(kel::PointerAction::Press, 5, 5)));
}

TEST(TextPane, ScrolledPaintShowsTheMarksAndSkipsHiddenLines) {
    struct Case {
        float scroll;
        bool up, down;
    } const cases[] = {{0, false, true}, {30, true, true}, {51.4f, true, true}, {52, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        WidgetCanvas frame(420, 170);
        TextPane pane;
        pane.bounds = {0, 0, 400, 152};
        pane.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
        pane.scroll = c.scroll;
        frame.paint(pane);
        std::vector<std::string> texts = frame.drawnTexts();
        const bool up = std::find(texts.begin(), texts.end(), "^") != texts.end();
        const bool down = std::find(texts.begin(), texts.end(), "v") != texts.end();
        EXPECT_EQ(up, c.up);
        EXPECT_EQ(down, c.down);
        EXPECT_EQ(frame.at(3, 3), 0xff0c1210u);
        // Line 1 has its baseline at 24 - scroll: gone once that is above the clip.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "1") != texts.end(), c.scroll < 24);
    }
    // The pane presents itself to accessibility as a text field named Result, whose value is its
    // text.
    TextPane pane;
    pane.text = "report";
    const kel::AccessInfo info = pane.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::TextField);
    EXPECT_EQ(info.name, kel::Text("Result"));
    EXPECT_EQ(info.value, kel::Text("report"));
}

} // namespace
