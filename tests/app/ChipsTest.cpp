/*
 * Tests the Chips grid of cards. The number of columns and rows follows from the bounds, and chips
 * are placed row by row. When more chips exist than cells, the last cell holds overflowText
 * instead of a card. The highlighted card is drawn with accent and ground colours swapped in. The
 * highlight index picks which card that is.
 */
#include "app/Chips.h"
#include "tests/app/WidgetCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelspende::test::WidgetCanvas;
using kelspende::ui::Chips;

// Builds n chips labelled "CC i" with a second line "ch 1", so every painted card yields two text
// probes.
std::vector<Chips::Chip> cards(int n) {
    std::vector<Chips::Chip> out;
    for (int i = 0; i < n; ++i)
        out.push_back({"CC " + std::to_string(i), "ch 1"});
    return out;
}

// An 868 by 244 area fits 7 columns by 4 rows, so 28 cells. With 29 chips, only 27 cards show and
// cell 28 holds the overflow. A NaN width falls back to 1 column. Its two rows give two cells, so
// 1 of 3 chips shows.
TEST(Chips, FillsTheGridAndKeepsTheLastCellForTheOverflow) {
    struct Case {
        const char* name;
        float w, h;
        int n;
        std::size_t columns, rows, shown;
    } const cases[] = {
        {"the wizard's area, full", 868, 244, 28, 7, 4, 28},
        {"one more than fits", 868, 244, 29, 7, 4, 27},
        {"a few", 868, 244, 3, 7, 4, 3},
        {"narrower than a card", 60, 30, 2, 1, 1, 0},
        {"nothing", 868, 244, 0, 7, 4, 0},
        {"a size that is not a number", std::nanf(""), 100, 3, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chips chips;
        chips.bounds = {0, 0, c.w, c.h};
        chips.chips = cards(c.n);
        EXPECT_EQ(chips.columns(), c.columns);
        EXPECT_EQ(chips.rows(), c.rows);
        EXPECT_EQ(chips.shownCount(), c.shown);
    }
}

TEST(Chips, DrawsCardsRowByRowWithTheOverflowTextLast) {
    kel::Theme theme;
    WidgetCanvas frame(880, 260);
    Chips chips;
    chips.bounds = {0, 0, 868, 244};
    chips.chips = cards(29);
    chips.highlight = 8; // second row, second column
    chips.overflowText = "+2";
    frame.paint(chips);
    // 27 cards with two texts each, plus one overflow text.
    ASSERT_EQ(frame.drawn.size(), 27u * 2 + 1);
    EXPECT_EQ(frame.drawn.back().text, "+2");
    // Columns repeat every 112 units. The overflow text is centred 52 units into the seventh
    // column's cell.
    EXPECT_NEAR(frame.drawn.back().x + frame.drawn.back().w / 2, 6 * 112 + 52, 1.5f);
    // Rows repeat every 54 units. With 7 columns, highlight 8 is row 1, column 1.
    EXPECT_EQ(frame.at(112 + 4, 54 + 4), theme.accent);
    EXPECT_EQ(frame.at(4, 4), theme.panel);
    EXPECT_EQ(frame.at(112 + 30, 54 + 43), theme.ground); // the lit card's bar
    EXPECT_EQ(frame.at(30, 43), 0xff7dffa8u);
    // Probe 16 is the first text of chip 8, since every chip contributes two probes in order.
    EXPECT_EQ(frame.drawn[16].text, "CC 8");
    EXPECT_EQ(frame.drawn[16].argb, theme.ground);
    EXPECT_EQ(frame.drawn[0].argb, theme.text);
    EXPECT_EQ(frame.drawn[1].argb, theme.textDim);
}

// A highlight index past the last card lights no card. The accessible value is the card count.
TEST(Chips, AHighlightBeyondTheCardsLightsNone) {
    kel::Theme theme;
    WidgetCanvas frame(880, 260);
    Chips chips;
    chips.bounds = {0, 0, 868, 244};
    chips.chips = cards(3);
    chips.highlight = 5;
    frame.paint(chips);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame.at(112.0f * i + 4, 4), theme.panel);
    const kel::AccessInfo info = chips.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::List);
    EXPECT_EQ(info.name, kel::Text("Controls found"));
    EXPECT_EQ(info.value, kel::Text("3"));
}

} // namespace
