/*
 * Checks what Root::paint puts on screen and what it reports afterwards. Scene builds a root over
 * an unframed Group of Probe widgets; PixelFrame supplies the canvas and pixel readback, and
 * RootProbe reaches internal state. The first tests cover damage reporting, scale, opacity, opaque
 * coverage, the grip, the focus ring, tooltips, drop highlights, popups and the widget time
 * report. The RootLayer tests use Animated, which ticks and paints in steps of 16 ms, to check
 * which widgets the static layer promotes, when it is given up, and how moved, unpromoted or
 * removed widgets are painted.
 */
#include "TestWidgets.h"

#include "draw/Font.h"
#include "ui/Group.h"
#include "ui/RectMath.h"
#include "ui/Root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace kel;
using namespace kel::test;

namespace {

constexpr std::uint32_t kRed = 0xffff0000u;

// Extracts the 8-bit channel at the given shift from a packed 32-bit pixel.
int channel(std::uint32_t argb, int shift) {
    return int((argb >> shift) & 0xff);
}

// Compares all four channels, allowing each to differ by up to 'tolerance' steps so that blending
// and rounding in the renderer do not fail a test.
void expectNear(std::uint32_t got, std::uint32_t want, int tolerance = 2) {
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(channel(got, shift), channel(want, shift), tolerance)
            << std::hex << "got " << got << " want " << want;
}

// An unframed group as content: the frame shows the ground wherever no child paints.
struct Scene {
    std::unique_ptr<Root> root;
    Group* content;
    // The pointer is taken before ownership moves into the root, which then keeps the group alive
    // for the Scene's life.
    explicit Scene(float minScale = 1, float maxScale = 1) {
        auto g = std::make_unique<Group>("content");
        g->framed = false;
        content = g.get();
        root = makeRoot(std::move(g), {900, 660}, minScale, maxScale);
    }
    Probe& add(const char* name, Rect b, std::uint32_t colour = kRed) {
        return content->addChild(probe(name, b, colour));
    }
};

} // namespace

// The first paint reports the whole area as damage. A paint with nothing dirty does not call any
// widget's paint again, and it resets the damage to an empty rectangle and clears the pieces
// vector, which is pre-filled to show that it is emptied.
TEST(RootPaint, NothingDirtyOnlyResetsTheDamage) {
    Scene s;
    Probe& w = s.add("w", {10, 10, 10, 10});
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    EXPECT_EQ(w.paints, 1);
    Rect damage;
    s.root->lastDamage(damage);
    expectRect(damage, Rect{0, 0, 900, 660});
    s.root->paint(f.canvas);
    EXPECT_EQ(w.paints, 1);
    s.root->lastDamage(damage);
    expectRect(damage, Rect{0, 0, 0, 0});
    std::vector<Rect> pieces{Rect{1, 1, 1, 1}};
    s.root->lastDamagePieces(pieces);
    EXPECT_TRUE(pieces.empty());
}

// Even with an animated widget ticked in before it, the first frame is painted directly, so the
// layer image stays empty.
TEST(RootPaint, FirstPaintRepaintsEverythingDirectly) {
    Scene s;
    Probe& w = s.add("w", {10, 10, 10, 10});
    w.onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, 10, 10}); };
    s.root->tick(0); // animated before the first frame
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    EXPECT_TRUE(s.root->staticLayer().image.empty()) << "the whole-area frame does not use the layer";
    EXPECT_FALSE(s.root->needsRepaint());
    EXPECT_EQ(f.at(15, 15), kRed);
    EXPECT_EQ(f.at(5, 5), s.root->theme().ground);
}

// At ui scale 2 the widget covers pixels 20 to 40. Its repaint grows to {8, 8, 14, 14} in units
// and is reported doubled as {16, 16, 28, 28}, while the canvas scale is back at 1 after painting.
TEST(RootPaint, PiecesAreReportedInViewPixels) {
    Scene s;
    Probe& w = s.add("w", {10, 10, 10, 10});
    s.root->setSize(1800, 1320); // ui scale 2
    PixelFrame f(1800, 1320);
    s.root->paint(f.canvas);
    EXPECT_EQ(f.canvas.scale, 1.0f) << "the ui scale does not stay in the canvas";
    EXPECT_EQ(f.at(30, 30), kRed);
    EXPECT_EQ(f.at(41, 30), s.root->theme().ground);
    w.repaint(Rect{0, 0, 10, 10});
    s.root->paint(f.canvas);
    std::vector<Rect> pieces;
    s.root->lastDamagePieces(pieces);
    ASSERT_EQ(pieces.size(), 1u);
    expectRect(pieces[0], Rect{16, 16, 28, 28});
    EXPECT_EQ(s.root->invalidationSource(), "");
}

