/*
 * Paints a Group into a 200 x 100 pixel frame over white and samples its pixels to check what each
 * setting draws. An unframed group leaves the frame untouched. A framed group draws a rounded
 * panel, and with a title it also draws a rule and inked title text. The last test reads the
 * accessibility description that the title gives.
 */
#include "TestWidgets.h"

#include "draw/Font.h"
#include "ui/Group.h"

#include <gtest/gtest.h>

using namespace kel;
using namespace kel::test;

namespace {

constexpr std::uint32_t kWhite = 0xffffffffu;

// Paints a 200 x 100 group at (0, 0) over white.
void paintGroup(PixelFrame& f, Group& g, const Theme& theme) {
    // White goes down first, so any pixel the group leaves alone reads kWhite; the unframed test
    // and the rounded-corner check depend on that.
    f.ctx.setFillStyle(raster::Style(kWhite));
    f.ctx.fillAll();
    g.bounds = Rect{0, 0, 200, 100};
    g.paint(f.canvas, theme);
}

} // namespace

TEST(Group, UnframedDrawsNothingEvenWithATitle) {
    Theme theme;
    theme.boldFont = houseFont::bold();
    Group g;
    g.title = Text("Device");
    g.framed = false;
    PixelFrame f(200, 100);
    paintGroup(f, g, theme);
    // Every third pixel in both directions spans the whole frame at a ninth of the cost, and
    // ASSERT stops at the first painted one.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(f.at(x, y), kWhite) << x << "," << y;
}

TEST(Group, FramedWithoutTitleDrawsThePanelAlone) {
    Theme theme;
    Group g;
    PixelFrame f(200, 100);
    paintGroup(f, g, theme);
    EXPECT_EQ(f.at(100, 50), theme.panel);
    EXPECT_EQ(f.at(100, 21), theme.panel) << "no rule without a title";
    EXPECT_EQ(f.at(100, 22), theme.panel);
    EXPECT_EQ(f.at(0, 0), kWhite) << "rounded corner";
}

TEST(Group, TitleAndRuleOnAFramedGroup) {
    Theme theme;
    theme.font = houseFont::regular();
    theme.boldFont = houseFont::bold();
    Group g;
    g.title = Text("Device");
    PixelFrame f(200, 100);
    paintGroup(f, g, theme);
    // The rule from x 10 to 190 straddles rows 21 and 22.
    EXPECT_NE(f.at(100, 21), theme.panel);
    EXPECT_NE(f.at(100, 22), theme.panel);
    // x 5 and x 195 lie outside the rule's 10 to 190 span, so row 22 still shows the panel there.
    EXPECT_EQ(f.at(5, 22), theme.panel);
    EXPECT_EQ(f.at(195, 22), theme.panel);
    int inked = 0; // the title sits between x 10 and its advance, above baseline 16
    for (int y = 4; y < 17; ++y)
        for (int x = 10; x < 60; ++x)
            inked += f.at(x, y) != theme.panel;
    // More than 20 off-panel pixels in the 50 x 13 box count as a drawn title, without depending
    // on exact glyph shapes.
    EXPECT_GT(inked, 20);
}

TEST(Group, DescribesItselfAsAGroupNamedByItsTitle) {
    Group g;
    g.title = Text("Pads");
    const AccessInfo i = g.access();
    EXPECT_EQ(i.role, AccessRole::Group);
    EXPECT_EQ(i.name.str(), "Pads");
    EXPECT_FALSE(i.hasRange);
    EXPECT_TRUE(i.actions.empty());
}
