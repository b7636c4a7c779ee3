/*
 * Tests Canvas and Path from kel: rectangle helpers, snapping to device pixels, cutting to the
 * damage rectangle, layers and clips that draw into their own images and composite back, and
 * rounded-rectangle paths. Most tests draw into a PixelFrame, whose canvas and ctx share one image
 * at a given scale, and read pixels back in device coordinates. Layers and clips stack in
 * canvas.layers and canvas.clips, and the end calls pop them. Unmatched end calls, and a canvas
 * with no base context, leave the image untouched.
 */
#include "draw/Canvas.h"
#include "tests/support/PixelFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace kel;
using kel::test::PixelFrame;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kWhite = 0xffffffffu;

// Compares with a tolerance, since snapping divides by fractional scales.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-4);
    EXPECT_NEAR(r.y, y, 1e-4);
    EXPECT_NEAR(r.w, w, 1e-4);
    EXPECT_NEAR(r.h, h, 1e-4);
}

} // namespace

// Rectangles that only share an edge give an all-zero rect, which counts as empty like any rect of
// zero width.
TEST(Geometry, IntersectionOfTouchingRectanglesIsEmpty) {
    expectRect(Rect{0, 0, 10, 10}.intersection({10, 0, 5, 5}), 0, 0, 0, 0);
    expectRect(Rect{0, 0, 10, 10}.intersection({5, 5, 10, 10}), 5, 5, 5, 5);
    EXPECT_TRUE((Rect{0, 0, 0, 5}.empty()));
}