// Per the cases, a nonzero opacity below 0.8 is painted at 0.8, and opacityFactor then scales it:
// 1 x 0.9 gives 0.9, and a factor of 0 or an opacity of 0 paints nothing.
TEST(RootPaint, OpacityFadesPaintAtLeastEightyPercent) {
    struct Case {
        float opacity, factor;
        float alpha; // as painted
    } cases[] = {{1, 1, 1}, {0.5f, 1, 0.8f}, {1, 0.9f, 0.9f}, {0, 1, 0}, {0.5f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opacity << " x " << c.factor);
        Scene s;
        Probe& w = s.add("w", {10, 10, 10, 10});
        w.opacity = c.opacity;
        w.opacityFactor = c.factor;
        PixelFrame f(900, 660);
        s.root->paint(f.canvas);
        const std::uint32_t g = s.root->theme().ground;
        // The expected pixel blends red over the ground per channel and rounds to the nearest
        // step.
        auto mix = [&](int shift) {
            return std::uint32_t(channel(kRed, shift) * c.alpha + channel(g, shift) * (1 - c.alpha) + 0.5f);
        };
        expectNear(f.at(15, 15), 0xff000000u | mix(16) << 16 | mix(8) << 8 | mix(0));
    }
}

// A rectangle counts as covered only when it lies wholly inside a visible, fully opaque widget.
// Inside a clipping parent, the part outside the clip is not covered, so {390, 110, 20, 10}, which
// pokes 10 units left of the clipper, is not.
TEST(RootPaint, OpaqueWidgetsSkipTheBackground) {
    Scene s;
    Probe& outer = s.add("outer", {100, 100, 200, 200});
    outer.opaque = true;
    Probe& clipper = s.add("clipper", {400, 100, 100, 100});
    clipper.clips = true;
    Probe& inside = clipper.addChild(probe("inside", {0, 0, 100, 100}));
    inside.opaque = true;
    struct Case {
        Rect r;
        bool covered;
    } cases[] = {
        {{110, 110, 50, 50}, true}, {{100, 100, 200, 200}, true}, {{99, 110, 50, 50}, false},
        {{410, 110, 10, 10}, true}, {{390, 110, 20, 10}, false},  {{0, 0, 900, 660}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.x << "," << c.r.y);
        EXPECT_EQ(RootProbe::coveredByOpaqueWidget(*s.root, *s.root->content(), c.r), c.covered);
    }
    // An opacity even slightly below 1 is no longer opaque for this check.
    outer.opacity = 0.99f;
    EXPECT_FALSE(RootProbe::coveredByOpaqueWidget(*s.root, *s.root->content(), Rect{110, 110, 50, 50}));
    outer.opacity = 1;
    outer.visible = false;
    EXPECT_FALSE(RootProbe::coveredByOpaqueWidget(*s.root, *s.root->content(), Rect{110, 110, 50, 50}));
}

// The grip is painted in the bottom-right corner only when the min and max scales differ; column
// 884 lies outside it in both cases.
TEST(RootPaint, GripAppearsOnlyWhenTheScaleCanChange) {
    for (bool resizable : {false, true}) {
        SCOPED_TRACE(resizable);
        Scene s(resizable ? 0.5f : 1, resizable ? 2 : 1);
        PixelFrame f(900, 660);
        s.root->paint(f.canvas);
        const std::uint32_t g = s.root->theme().ground;
        EXPECT_EQ(f.at(896, 656) != g, resizable);
        EXPECT_EQ(f.at(888, 656) != g, resizable);
        EXPECT_EQ(f.at(892, 652) != g, resizable);
        EXPECT_EQ(f.at(884, 656), g);
        if (resizable) {
            const std::uint32_t idle = f.at(896, 656);
            // The dragging state needs invalidateAll before painting, because setting it alone
            // leaves nothing dirty.
            RootProbe::setGripDragging(*s.root, true);
            s.root->invalidateAll();
            s.root->paint(f.canvas);
            EXPECT_LT(channel(f.at(896, 656), 16), channel(idle, 16)) << "darker while dragged";
        }
    }
}

