/*
 * Checks how Root turns repaint requests into its dirty list and what it passes on to the static
 * layer. Tests feed requests through RootProbe::addDirty, markDirty or widget repaints made during
 * tick, then read dirty(), dirtyBounds() and staticLayer(). The Dirt fixture starts each test with
 * empty lists, and its add() pre-shrinks a request so that the grown result equals the rectangle
 * given. The rules covered include outward pixel snapping, dropping empty and non-finite input,
 * pairwise merging, collapsing to the bounds, list caps, widening around the focus ring, queueing
 * and flushing during ticks, and layer bookkeeping for animated and promoted widgets.
 */
#include "TestWidgets.h"

#include "ui/RectMath.h"
#include "ui/Root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace kel;
using namespace kel::test;

namespace {

// Non-finite coordinates used to check that such rectangles are dropped or count as empty instead
// of spreading into unions and bounds.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A root whose lists start empty; requests are given before the 2-unit growth.
struct Dirt : ::testing::Test {
    // A single probe as content; the tests below add children to it through static_cast<Probe&>.
    std::unique_ptr<Root> root = makeRoot(probe("content"));
    void SetUp() override {
        // The single-rectangle switch is read from the environment, so it is cleared first;
        // otherwise the list cap would be one and the multi-rectangle expectations would fail.
        unsetenv("KEL_GUI_SINGLERECT");
        settle(*root);
    }
    // Shrinks by 2 on each side to cancel the root's growth: add({0, 0, 10, 10}) passes {2, 2, 6,
    // 6}, which grows back to {0, 0, 10, 10} in the list.
    void add(Rect grownTo) {
        RootProbe::addDirty(*root, Rect{grownTo.x + 2, grownTo.y + 2, grownTo.w - 4, grownTo.h - 4});
    }
    // The size is checked with ASSERT so the indexed loop never reads past the end of dirty().
    void expectList(std::vector<Rect> expected) {
        ASSERT_EQ(root->dirty().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            expectRect(root->dirty()[i], expected[i]);
        }
    }
};

} // namespace