// snapToDevice grows a rect outward to whole device pixels. At scale 1.25, x = 10.3 is pixel
// 12.875, floored to 12, which is 9.6 units. The right edge 11.3 is pixel 14.125, raised to 15,
// which is 12 units, so the width is 2.4.
TEST(Canvas, CutToDamageAndSnapToDeviceFollowTheScale) {
    struct Case {
        float scale;
        Rect in;
        Rect snapped;
    } cases[] = {
        {1.0f, {10.3f, 0, 1, 1}, {10, 0, 2, 1}},
        {1.25f, {10.3f, 0, 1, 1}, {9.6f, 0, 2.4f, 1.6f}},
        {2.0f, {10.3f, 0, 1, 1}, {10, 0, 1.5f, 1}},
        {1.0f, {10.0004f, 0, 0, 0}, {10, 0, 1, 1}},
        {1.25f, {10.0004f, 0, 0, 0}, {9.6f, 0, 0.8f, 0.8f}},
        {2.0f, {10.0004f, 0, 0, 0}, {10, 0, 0.5f, 0.5f}},
        {1.25f, {-0.5f, 2.4f, 3, 3}, {-0.8f, 2.4f, 4, 3.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " x " << c.in.x);
        Canvas canvas;
        canvas.scale = c.scale;
        // A zero-size rect still snaps to one device pixel, and 10.0004 floors to 10 despite the
        // float noise.
        Rect s = canvas.snapToDevice(c.in);
        expectRect(s, c.snapped.x, c.snapped.y, c.snapped.w, c.snapped.h);
        // Snapped edges land on whole device pixels.
        EXPECT_NEAR(s.x * c.scale, std::round(s.x * c.scale), 1e-3);
        EXPECT_NEAR((s.x + s.w) * c.scale, std::round((s.x + s.w) * c.scale), 1e-3);

        // The damage cut does not depend on the scale.
        canvas.damage = {10.5f, 10.5f, 5, 5};
        expectRect(canvas.cutToDamage({50, 50, 5, 5}), 50, 50, 5, 5);
        canvas.damageActive = true;
        expectRect(canvas.cutToDamage({0, 0, 100, 100}), 9, 9, 8, 8);
        // A rect that misses the widened damage, or overlaps it on only one axis, comes back as
        // the 1-by-1 rect at 10,10 rather than an empty one.
        expectRect(canvas.cutToDamage({50, 50, 5, 5}), 10, 10, 1, 1);
        expectRect(canvas.cutToDamage({0, 50, 100, 5}), 10, 10, 1, 1);
        expectRect(canvas.cutToDamage({12, 12, 2, 2}), 12, 12, 2, 2);
    }
}

// Layer images are sized in device pixels, at least one pixel. For example, 0.3..10.3 at scale
// 1.25 is 0.375..12.875, snapped to 0..13, so 13 wide. Height 10 is 12.5 pixels, raised to 13.
// With damage active, the rect is first cut to 9..17, giving 8.
TEST(Canvas, LayerImageIsCutToDamageAndPixelAligned) {
    struct Case {
        float scale;
        Rect r;
        bool damage;
        int pw, ph;
    } cases[] = {
        {1, {0, 0, 0.2f, 0.2f}, false, 1, 1},
        {2, {0, 0, 10, 5}, false, 20, 10},
        {1.25f, {0.3f, 0, 10, 10}, false, 13, 13},
        {1, {0, 0, 100, 100}, true, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " w " << c.r.w);
        PixelFrame f(64, 64, c.scale, kWhite);
        f.canvas.damage = {10.5f, 10.5f, 5, 5};
        f.canvas.damageActive = c.damage;
        f.canvas.beginLayer(c.r, 1);
        ASSERT_EQ(f.canvas.layers.size(), 1u);
        EXPECT_EQ(f.canvas.layers[0].image.width(), c.pw);
        EXPECT_EQ(f.canvas.layers[0].image.height(), c.ph);
        f.canvas.endLayer(1);
        EXPECT_TRUE(f.canvas.layers.empty());
    }
}

TEST(Canvas, LayerStoresClampedAlpha) {
    PixelFrame f(8, 8, 1, kWhite);
    // Layers stack in call order with the outer one at index 0, and each stores its alpha clamped
    // to 0..1.
    f.canvas.beginLayer({0, 0, 4, 4}, 3);
    f.canvas.beginLayer({0, 0, 4, 4}, -1);
    EXPECT_EQ(f.canvas.layers[0].alpha, 1.0f);
    EXPECT_EQ(f.canvas.layers[1].alpha, 0.0f);
}

// Compositing the red layer at 0.5 over white keeps red and alpha full and brings blue near 128.
// The base context's global alpha of 0.75 is not applied to the composite and is restored
// afterwards.
TEST(Canvas, EndLayerCompositesAtHalfAlphaAndKeepsTargetAlpha) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        PixelFrame f(40, 40, scale, kWhite);
        f.canvas.originX = 2;
        f.canvas.originY = 2;
        f.ctx.setGlobalAlpha(0.75);
        f.canvas.beginLayer({0, 0, 10, 10}, 1);
        // The origin is added by the caller; the layer context maps global units to its pixels.
        f.canvas.current().setFillStyle(raster::Style(0xffff0000u));
        f.canvas.current().fillRect(0, 0, 40, 40);
        f.canvas.endLayer(0.5f);
        EXPECT_EQ(f.ctx.globalAlpha(), 0.75);
        std::uint32_t in = f.at(int(6 * scale), int(6 * scale));
        EXPECT_EQ(in >> 24, 0xffu);
        EXPECT_EQ((in >> 16) & 0xff, 0xffu);
        EXPECT_NEAR(int(in & 0xff), 128, 1);
        // The layer spans global 2..12, the origin plus its rect. Just right of 12 and left of 2
        // stay white, so the 40-by-40 fill was confined to the layer.
        EXPECT_EQ(f.image.pixelAt(int(12 * scale) + 1, int(6 * scale)), 0xffffffffu);
        EXPECT_EQ(f.image.pixelAt(int(1 * scale), int(6 * scale)), 0xffffffffu);
    }
}

TEST(Canvas, LayerKeepsItsPixelsInPlace) {
    for (float scale : {1.0f, 1.25f, 2.0f}) {
        SCOPED_TRACE(scale);
        PixelFrame f(64, 64, scale, 0);
        f.canvas.originX = 7;
        f.canvas.originY = 3;
        // With the origin at 7,3, the layer spans global 7..27 by 3..23. Fills given in global
        // units must land on the same frame pixels after compositing, and the checks at 26.2 and
        // 28 sit on either side of the right edge.
        f.canvas.beginLayer({0, 0, 20, 20}, 1);
        f.canvas.current().setFillStyle(raster::Style(0xffff0000u));
        f.canvas.current().fillRect(7, 3, 10, 20);
        f.canvas.current().setFillStyle(raster::Style(0xff0000ffu));
        f.canvas.current().fillRect(17, 3, 10, 20);
        f.canvas.endLayer(1);
        auto px = [&](float gx, float gy) { return f.image.pixelAt(int(gx * scale), int(gy * scale)); };
        f.ctx.end();
        EXPECT_EQ(px(8, 5), 0xffff0000u);
        EXPECT_EQ(px(16, 5), 0xffff0000u);
        EXPECT_EQ(px(18, 22), 0xff0000ffu);
        EXPECT_EQ(px(26.2f, 5), 0xff0000ffu);
        EXPECT_EQ(px(28, 5), 0u);
        EXPECT_EQ(px(8, 24), 0u);
        EXPECT_EQ(px(6, 5), 0u);
    }
}