TEST(RootPaint, FocusRingIsStrokedAroundTheFocusWidget) {
    Scene s;
    Probe& w = s.add("w", {100, 100, 50, 30});
    s.root->setFocus(&w);
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    // Gap 2, width 2: the ring's centre line runs at x 98, covering columns 97 and 98.
    EXPECT_EQ(f.at(97, 115), s.root->theme().focusRing);
    EXPECT_EQ(f.at(98, 115), s.root->theme().focusRing);
    EXPECT_EQ(f.at(95, 115), s.root->theme().ground);
    EXPECT_EQ(f.at(99, 115), s.root->theme().ground);
    // Once the focus widget is hidden, a full repaint leaves no ring.
    w.visible = false;
    s.root->invalidateAll();
    s.root->paint(f.canvas);
    EXPECT_EQ(f.at(97, 115), s.root->theme().ground);
}

TEST(RootPaint, TooltipBoxStaysInsideTheBaseArea) {
    Scene s;
    RootProbe::showTooltip(*s.root, "", Point{890, 650}, 1);
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    // Without a font the box is 16 wide: x = 900 - 16, y = 660 - 23.
    EXPECT_EQ(f.at(892, 648), s.root->theme().panel);
    EXPECT_EQ(f.at(882, 648), s.root->theme().ground);
    EXPECT_EQ(f.at(892, 635), s.root->theme().ground);

    std::ostringstream seen;
    // A custom painter receives the text, the anchor point and the base size, and it takes over
    // from the built-in box.
    s.root->tooltipPainter = [&](Canvas&, const std::string& text, Point p, Size base) {
        seen << text << " " << p.x << "," << p.y << " " << base.w << "x" << base.h;
    };
    RootProbe::showTooltip(*s.root, "Hint", Point{890, 650}, 1);
    s.root->invalidateAll();
    s.root->paint(f.canvas);
    EXPECT_EQ(seen.str(), "Hint 890,650 900x660");
    EXPECT_EQ(f.at(892, 648), s.root->theme().ground) << "the painter replaces the box";
}

// The target is filled inside and stroked along its edge, the stroke stronger than the fill;
// column 98 lies outside the target.
TEST(RootPaint, DropHighlightFillsAndStrokesTheTarget) {
    Scene s;
    RootProbe::highlightDrop(*s.root, Rect{100, 100, 100, 50}, 1);
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    const std::uint32_t g = s.root->theme().ground;
    EXPECT_NE(f.at(150, 125), g);
    EXPECT_NE(f.at(101, 125), f.at(150, 125)) << "the stroke is stronger than the fill";
    EXPECT_EQ(f.at(98, 125), g);
}

TEST(RootPaint, PopupIsPaintedAtItsRectAboveEverything) {
    // A minimal popup that fills a 20 x 20 square at the canvas origin, which paint moves to the
    // popup's place.
    class Panel : public Popup {
    public:
        Panel() : Popup(std::vector<Item>{}, nullptr) {}
        void paint(Canvas& c, const Theme&) override {
            c.current().setFillStyle(raster::Style(0xff00ff00u));
            c.current().fillRect(c.originX, c.originY, 20, 20);
        }
        AccessInfo access() const override { return {}; }
    };
    Scene s;
    s.add("w", {0, 0, 900, 660});
    // Shown below its anchor.
    s.root->showPopup(std::make_unique<Panel>(), Rect{300, 180, 20, 20});
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    EXPECT_EQ(f.at(310, 210), 0xff00ff00u);
    EXPECT_EQ(f.at(290, 210), kRed);
}

// An empty table prints nothing. With 20 entries (time i ms, count i + 1), the report prints one
// line each for the 14 slowest, w119 first.
TEST(RootPaint, WidgetTimeReportListsTheFourteenSlowest) {
    auto& table = *widgetTimesForReport();
    table.clear();
    testing::internal::CaptureStderr();
    kvGuiReportWidgetTimes();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int i = 0; i < 20; ++i) {
        std::string label = "w";
        label += std::to_string(100 + i);
        table[label] = {double(i), i + 1};
    }
    testing::internal::CaptureStderr();
    kvGuiReportWidgetTimes();
    const std::string out = testing::internal::GetCapturedStderr();
    // Cleared before the checks, so a failing assertion cannot leave entries for later tests.
    table.clear();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 14);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "WT    19.00 ms  w119  n=20\n");
}