// Each corner is snapped outward to device pixels of 1/k units, and it stays put when it lies
// within a thousandth of a pixel. At k 2, x 10.3 floors to 10 and the right edge 15.3 rises to
// 15.5, giving w 5.5. At k 1.5, 0.2 becomes 0.3 px and floors to 0, and 0.4 becomes 0.6 px and
// rises to 1, giving w 1/1.5. The case 10.0004 at k 2 is 20.0008 px, inside the tolerance, so it
// stays at 10.
TEST(RectMath, SnapsOutwardToDevicePixelsWithAThousandthTolerance) {
    struct Case {
        Rect in;
        float k;
        Rect out;
    } cases[] = {
        {{10.0004f, 10, 5, 5}, 2, {10, 10, 5, 5}},
        {{10.3f, 10, 5, 5}, 2, {10, 10, 5.5f, 5}},
        {{10.3f, 10, 5, 5}, 1, {10, 10, 6, 5}},
        {{0.2f, 0.2f, 0.2f, 0.2f}, 1.5f, {0, 0, 1 / 1.5f, 1 / 1.5f}},
        {{-0.1f, 0, 1, 1}, 2, {-0.5f, 0, 1.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << " at " << c.k);
        const Rect r = detail::snapToPixels(c.in, c.k);
        EXPECT_NEAR(r.x, c.out.x, 1e-5);
        EXPECT_NEAR(r.y, c.out.y, 1e-5);
        EXPECT_NEAR(r.w, c.out.w, 1e-5);
        EXPECT_NEAR(r.h, c.out.h, 1e-5);
    }
}

// Both argument orders are checked, so a bad rectangle is ignored whether it is the accumulator or
// the addition, and two bad ones give an empty result.
TEST(RectMath, NonFiniteRectanglesAreEmptyInUnions) {
    const Rect a{1, 2, 3, 4};
    for (Rect bad :
         {Rect{kNaN, 0, 5, 5}, Rect{0, 0, kInf, 5}, Rect{-kInf, 0, kInf, 5}, Rect{0, 0, 5, kNaN}}) {
        expectRect(detail::unite(a, bad), a);
        expectRect(detail::unite(bad, a), a);
        EXPECT_TRUE(detail::isEmptyRect(detail::unite(bad, bad)));
    }
}

// The request is grown by 2 to {8.2, 8.7, 9, 9}, with right and bottom edges at 17.2 and 17.7, and
// then snapped outward to whole units: {8, 8, 10, 10}.
TEST_F(Dirt, GrowsByTwoToWholeUnits) {
    RootProbe::addDirty(*root, Rect{10.2f, 10.7f, 5, 5});
    expectList({{8, 8, 10, 10}});
    expectRect(root->dirtyBounds(), Rect{8, 8, 10, 10});
}

// The list covers zero width, negative height and NaN or infinite fields; none may set the repaint
// flag either.
TEST_F(Dirt, EmptyAndNonFiniteRectanglesAddNothing) {
    for (Rect r : {Rect{10, 10, 0, 5}, Rect{10, 10, 5, -1}, Rect{kNaN, 0, 5, 5}, Rect{0, 0, kInf, 5},
                   Rect{0, kNaN, kNaN, kNaN}})
        RootProbe::addDirty(*root, r);
    EXPECT_TRUE(root->dirty().empty());
    EXPECT_FALSE(root->needsRepaint());
}

// A NaN request adds nothing to the list, but the layer is still told to replan, with nothing
// pending.
TEST_F(Dirt, ANonFiniteRepaintStillTellsTheLayer) {
    root->markDirty(Rect{kNaN, 5, 5, 5}, nullptr);
    EXPECT_TRUE(root->dirty().empty());
    EXPECT_TRUE(root->staticLayer().replan);
    EXPECT_TRUE(detail::isEmptyRect(root->staticLayer().pending));
}

// The merge and cap logic must finish on values near the float limit and keep within the cap of 6
// that applies while the layer is unusable.
TEST_F(Dirt, HugeRectanglesMergeAndEnd) {
    RootProbe::addDirty(*root, Rect{-3e38f, -3e38f, 3e38f, 3e38f});
    RootProbe::addDirty(*root, Rect{1e30f, 1e30f, 3e38f, 3e38f});
    for (int i = 0; i < 10; ++i)
        RootProbe::addDirty(*root, Rect{float(i) * 1e37f, 0, 1e37f, 1});
    EXPECT_LE(root->dirty().size(), 6u);
}

// Grown to {-2, -2, 14, 14} and {12, -2, 14, 14}, the two share the edge x 12. Their union, 28 x
// 14 = 392, equals the sum of their areas, so they merge.
TEST_F(Dirt, TouchingNeighboursMerge) {
    RootProbe::addDirty(*root, Rect{0, 0, 10, 10});
    RootProbe::addDirty(*root, Rect{14, 0, 10, 10});
    expectList({{-2, -2, 28, 14}});
}

TEST_F(Dirt, MergeStopsJustPastTenPercent) {
    add({500, 500, 10, 10}); // far away, keeps the list from collapsing
    add({0, 0, 10, 10});
    // Union 55 x 20 = 1100 is exactly 1.1 x (100 + 900): merged.
    add({10, 0, 45, 20});
    expectList({{500, 500, 10, 10}, {0, 0, 55, 20}});

    // Clears the list between the two halves so the second starts from empty.
    settle(*root);
    add({500, 500, 10, 10});
    add({0, 0, 10, 10});
    // Union 54 x 20 = 1080 exceeds 1.1 x (100 + 880) = 1078: kept apart.
    add({10, 0, 44, 20});
    expectList({{500, 500, 10, 10}, {0, 0, 10, 10}, {10, 0, 44, 20}});
}

// Neither neighbour merges alone with the first (a union of 300 against 200), but the bridge
// merges with each in turn because every union equals the sum. The merged rectangle goes to the
// end of the list, after {300, 300}.
TEST_F(Dirt, MergesChainThroughTheList) {
    add({0, 0, 10, 10});
    add({20, 0, 10, 10});
    add({300, 300, 10, 10});
    expectList({{0, 0, 10, 10}, {20, 0, 10, 10}, {300, 300, 10, 10}});
    // The bridge joins the first, and the result then joins the second.
    add({10, 0, 10, 10});
    expectList({{300, 300, 10, 10}, {0, 0, 30, 10}});
}

// Seven requests 100 apart never merge when added. The seventh passes the cap of 6, and every
// adjacent pair unites to 110 x 10, so the tie goes to the first pair.
TEST_F(Dirt, CapMergesTheCheapestPairAndTheEarliestOnATie) {
    for (int i = 0; i < 7; ++i)
        add({float(i) * 100, 0, 10, 10});
    expectList({{0, 0, 110, 10},
                {200, 0, 10, 10},
                {300, 0, 10, 10},
                {400, 0, 10, 10},
                {500, 0, 10, 10},
                {600, 0, 10, 10}});

    // Here 300 and 350 stay apart when added (a union of 600 > 1.1 x 200), but theirs is the
    // smallest union when the cap is hit: 60 x 10 = 600 against 1100 for the others.
    settle(*root);
    for (float x : {0.f, 100.f, 200.f, 300.f, 350.f, 450.f, 550.f})
        add({x, 0, 10, 10});
    expectList({{0, 0, 10, 10},
                {100, 0, 10, 10},
                {200, 0, 10, 10},
                {300, 0, 60, 10},
                {450, 0, 10, 10},
                {550, 0, 10, 10}});
}

// Alternating y between 0 and 300 keeps each request far from its list neighbours, so only the cap
// of 24 limits the list.
TEST_F(Dirt, CapIsTwentyFourWhileTheLayerIsUsableAndOneWithSingleRect) {
    RootProbe::layer(*root).usable = true;
    for (int i = 0; i < 30; ++i)
        add({float(i) * 100, float(i % 2) * 300, 10, 10});
    EXPECT_EQ(root->dirty().size(), 24u);

    // Set only around this one add, which shows that the switch is read when a request arrives;
    // the list then becomes a single rectangle equal to dirtyBounds.
    setenv("KEL_GUI_SINGLERECT", "1", 1);
    add({0, 500, 10, 10});
    unsetenv("KEL_GUI_SINGLERECT");
    EXPECT_EQ(root->dirty().size(), 1u);
    expectRect(root->dirty()[0], root->dirtyBounds());
}

// The whole list becomes its bounds once the parts cover at least 80 % of them. This rule is
// separate from pairwise merging, which would refuse here because 1000 > 1.1 x 800.
TEST_F(Dirt, CollapsesWhenThePartsCoverEightyPercent) {
    add({0, 0, 40, 10});
    add({60, 0, 40, 10}); // 800 of 1000: collapsed
    expectList({{0, 0, 100, 10}});

    settle(*root);
    add({0, 0, 40, 10});
    add({61, 0, 40, 10}); // 800 of 1010: kept
    expectList({{0, 0, 40, 10}, {61, 0, 40, 10}});

    settle(*root);
    add({0, 0, 30, 10});
    // 300 + 200 = 500 of 65 x 10 = 650 is about 77 %; the third part brings it to 800 of 1000.
    add({45, 0, 20, 10}); // 500 of 650: kept
    expectList({{0, 0, 30, 10}, {45, 0, 20, 10}});
    add({70, 0, 30, 10}); // 800 of 1000
    expectList({{0, 0, 100, 10}});
}

// The ring is expected 4 units outside the field, so {100, 100, 50, 30} gives {96, 96, 58, 38}. A
// request that overlaps it repaints the whole ring box, which then grows by 2 to {94, 94, 62, 42}.
TEST_F(Dirt, AnOverlappedFocusRingIsRepaintedWhole) {
    auto& c = static_cast<Probe&>(*root->content());
    Probe& field = c.addChild(probe("field", {100, 100, 50, 30}));
    root->setFocus(&field);
    settle(*root);
    root->markDirty(Rect{100, 100, 10, 10}, nullptr);
    expectRect(root->staticLayer().pending, Rect{96, 96, 58, 38});
    expectList({{94, 94, 62, 42}});

    settle(*root);
    // Meeting the ring only at its corner point (96, 96) does not count as an overlap, so the
    // request is kept as asked.
    root->markDirty(Rect{0, 0, 96, 96}, nullptr); // touches the ring's corner only
    expectList({{-2, -2, 100, 100}});

    settle(*root);
    // A hidden focus widget has no ring to widen into.
    field.visible = false;
    root->markDirty(Rect{100, 100, 10, 10}, nullptr);
    expectList({{98, 98, 14, 14}});

    settle(*root);
    field.visible = true;
    // The ring would lie outside the 900 x 660 area, so none is drawn and the request is not
    // widened.
    field.bounds = Rect{-1, 0, 901, 660}; // covers the whole area: no ring
    root->markDirty(Rect{100, 100, 10, 10}, nullptr);
    expectList({{98, 98, 14, 14}});
}

// Each tick repaints 'requests' small rects on a 30-column grid. The first tick at 1000 flushes at
// once; later ticks within the interval queue their requests.
TEST_F(Dirt, RepaintsFromTicksWaitForTheFlushAndTheQueueHoldsTwoHundredFiftySix) {
    auto& c = static_cast<Probe&>(*root->content());
    Probe& w = c.addChild(probe("w", {0, 0, 900, 660}));
    int requests = 0;
    w.onTick = [&](Probe& self, double) {
        for (int i = 0; i < requests; ++i)
            self.repaint(Rect{float(i % 30) * 30, float(i / 30) * 20, 4, 4});
    };
    root->tick(1000); // first tick: due
    settle(*root);

    requests = 257;
    // Only 256 are queued. The overflow goes straight into the list and ends coalescing for this
    // frame.
    root->tick(1005); // 5 ms later: coalescing
    EXPECT_EQ(RootProbe::pendingCount(*root), 256u);
    // The 257th: i = 256 at (16 * 30, 8 * 20), straight into the list.
    expectList({{478, 158, 8, 8}});
    EXPECT_FALSE(RootProbe::coalescing(*root));

    requests = 0;
    root->tick(1012.4);
    EXPECT_EQ(RootProbe::pendingCount(*root), 256u) << "12.4 ms since the last flush: still waiting";
    // The flush comes 12.5 ms after the previous one at 1000; it empties the queue into the list.
    root->tick(1012.5);
    EXPECT_TRUE(RootProbe::pendingCount(*root) == 0);
    EXPECT_FALSE(root->dirty().empty());
}

// After a tick at 1000, a tick at 500 is treated as a clock reset: the queued repaint is flushed
// at once, not held for 12.5 ms.
TEST_F(Dirt, AClockThatGoesBackFlushesAtOnce) {
    root->tick(1000);
    auto& c = static_cast<Probe&>(*root->content());
    Probe& w = c.addChild(probe("w", {10, 10, 10, 10}));
    w.onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, 1, 1}); };
    settle(*root);
    root->tick(500);
    EXPECT_TRUE(RootProbe::pendingCount(*root) == 0) << "the flush time was reset when the clock went back";
    EXPECT_EQ(root->dirty().size(), 1u);
    // A NaN time is ignored, so the last tick time stays 500.
    root->tick(std::nan(""));
    EXPECT_EQ(RootProbe::lastTick(*root), 500);
}