// Unmatched endLayer and endClip calls are ignored and leave the frame white.
TEST(Canvas, EndWithoutOpenLayerDoesNothing) {
    PixelFrame f(8, 8, 1, kWhite);
    f.canvas.endLayer(1);
    f.canvas.endClip();
    EXPECT_EQ(f.at(4, 4), 0xffffffffu);
}

TEST(Canvas, ClipThroughCircleLeavesOutsideUntouched) {
    PixelFrame f(40, 40, 2, kWhite);
    f.canvas.originX = 3;
    f.canvas.originY = 3;
    Path circle;
    circle.arcTo(5, 5, 4, 4, 0, 2 * kPi);
    circle.close();
    // The clip layer covers the path's bounds plus the origin, grown by 2 units on each side: the
    // circle's 1..9 moved to 4..12 becomes 2..14.
    f.canvas.beginClip(circle);
    ASSERT_EQ(f.canvas.layers.size(), 1u);
    expectRect(f.canvas.layers[0].rect, 2, 2, 12, 12);
    f.canvas.current().setFillStyle(raster::Style(0xff0000ffu));
    f.canvas.current().fillRect(0, 0, 20, 20);
    // endClip composites only inside the circle, so pixels outside it, checked at scale 2, stay
    // white.
    f.canvas.endClip();
    EXPECT_EQ(f.at(16, 16), 0xff0000ffu); // centre (8, 8) in global units
    for (auto [x, y] : {std::pair{6, 6}, {3, 16}, {16, 3}, {27, 27}, {39, 39}, {0, 0}})
        EXPECT_EQ(f.image.pixelAt(x, y), 0xffffffffu) << x << "," << y;
}

TEST(Canvas, ClipWithoutBoundsOpensSmallLayerAtOrigin) {
    PixelFrame f(8, 8, 1, kWhite);
    f.canvas.originX = 4;
    f.canvas.originY = 4;
    // With an empty path, the layer is a 4-by-4 rect centred on the origin: 2..6 for an origin of
    // 4.
    f.canvas.beginClip(Path());
    expectRect(f.canvas.layers[0].rect, 2, 2, 4, 4);
}

// clips stores x0, y0, x1, y1 in global units with the origin added, and each new clip is
// intersected with the one below. Here 1..11 by 0..10 and 6..16 by 5..15 meet at 6..11 by 5..10.
TEST(Canvas, NestedClipRectsStackAndExtraUnclipIsHarmless) {
    PixelFrame f(20, 20, 1, kWhite);
    f.canvas.originX = 1;
    f.canvas.clipRect(0, 0, 10, 10);
    f.canvas.clipRect(5, 5, 10, 10);
    ASSERT_EQ(f.canvas.clips.size(), 2u);
    EXPECT_EQ(f.canvas.clips[1], (std::array<float, 4>{6, 5, 11, 10}));
    f.canvas.current().setFillStyle(raster::Style(0xff000000u));
    f.canvas.current().fillRect(0, 0, 20, 20);
    f.canvas.unclip();
    EXPECT_EQ(f.canvas.clips.size(), 1u);
    f.canvas.unclip();
    // Further unclip calls on an empty stack are ignored.
    f.canvas.unclip();
    EXPECT_TRUE(f.canvas.clips.empty());
    f.canvas.current().setFillStyle(raster::Style(0xff00ff00u));
    f.canvas.current().fillRect(15, 15, 5, 5);
    EXPECT_EQ(f.at(8, 8), 0xff000000u);
    EXPECT_EQ(f.image.pixelAt(12, 8), 0xffffffffu);
    EXPECT_EQ(f.image.pixelAt(17, 17), 0xff00ff00u);
}