// --- the static layer's plan ---

namespace {

// An animated bar at (100, 100), ticked to repaint itself, and a frame that has painted it once.
struct Animated : Scene {
    Probe* bar;
    PixelFrame frame{900, 660};
    double now = 0;
    Animated() {
        bar = &add("bar", {100, 100, 100, 20}, 0xff3366ffu);
        // Repainting its whole area on every tick keeps the bar animated.
        bar->onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, self.bounds.w, self.bounds.h}); };
    }
    // Advances the clock 16 ms, ticks and paints. The tests turn twice: the first tick marks the
    // bar animated, and a second frame is needed before the layer is in use.
    void turn() {
        now += 16;
        root->tick(now);
        root->paint(frame.canvas);
    }
};

} // namespace

// Live widgets are planned on bounds grown by 3, as the {397, 297, 106, 26} of the next test
// shows. The bar's bottom becomes 123 and near's top 122, so they overlap; the bar's right becomes
// 203 and far's left 203, so they only touch and far stays static.
TEST(RootLayer, ALaterNeighbourWithinSixUnitsGoesLiveWithTheAnimatedWidget) {
    Animated a;
    Probe& near = a.add("near", {100, 125, 50, 10}); // 5 units below: the grown rectangles overlap
    Probe& far = a.add("far", {206, 100, 50, 10});   // 6 units right: they only touch
    a.turn();
    a.turn();
    const auto& L = a.root->staticLayer();
    EXPECT_TRUE(L.usable);
    EXPECT_EQ(L.promoted.count(a.bar), 1u);
    EXPECT_EQ(L.promoted.count(&near), 1u);
    EXPECT_EQ(L.promoted.count(&far), 0u);
    EXPECT_EQ(L.roots, (std::vector<const Widget*>{a.bar, &near}));
    EXPECT_FALSE(L.image.empty());
}

// A translucent ancestor of an animated widget makes the layer unusable, and no image is kept.
TEST(RootLayer, AnAnimatedWidgetUnderATranslucentContainerDisablesTheLayer) {
    Scene s;
    Probe& box = s.add("box", {50, 50, 300, 300});
    box.opacity = 0.5f;
    Probe& bar = box.addChild(probe("bar", {10, 10, 100, 20}));
    bar.onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, 1, 1}); };
    PixelFrame f(900, 660);
    for (double t : {0.0, 16.0, 32.0}) {
        s.root->tick(t);
        s.root->paint(f.canvas);
    }
    EXPECT_FALSE(s.root->staticLayer().usable);
    EXPECT_TRUE(s.root->staticLayer().image.empty());
}

// 900 x 562 = 505800 exceeds 85 % of 900 x 660 = 504900, so the layer is given up; 900 x 561
// equals the limit and is kept.
TEST(RootLayer, AnimatingMoreThanEightyFivePercentIsNotWorthIt) {
    Animated a;
    a.bar->setBounds(Rect{0, 0, 900, 562}); // 85 % of 900 x 660 is 900 x 561
    a.turn();
    a.turn();
    EXPECT_FALSE(a.root->staticLayer().usable);
    a.bar->setBounds(Rect{0, 0, 900, 561});
    a.turn();
    a.turn();
    EXPECT_TRUE(a.root->staticLayer().usable);
}

TEST(RootLayer, AMovedPromotedWidgetIsReplannedAndPaintedAtItsNewPlace) {
    Animated a;
    a.turn();
    a.turn();
    ASSERT_TRUE(a.root->staticLayer().usable);
    a.bar->setBounds(Rect{400, 300, 100, 20}); // outside a tick: the repaint alone would not replan
    a.bar->onTick = nullptr;
    // This paint replans on the new bounds, grown by 3 on each side.
    a.root->paint(a.frame.canvas);
    const auto& L = a.root->staticLayer();
    ASSERT_EQ(L.rootRects.size(), 1u);
    expectRect(L.rootRects[0], Rect{397, 297, 106, 26});
    EXPECT_EQ(a.frame.at(450, 310), 0xff3366ffu);
    // The old place shows the ground once its area is repainted.
    a.root->markDirty(Rect{100, 100, 100, 20}, nullptr);
    a.root->paint(a.frame.canvas);
    EXPECT_EQ(a.frame.at(150, 110), a.root->theme().ground);
}