// On the first tick the widget repainting itself becomes animated, and its whole bounds go into
// the layer's pending area; dt is 0 on that tick. On the second tick it is already animated, so
// nothing new is pending and no replan is asked.
TEST_F(Dirt, TickRepaintsMakeAWidgetAnimatedOnce) {
    auto& c = static_cast<Probe&>(*root->content());
    Probe& w = c.addChild(probe("w", {10, 20, 30, 40}));
    std::vector<double> dts;
    w.onTick = [&](Probe& self, double dt) {
        dts.push_back(dt);
        self.repaint(Rect{0, 0, 1, 1});
    };
    settle(*root);
    root->tick(100);
    EXPECT_EQ(root->staticLayer().animated.count(&w), 1u);
    expectRect(root->staticLayer().pending, Rect{10, 20, 30, 40});
    settle(*root);
    root->tick(116);
    EXPECT_TRUE(detail::isEmptyRect(root->staticLayer().pending));
    EXPECT_FALSE(root->staticLayer().replan);
    EXPECT_EQ(dts, (std::vector<double>{0, 16}));
}

// The promotion is inserted directly, after settle, so only the inner repaint is measured: it
// reaches the list but not the layer's image.
TEST_F(Dirt, ChangesInsideAPromotedSubtreeLeaveTheImageAlone) {
    auto& c = static_cast<Probe&>(*root->content());
    Probe& live = c.addChild(probe("live", {10, 20, 30, 40}));
    Probe& inner = live.addChild(probe("inner", {1, 1, 5, 5}));
    settle(*root);
    RootProbe::layer(*root).promoted.insert(&live);
    inner.repaint(Rect{0, 0, 5, 5});
    EXPECT_FALSE(root->staticLayer().replan);
    EXPECT_TRUE(detail::isEmptyRect(root->staticLayer().pending));
    EXPECT_EQ(root->dirty().size(), 1u);
}

