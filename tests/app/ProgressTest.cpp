/*
 * Tests the Progress bar widget: fillWidth's arithmetic, the pixels it paints into a WidgetCanvas,
 * and the phase that tick advances for the sweeping block. It also checks which strip tick marks
 * dirty in a Root and the bar's accessibility description. Painted places a bar at a fixed spot
 * and samples its middle row, so the two ink constants tell track from fill.
 */
#include "app/Progress.h"
#include "tests/app/WidgetCanvas.h"
#include "ui/Group.h"
#include "ui/Root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kelspende::test::WidgetCanvas;
using kelspende::ui::Progress;

constexpr std::uint32_t kTrackInk = 0xff0c1210u;
constexpr std::uint32_t kFillInk = 0xff7dffa8u;

// With width 868 the fill spans an inner width of 866 and value is clamped to 0..1, so 0.5 gives
// 433, 0.25 gives 216.5 and 2 gives 866. With height 8 the result never falls below 6, so 0 and
// 0.001 both still draw a dot.
TEST(Progress, FillWidthKeepsARoundDotAndStopsAtTheInnerWidth) {
    struct Case {
        double value;
        float expected;
    } const cases[] = {{0.5, 433}, {0, 6}, {2, 866}, {1, 866}, {0.001, 6}, {0.25, 216.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(Progress::fillWidth(c.value, 868, 8), c.expected);
    }
}

struct Painted {
    WidgetCanvas frame{900, 20};
    Progress bar;
    // The bar sits at x 16, rows 6 to 14, in a 900 by 20 frame; at samples row 10, inside the bar.
    explicit Painted(std::function<double()> value, bool active = true, float phase = 0) {
        bar.bounds = {16, 6, 868, 8};
        bar.value = std::move(value);
        bar.active = [active] { return active; };
        bar.phase = phase;
        frame.paint(bar);
    }
    std::uint32_t at(float x) const { return frame.at(x, 10); }
};

TEST(Progress, FillsTheValueOfItsInnerWidth) {
    Painted half([] { return 0.5; });
    // Half fills 433 units from x 17, so 430 lies inside the fill and 436 past it.
    EXPECT_EQ(half.at(16 + 1 + 430), kFillInk);
    EXPECT_EQ(half.at(16 + 1 + 436), kTrackInk);
    Painted full([] { return 2.0; });
    EXPECT_EQ(full.at(16 + 860), kFillInk);
    // x 5 is left of the bar, where nothing is painted and the pixel stays 0.
    EXPECT_EQ(full.at(5), 0u);
    Painted none([] { return 0.0; });
    EXPECT_EQ(none.at(16 + 4), kFillInk);
    EXPECT_EQ(none.at(16 + 10), kTrackInk);
}

TEST(Progress, InactiveShowsOnlyTheTrack) {
    Painted idle([] { return 1.0; }, false);
    for (float x : {20.0f, 450.0f, 880.0f})
        EXPECT_EQ(idle.at(x), kTrackInk);
    // A bar whose active function was never set paints only the track, like an inactive one.
    Progress noActivity;
    noActivity.bounds = {16, 6, 868, 8};
    noActivity.value = [] { return 1.0; };
    WidgetCanvas frame(900, 20);
    frame.paint(noActivity);
    EXPECT_EQ(frame.at(450, 10), kTrackInk);
}

TEST(Progress, NegativeOrMissingValueSweepsAQuarterBlock) {
    const kel::Theme theme;
    // Block of 217 units at x = (868 - 217) x phase.
    Painted start([] { return -1.0; }, true, 0.0f);
    // A negative value or no value function draws an accent-coloured block. At phase 0.5 it starts
    // at (868 - 217) * 0.5 = 325.5, so 100 is track and 325.5 + 108 is block. At 0.99 the block
    // reaches the right end.
    EXPECT_EQ(start.at(16 + 100), theme.accent);
    EXPECT_EQ(start.at(16 + 230), kTrackInk);
    Painted middle([] { return -1.0; }, true, 0.5f);
    EXPECT_EQ(middle.at(16 + 100), kTrackInk);
    EXPECT_EQ(middle.at(16 + 325.5f + 108), theme.accent);
    Painted missing(nullptr, true, 0.99f);
    EXPECT_EQ(missing.at(16 + 860), theme.accent);
    EXPECT_EQ(missing.at(16 + 600), kTrackInk);
}

// Two steps of 833.5 ms wrap the phase to about 0.0002, so a full sweep takes slightly under 1667
// ms. Phase keeps advancing while the bar is inactive, and ten periods at once still land in [0,
// 1).
TEST(Progress, PhaseSweepsOncePer1667MsAndWraps) {
    Progress bar;
    bar.tick(833.5);
    EXPECT_NEAR(bar.phase, 0.5, 3e-4);
    bar.tick(833.5);
    EXPECT_NEAR(bar.phase, 0.0002, 3e-4); // jumped back to the start
    bar.active = [] { return false; };
    bar.tick(500);
    EXPECT_NEAR(bar.phase, 0.3002, 3e-4); // it runs on while inactive
    bar.tick(10 * 1667.0 / 1.0002);
    EXPECT_GE(bar.phase, 0.0f);
    EXPECT_LT(bar.phase, 1.0f);
}

TEST(Progress, TickRepaintsTheBarOnlyWhileActive) {
    auto content = std::make_unique<kel::Group>();
    content->framed = false;
    Progress& bar = content->addChild(std::make_unique<Progress>());
    bar.bounds = {16, 618, 868, 8};
    bool active = false;
    bar.active = [&] { return active; };
    kel::Root root(std::move(content), {900, 660}, std::make_unique<kel::Theme>(), 1, 1);
    WidgetCanvas frame(900, 660);
    kel::Canvas canvas(&frame.pixels.ctx);
    root.paint(canvas);
    // Painting once empties the dirty list, so the later checks see only what tick adds.
    ASSERT_TRUE(root.dirty().empty());

    bar.tick(15);
    EXPECT_TRUE(root.dirty().empty());
    active = true;
    bar.tick(15);
    ASSERT_FALSE(root.dirty().empty());
    // Only the bar's own strip, however the Root rounds it.
    EXPECT_LE(root.dirtyBounds().y, 618);
    EXPECT_GE(root.dirtyBounds().y, 610);
    EXPECT_LE(root.dirtyBounds().y + root.dirtyBounds().h, 634);
    EXPECT_GE(root.dirtyBounds().y + root.dirtyBounds().h, 626);
}

// NaN, infinite, negative and huge steps, and a small step from just below 1, must all leave phase
// in [0, 1).
TEST(Progress, OddStepsKeepThePhaseInRange) {
    struct Case {
        float phase;
        double dt;
    } const cases[] = {
        {0.5f, std::numeric_limits<double>::quiet_NaN()},
        {0.5f, std::numeric_limits<double>::infinity()},
        {0.5f, -1000},
        {0.99999994f, 0.0001},
        {0.0f, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        Progress bar;
        bar.phase = c.phase;
        bar.tick(c.dt);
        EXPECT_GE(bar.phase, 0.0f);
        EXPECT_LT(bar.phase, 1.0f);
    }
}

// access reports the progress-bar role and the name Progress, with empty value text.
TEST(Progress, DescribesItselfAsAProgressBar) {
    Progress bar;
    const kel::AccessInfo info = bar.access();
    EXPECT_EQ(info.role, kel::AccessRole::ProgressBar);
    EXPECT_EQ(info.name, kel::Text("Progress"));
    EXPECT_TRUE(info.value.empty());
}

} // namespace
