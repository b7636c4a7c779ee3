/*
 * Checks the Words text block: how lines() breaks text at a width using the block's own size and a
 * given scale, where paint puts the first baseline and which lines it drops below the bounds, the
 * colour for each Tone, and that the text function is called afresh on every paint and query.
 * WidgetCanvas records each drawn run with its position, size and colour in drawn. The static
 * wrapInto is checked without a Words object.
 */
#include "app/Words.h"
#include "tests/app/WidgetCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kelspende::test::WidgetCanvas;
using kelspende::ui::Tone;
using kelspende::ui::Words;
using Lines = std::vector<std::string>;

kel::Font& regular() {
    return *kel::houseFont::regular();
}

// Defaults of size 14 and scale 1 match the size the tests give Words, so a width taken from here
// is exactly the room one line needs.
float widthOf(const std::string& text, float size = 14, float scale = 1) {
    return regular().width(text, size, scale);
}

TEST(Words, WrapsWordsGreedily) {
    // At exactly this width "alpha beta" fits, so the cases probe both sides of the limit: equal
    // width keeps one line, 0.5 less breaks it.
    const float roomForTwo = widthOf("alpha beta");
    // The line-feed cases show a final line feed ends a line without opening one, so "alpha\n\n"
    // gives a single empty line. A word wider than the block gets a line of its own and is never
    // split.
    struct Case {
        const char* name;
        std::string text;
        float width;
        Lines expected;
    } const cases[] = {
        {"empty text", "", 500, {}},
        {"one line", "alpha beta", 500, {"alpha beta"}},
        {"exactly as wide as the block", "alpha beta", roomForTwo, {"alpha beta"}},
        {"a little too wide", "alpha beta", roomForTwo - 0.5f, {"alpha", "beta"}},
        {"greedy fill", "alpha beta gamma delta", roomForTwo, {"alpha beta", "gamma", "delta"}},
        {"two line feeds leave an empty line", "alpha\n\nbeta", 500, {"alpha", "", "beta"}},
        {"a trailing line feed adds no line", "alpha\n", 500, {"alpha"}},
        {"two trailing line feeds add one empty line", "alpha\n\n", 500, {"alpha", ""}},
        {"a lone line feed", "\n", 500, {""}},
        {"runs of blanks count once", "  alpha    beta  ", 500, {"alpha beta"}},
        {"blanks before a line feed", "alpha   \n beta", 500, {"alpha", "beta"}},
        {"an over-long word stands alone",
         "a Donaudampfschifffahrtsgesellschaft b",
         widthOf("a b"),
         {"a", "Donaudampfschifffahrtsgesellschaft", "b"}},
        {"an over-long first word",
         "Donaudampfschifffahrtsgesellschaft",
         20,
         {"Donaudampfschifffahrtsgesellschaft"}},
        {"non-Latin words",
         "Συσκευή MIDI Устройство",
         widthOf("Συσκευή MIDI"),
         {"Συσκευή MIDI", "Устройство"}},
    };
    Words words;
    words.size = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(words.lines(regular(), c.text, c.width, 1.0f), c.expected);
    }
}

TEST(Words, MeasuresAtItsOwnSizeAndScale) {
    const std::string text = "alpha beta";
    Words words;
    words.size = 14;
    const float at14 = widthOf(text, 14);
    EXPECT_EQ(words.lines(regular(), text, at14, 1.0f).size(), 1u);
    // The width that held the text at 14 no longer holds it at 20, so lines measures with
    // words.size rather than a fixed size.
    words.size = 20;
    EXPECT_EQ(words.lines(regular(), text, at14, 1.0f).size(), 2u);
    // A block measured at scale 2 wraps where text of that scale's widths would overflow.
    words.size = 14;
    const float at14x2 = widthOf(text, 14, 2);
    EXPECT_EQ(words.lines(regular(), text, at14x2, 2.0f).size(), 1u);
    EXPECT_EQ(words.lines(regular(), text, at14x2 - 0.25f, 2.0f).size(), 2u);
}

TEST(Words, DrawsOneLineAtTheBaselineBelowItsSize) {
    WidgetCanvas frame(300, 40);
    Words words;
    words.text = [] { return std::string("Mint"); }; // no descender
    words.bounds = {10, 5, 280, 22};
    words.size = 14;
    words.bold = true;
    frame.paint(words);
    ASSERT_EQ(frame.drawnTexts(), Lines{"Mint"});
    EXPECT_EQ(frame.drawn[0].size, 14.0f);
    // The ink sits on the baseline at y 5 + 15: nothing of a capital reaches below it, the stem above it.
    EXPECT_LE(frame.drawn[0].y + frame.drawn[0].h, 21.0f);
    // With the check above this allows one pixel either way around the baseline at 20.
    EXPECT_GE(frame.drawn[0].y + frame.drawn[0].h, 19.0f);
    EXPECT_GE(frame.drawn[0].x, 10.0f);
}