// Only an unlabelled request at exactly {0, 0, 1, 1} sets fullRefresh; moving x by half a unit
// does not.
TEST_F(Dirt, AnUnlabelledRepaintAtTheOriginRefreshesTheWholeLayer) {
    root->markDirty(Rect{0, 0, 1, 1}, nullptr);
    EXPECT_TRUE(root->staticLayer().fullRefresh);
    settle(*root);
    root->markDirty(Rect{0.5f, 0, 1, 1}, nullptr);
    EXPECT_FALSE(root->staticLayer().fullRefresh);
}

// The earlier list is replaced, not extended, and the layer is told to skip one frame.
TEST_F(Dirt, InvalidateAllReplacesTheListWithTheWholeArea) {
    add({0, 0, 10, 10});
    add({300, 300, 10, 10});
    root->invalidateAll();
    expectList({{0, 0, 900, 660}});
    EXPECT_TRUE(RootProbe::layerSkipOnce(*root));
    // The size is rounded up to whole units: 10.5 becomes 11.
    root->setAllDirty(Size{10.5f, 20});
    expectList({{0, 0, 11, 20}});
}

// A zero-size repaint during a tick adds nothing to the list but still marks the widget animated
// and asks for a replan.
TEST_F(Dirt, AnEmptyRepaintFromATickStillMakesItsWidgetAnimated) {
    auto& c = static_cast<Probe&>(*root->content());
    Probe& w = c.addChild(probe("w", {10, 20, 30, 40}));
    w.onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, 0, 0}); };
    settle(*root);
    root->tick(100);
    EXPECT_EQ(root->staticLayer().animated.count(&w), 1u);
    EXPECT_TRUE(root->staticLayer().replan);
    EXPECT_TRUE(root->dirty().empty());
}