TEST(Canvas, ClearFillsCurrentTarget) {
    PixelFrame f(8, 8, 1, kWhite);
    f.canvas.clear(0xff102030u);
    EXPECT_EQ(f.at(7, 7), 0xff102030u);
}

// Drawing aimed at a 40000-unit layer reaches nothing, endLayer composites nothing, and later
// drawing on the base context still lands.
TEST(Canvas, OversizedLayerDrawsNothingAndFrameGoesOn) {
    PixelFrame f(8, 8, 1, kWhite);
    f.canvas.beginLayer({0, 0, 40000, 10}, 1);
    f.canvas.current().setFillStyle(raster::Style(0xffff0000u));
    f.canvas.current().fillRect(0, 0, 8, 8);
    f.canvas.endLayer(1);
    f.canvas.current().setFillStyle(raster::Style(0xff00ff00u));
    f.canvas.current().fillRect(0, 0, 4, 4);
    EXPECT_EQ(f.at(6, 6), 0xffffffffu);
    EXPECT_EQ(f.image.pixelAt(1, 1), 0xff00ff00u);
}

TEST(Path, RoundedRectClampsRadiiAndSquareCornersAreFourLines) {
    Path p;
    p.addRoundedRect(0, 0, 12, 40, 10, 10, true, true, true, true);
    const auto& v = p.path.vertices();
    ASSERT_FALSE(v.empty());
    // rx 10 is clamped to half the width of 12, so the path starts 6 units along the top edge.
    EXPECT_EQ(v[0].x, 6); // rx clamped to half the width
    EXPECT_EQ(v[0].y, 0);
    raster::BoxD b;
    ASSERT_TRUE(p.path.boundingBox(b));
    EXPECT_NEAR(b.x1, 12, 1e-6);
    EXPECT_NEAR(b.y1, 40, 1e-6);

    Path square;
    square.addRoundedRect(1, 2, 12, 40, 10, 10, false, false, false, false);
    const auto& s = square.path.vertices();
    // With every corner square the path is one move, four lines and a close.
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].cmd, raster::PathCmd::Move);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(s[i].cmd, raster::PathCmd::Line);
    EXPECT_EQ(s[5].cmd, raster::PathCmd::Close);

    // Negative radii give square corners.
    Path neg;
    // Negative radii are treated as square corners, so the path starts at the corner itself.
    neg.addRoundedRect(0, 0, 10, 10, -3, -3, true, true, true, true);
    ASSERT_TRUE(neg.path.boundingBox(b));
    EXPECT_EQ(neg.path.vertices()[0].x, 0);
    EXPECT_EQ(b.x1, 10);
}

TEST(Path, RoundedCornerFillsOnlyInsideTheArc) {
    PixelFrame f(20, 50, 1, 0);
    Path p;
    // The second corner flag is off, so the top-right corner is square. The radius of 10 leaves
    // pixel 0,0 outside the top-left arc, while the left edge between the arcs is filled.
    p.addRoundedRect(0, 0, 12, 40, 10, 10, true, false, true, true);
    f.ctx.setFillStyle(raster::Style(0xffffffffu));
    f.ctx.fillPath(0, 0, p.path);
    EXPECT_EQ(f.at(0, 0), 0u);                      // rounded top-left
    EXPECT_EQ(f.image.pixelAt(11, 0), 0xffffffffu); // square top-right
    EXPECT_EQ(f.image.pixelAt(0, 20), 0xffffffffu); // straight left edge between the arcs
    EXPECT_EQ(f.image.pixelAt(6, 20), 0xffffffffu);
}

TEST(Canvas, WithoutBaseContextDrawsNothingAndDoesNotFault) {
    // With no base context, every call here does nothing: current() stays inactive and the layer
    // stack ends empty.
    Canvas canvas;
    canvas.clear(0xffffffffu);
    canvas.beginLayer({0, 0, 10, 10}, 0.5f);
    canvas.current().fillRect(0, 0, 5, 5);
    canvas.endLayer(0.5f);
    canvas.clipRect(0, 0, 4, 4);
    canvas.unclip();
    EXPECT_FALSE(canvas.current().active());
    EXPECT_TRUE(canvas.layers.empty());
}