// Near, 2 units below the bar, goes live with it. Once the bar moves away, near must be drawn from
// the image again, so an untouched pixel of near at (140, 130) keeps its colour.
TEST(RootLayer, AWidgetThatStopsBeingPromotedIsPutBackIntoTheImage) {
    Animated a;
    Probe& near = a.add("near", {100, 122, 50, 10}, 0xff00aa00u);
    a.turn();
    a.turn();
    ASSERT_EQ(a.root->staticLayer().promoted.count(&near), 1u);
    // The bar moves away: near is no longer live and must come from the image.
    a.bar->setBounds(Rect{600, 500, 100, 20});
    a.turn();
    EXPECT_EQ(a.root->staticLayer().promoted.count(&near), 0u);
    near.repaint(Rect{0, 0, 1, 1}); // a tiny change elsewhere in it; the rest comes from the image
    a.turn();
    EXPECT_EQ(a.frame.at(140, 130), 0xff00aa00u);
}

TEST(RootPaint, DebugRectsListThePiecesOfEachPaint) {
    Scene s;
    Probe& w = s.add("w", {10, 10, 10, 10});
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    w.repaint(Rect{0, 0, 10, 10});
    // The switch is set only around this paint, which logs each piece, here the widget grown by 2
    // to {8, 8, 14, 14}.
    setenv("KEL_GUI_DEBUGRECTS", "1", 1);
    testing::internal::CaptureStderr();
    s.root->paint(f.canvas);
    const std::string out = testing::internal::GetCapturedStderr();
    unsetenv("KEL_GUI_DEBUGRECTS");
    EXPECT_EQ(out, "PAINT [8.00,8.00 14.00x14.00]\n");
}

TEST(RootPaint, TooltipBoxIsTheTextWidthPlusSixteenAndClampedAtTheRightEdge) {
    Scene s;
    s.root->theme().font = houseFont::regular();
    RootProbe::showTooltip(*s.root, "Send the report by e-mail", Point{890, 650}, 1);
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    // The box width is the text width at size 13 plus 16, and the box is shifted left so it ends
    // at 900.
    const float bw = houseFont::regular()->width(s.root->tooltipText(), 13, 1) + 16;
    const int left = int(std::floor(900 - bw));
    EXPECT_EQ(f.at(left + 2, 640), s.root->theme().panel);
    EXPECT_EQ(f.at(left - 2, 640), s.root->theme().ground);
    EXPECT_EQ(f.at(left + 2, 635), s.root->theme().ground) << "the box starts at 660 - 23";
    // Counts non-panel pixels along row 650 inside the box, to show that text was drawn.
    int inked = 0;
    for (int x = left + 8; x < 898; ++x)
        inked += f.at(x, 650) != s.root->theme().panel;
    EXPECT_GT(inked, 10) << "the text is drawn inside the box";
}

TEST(RootPaint, ARootWithoutThemeOrContentPaintsTheDefaultGround) {
    // Null content and theme: paint falls back to a default Theme and still paints the ground, and
    // tick must not fail.
    Root root(nullptr, Size{100, 50}, nullptr, 1, 1);
    PixelFrame f(100, 50);
    root.paint(f.canvas);
    root.tick(10);
    EXPECT_EQ(f.at(50, 25), Theme().ground);
}

TEST(RootPaint, AWidgetRemovedWhilePaintingLeavesTheScreenAtTheNextFrame) {
    Scene s;
    Probe& panel = s.add("panel", {100, 100, 200, 100});
    Probe& inner = panel.addChild(probe("inner", {10, 10, 20, 20}, 0xff00ff00u));
    // The parent check holds only while inner is still attached, so the removal happens on the
    // first paint only.
    inner.onPaint = [&](Probe& self) {
        if (self.parent() != nullptr && self.parent()->parent() != nullptr)
            s.content->removeChild(&panel);
    };
    PixelFrame f(900, 660);
    s.root->paint(f.canvas);
    EXPECT_EQ(f.at(150, 150), kRed) << "painted before it went";
    EXPECT_TRUE(s.root->needsRepaint()) << "the removal's repaint is kept for the next frame";
    s.root->paint(f.canvas);
    EXPECT_EQ(f.at(150, 150), s.root->theme().ground);
}