// Fuzzes 400 requests in each layer state and checks the invariants after every add: the cap
// holds, every list entry is finite, dirtyBounds equals their union, and each accepted request
// lies inside one entry.
TEST_F(Dirt, EveryRequestStaysCoveredByOneRectangleOfABoundedList) {
    std::uint32_t seed = 12345;
    // A fixed-seed linear step, so every run sees the same sequence; the top 24 bits are scaled
    // into [0, 1).
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (bool usable : {false, true}) {
        settle(*root);
        RootProbe::layer(*root).usable = usable;
        std::vector<Rect> asked;
        for (int i = 0; i < 400; ++i) {
            Rect r{next() * 1000 - 50, next() * 700 - 50, next() * 120, next() * 80};
            // Some requests get NaN width or infinite x, to check that they are dropped without
            // disturbing the rest.
            if (i % 37 == 0)
                r.w = kNaN;
            if (i % 41 == 0)
                r.x = -kInf;
            RootProbe::addDirty(*root, r);
            // Only requests that isEmptyRect accepts must be covered later.
            if (!detail::isEmptyRect(r))
                asked.push_back(r);
            ASSERT_LE(root->dirty().size(), usable ? 24u : 6u);
        }
        Rect all{0, 0, 0, 0};
        for (const Rect& d : root->dirty()) {
            ASSERT_TRUE(detail::isFinite(d));
            all = detail::unite(all, d);
        }
        expectRect(root->dirtyBounds(), all);
        for (const Rect& r : asked) {
            const bool covered = std::any_of(root->dirty().begin(), root->dirty().end(),
                                             [&](const Rect& d) { return detail::contains(d, r); });
            ASSERT_TRUE(covered) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }
}

// The two rectangles touch at x 0, and their union is 6.8e38 wide, beyond the float range. The
// list must stay finite and still cover the visible strip.
TEST_F(Dirt, RectanglesBeyondFloatRangeStayFiniteAndAreRepainted) {
    constexpr float kBig = 3.4e38f;
    RootProbe::addDirty(*root, Rect{-kBig, 0, kBig, 10});
    RootProbe::addDirty(*root,
                        Rect{0, 0, kBig, 10}); // the two touch; their union is wider than a float holds
    for (const Rect& d : root->dirty())
        ASSERT_TRUE(detail::isFinite(d)) << d.x << " " << d.w;
    ASSERT_TRUE(root->needsRepaint());
    EXPECT_TRUE(detail::contains(root->dirtyBounds(), Rect{0, 0, 900, 10}));

    auto& c = static_cast<Probe&>(*root->content());
    Probe& wide = c.addChild(probe("wide", {-kBig, 100, kBig, 10}));
    settle(*root);
    // The widget's huge bounds, the focus ring around them and a near-limit markDirty together
    // check that the layer's pending area also stays finite.
    wide.repaint(Rect{0, 0, kBig, 10});
    root->setFocus(&wide);
    root->markDirty(Rect{0, 0, kBig, kBig}, nullptr);
    EXPECT_TRUE(detail::isFinite(root->staticLayer().pending));
    EXPECT_TRUE(detail::contains(root->staticLayer().pending, Rect{0, 0, 900, 660}));
    wide.visible = false; // its own drawing is the renderer's business; the pieces are ours
    PixelFrame f(900, 660);
    root->paint(f.canvas); // pixel boxes of such pieces must not overflow
    EXPECT_EQ(f.at(450, 105), c.colour);
}