TEST(Words, DropsLinesWhoseBaselineFallsBelowTheBlock) {
    // Baselines at 15, 34.6, 54.2 and 73.8: a block 30 high has room for those at most 30 + 14 = 44.
    struct Case {
        float height;
        Lines expected;
    } const cases[] = {
        {30, {"one", "two"}},
        {41, {"one", "two", "three"}},
        {200, {"one", "two", "three", "four"}},
        {1, {"one"}}, // a baseline exactly at the limit is drawn
        {0, {}},
    };
    // With the limit at height + 14, height 41 allows 55 and so the third baseline at 54.2. Height
    // 1 gives exactly 15, the first baseline, and height 0 gives 14, which none reaches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        WidgetCanvas frame(300, 300);
        Words words;
        words.text = [] { return std::string("one\ntwo\nthree\nfour"); };
        words.bounds = {0, 0, 280, c.height};
        words.wrap = true;
        frame.paint(words);
        EXPECT_EQ(frame.drawnTexts(), c.expected);
    }
}

// Normal, Dim and Accent take theme colours, Warning and Error fixed constants, and values outside
// the enum such as 7 and -1 the normal text colour. Expected theme colours come from a default
// Theme, so frame.theme must hold the same values.
TEST(Words, PaintsEachToneInItsColour) {
    kel::Theme theme;
    struct Case {
        Tone tone;
        std::uint32_t argb;
    } const cases[] = {
        {Tone::Normal, theme.text},          {Tone::Dim, theme.textDim}, {Tone::Accent, theme.accent},
        {Tone::Warning, 0xffe3b45a},         {Tone::Error, 0xffe58b7a},  {static_cast<Tone>(7), theme.text},
        {static_cast<Tone>(-1), theme.text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tone));
        WidgetCanvas frame(200, 30);
        Words words;
        words.text = [] { return std::string("Status"); };
        words.bounds = {0, 0, 200, 22};
        words.tone = c.tone;
        frame.paint(words);
        ASSERT_EQ(frame.drawn.size(), 1u);
        EXPECT_EQ(frame.drawn[0].argb, c.argb);
    }
}

// paint calls text once and draws "text 1". access then reads it a single time for both name and
// value: a second call would have made the value "text 3".
TEST(Words, AsksForItsTextOnEveryPaintAndQuery) {
    int calls = 0;
    Words words;
    words.text = [&] { return "text " + std::to_string(++calls); };
    words.bounds = {0, 0, 200, 22};
    WidgetCanvas frame(200, 30);
    frame.paint(words);
    const kel::AccessInfo info = words.access();
    EXPECT_EQ(info.role, kel::AccessRole::StaticText);
    EXPECT_EQ(info.name, kel::Text("text 2"));
    EXPECT_EQ(info.value, kel::Text("text 2"));
    EXPECT_EQ(frame.drawnTexts(), Lines{"text 1"});
}

TEST(Words, WithoutATextFunctionPaintAndQueryThrow) {
    Words words;
    WidgetCanvas frame(100, 30);
    // paint is called directly on a Canvas over the frame's pixels. With no text function set, the
    // call throws std::bad_function_call out of both paint and access.
    kel::Canvas canvas(&frame.pixels.ctx);
    EXPECT_THROW(words.paint(canvas, frame.theme), std::bad_function_call);
    EXPECT_THROW(words.access(), std::bad_function_call);
}

TEST(Words, WrapIntoMeasuresSmallTextAsThirteen) {
    // At size 10 the two words fit; measured as 13 they do not, so the text is drawn on two lines.
    const std::string text = "alpha beta";
    // The width lies halfway between the text's widths at 10 and 13, so it holds the text at 10
    // but not at 13. Two lines drawn at size 10 show that wrapInto measures as 13 and draws at the
    // given size.
    const float width = (widthOf(text, 10) + widthOf(text, 13)) / 2;
    ASSERT_LT(widthOf(text, 10), width);
    WidgetCanvas frame(300, 100);
    kel::Canvas canvas(&frame.pixels.ctx);
    EXPECT_EQ(Words::wrapInto(canvas, frame.theme, text, 10, 20, 4, width, 0xff123456), 2);
    ASSERT_EQ(frame.drawnTexts(), (Lines{"alpha", "beta"}));
    EXPECT_EQ(frame.drawn[0].size, 10.0f);
    EXPECT_EQ(frame.drawn[0].argb, 0xff123456u);
    // No height limit: a long paragraph is drawn whole.
    frame.drawn.clear();
    // Six line feeds give seven lines, and the return value counts the lines drawn.
    EXPECT_EQ(Words::wrapInto(canvas, frame.theme, "a\nb\nc\nd\ne\nf\ng", 14, 0, 0, 100, 0xffffffff), 7);
    EXPECT_EQ(frame.drawn.size(), 7u);
}

} // namespace