// The removal happens while the image is refreshed around trigger's static change; the two turns
// then show that the image no longer holds the removed widget.
TEST(RootLayer, AWidgetRemovedWhileTheImageIsRefreshedLeavesTheImageToo) {
    Animated a;
    Probe& gone = a.add("gone", {400, 300, 50, 50}, 0xff00aa00u);
    Probe& trigger = a.add("trigger", {600, 300, 20, 20});
    a.turn();
    a.turn();
    ASSERT_TRUE(a.root->staticLayer().usable);
    ASSERT_EQ(a.frame.at(420, 320), 0xff00aa00u);
    bool armed = true;
    trigger.onPaint = [&](Probe&) {
        if (armed) {
            armed = false;
            a.content->removeChild(&gone);
        }
    };
    trigger.repaint(Rect{0, 0, 20, 20}); // a static change: the image is refreshed around it
    a.turn();
    a.turn();
    EXPECT_EQ(a.frame.at(420, 320), a.root->theme().ground);
}

TEST(RootLayer, ARootThatRemovesItselfWhilePaintingLeavesTheLaterRootsPainted) {
    Scene s;
    Probe& box = s.add("box", {50, 50, 300, 200}, 0xff202020u);
    Probe& x = box.addChild(probe("x", {10, 10, 100, 20}, 0xff3366ffu));
    x.onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, self.bounds.w, self.bounds.h}); };
    // b is added after x and overlaps its grown bounds, so it is promoted with x and painted after
    // it.
    Probe& b = s.add("b", {60, 75, 50, 10}, 0xff00aa00u); // later and over x: live with it
    PixelFrame f(900, 660);
    for (double t : {0.0, 16.0}) {
        s.root->tick(t);
        s.root->paint(f.canvas);
    }
    ASSERT_TRUE(s.root->staticLayer().usable);
    ASSERT_EQ(s.root->staticLayer().roots, (std::vector<const Widget*>{&x, &b}));
    // x removes itself while being painted; b, the later root, must still be painted that frame.
    x.onPaint = [&](Probe& self) { box.removeChild(&self); };
    s.root->tick(32);
    s.root->paint(f.canvas);
    EXPECT_EQ(f.at(80, 78), 0xff00aa00u) << "b is still drawn over where x was";
}

// Zero or negative view sizes must still report finite damage and at least one piece, and leave
// the canvas scale at 1.
TEST(RootPaint, AViewWithoutWidthOrHeightReportsFiniteDamage) {
    struct Case {
        int w, h;
    } cases[] = {{0, 660}, {900, 0}, {0, 0}, {-5, 660}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Scene s;
        Probe& w = s.add("w", {10, 10, 10, 10});
        s.root->setSize(c.w, c.h);
        PixelFrame f(900, 660);
        s.root->paint(f.canvas);
        w.repaint(Rect{0, 0, 10, 10});
        s.root->paint(f.canvas);
        Rect damage;
        s.root->lastDamage(damage);
        EXPECT_TRUE(detail::isFinite(damage));
        std::vector<Rect> pieces;
        s.root->lastDamagePieces(pieces);
        ASSERT_FALSE(pieces.empty());
        for (const Rect& p : pieces)
            EXPECT_TRUE(detail::isFinite(p));
        EXPECT_EQ(f.canvas.scale, 1.0f);
    }
}

// The paint-time labels carry each widget's place, so a widget that keeps moving makes a new label at every
// paint: the table stops growing. Checked in a fresh process, where the switch is read at the first paint.
TEST(RootPaint, WidgetTimesStopGrowingWithAWidgetThatKeepsMoving) {
    // The threadsafe style runs the block in a freshly started process, so the time switch is read
    // from the environment set inside it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KEL_GUI_WIDGETTIME", "1", 1);
            Scene s;
            Probe& w = s.add("w", {0, 0, 4, 4});
            PixelFrame f(900, 660);
            for (int i = 0; i < 5000; ++i) {
                // Every paint sees a new position, 880 across and then 5 units down, and so a new
                // label.
                w.setBounds(Rect{float(i % 880), float(i / 880) * 5, 4, 4});
                // The block exits 0 only if the table grew past 1000 labels and then stopped at
                // 4096 or fewer.
                s.root->paint(f.canvas);
            }
            const std::size_t labels = widgetTimesForReport()->size();
            std::_Exit(labels > 1000 && labels <= 4096 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
