/*
 * Tests Canvas::drawCached, which paints a drawing once into a bitmap keyed by key, outline and
 * margin, then blits that bitmap on later calls. Each case in the first test paints three
 * PixelFrames: directly at the exact origin, directly at the origin snapped to the cache's
 * 1/64-pixel phase, and through the cache. The cached frame is then compared with both. Other
 * tests count how often the paint callback runs to show reuse per phase, what tells drawings
 * apart, fallbacks to direct painting, the byte budget, per-thread caches and the KEL_GUI_NOCACHE
 * switch. freshKey keeps the tests' entries apart, and detail::bitmapCacheStats reports the
 * calling thread's entries and bytes.
 */
#include "draw/Canvas.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace kel;
using kel::test::PixelFrame;

namespace {

// Opaque, so the cached and direct results are blended over the same solid background.
constexpr std::uint32_t kGround = 0xff202830u; // every frame starts with it

// A badge: a rounded body, a ring and a translucent dot, reaching 2 units past its shape on every side.
Path badgeShape() {
    // The same rounded rectangle as paintBadge's body, so the outline given to drawCached matches
    // what is painted. The ring reaches past it, which is why callers pass a margin of 2.
    Path p;
    p.addRoundedRect(0, 0, 30, 18, 5, 5, true, true, true, true);
    return p;
}

// Draws through whatever context the canvas currently targets, and adds originX/originY itself, so
// moving the origin moves the badge.
void paintBadge(Canvas& c) {
    raster::Context& ctx = c.current();
    Path body;
    body.addRoundedRect(0, 0, 30, 18, 5, 5, true, true, true, true);
    ctx.setFillStyle(raster::Style(0xff79c7a3u));
    ctx.fillPath(c.originX, c.originY, body.path);
    ctx.setStrokeStyle(raster::Style(0xffe8e6dfu));
    ctx.setStrokeWidth(1.5);
    // The ring's outer edge sits at -1.25 - 0.75 = -2 units on the left and top, and at 31.25 +
    // 0.75 = 32 units on the right, exactly the margin of 2.
    ctx.strokeRoundRect(c.originX - 1.25, c.originY - 1.25, 32.5, 20.5, 6, 6);
    ctx.setFillStyle(raster::Style(0x99e58b7au));
    ctx.fillCircle(c.originX + 22.3, c.originY + 9.1, 5.7);
}

// worst is the largest gap in any 8-bit channel over all pixels, in 0..255; differing counts the
// pixels with any gap at all.
struct Difference {
    int worst = 0;
    std::size_t differing = 0;
};

Difference compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Difference d;
    // Only the common length is compared; every call here passes frames of equal size.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int worst = 0;
        // Shifts 0, 8, 16 and 24 cover all four channels, alpha included. For example, 0xff202830
        // against 0xff202a30 gives a worst of 42 - 40 = 2.
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
        d.worst = std::max(d.worst, worst);
        d.differing += worst > 0;
    }
    return d;
}

// Each test keys its drawings apart from the others', since the cache lives as long as the thread.
std::uint64_t freshKey() {
    // Static, so keys keep rising across every test in this process and never repeat while the
    // thread's cache lives.
    static std::uint64_t next = 1000;
    return next++;
}

} // namespace

// Where drawCached puts a drawing whose bounds start at `start` units (global, less the layer's position):
// the device position rounded to 1/64 pixel, back in units.
float quantised(float start, float scale) {
    // Example: a start of 9.41 at scale 1.25 is 11.7625 device pixels, or 752.8 sixty-fourths,
    // which rounds to 753. Converting back gives 753 / 64 / 1.25 = 9.4125 units.
    return float(std::llround(double(start) * scale * 64) / 64.0 / scale);
}

// The cached frame must match the snapped direct frame within one level, on at most 2% of its
// pixels. The layer cases check that the phase is taken relative to the layer's position.
TEST(CachedDrawing, MatchesDirectPaintingAtFractionalPositionsAndScales) {
    const struct Case {
        float scale, x, y;
        bool inLayer;
    } cases[] = {
        {1, 10, 12, false},     {1, 10.3f, 7.77f, false},     {1, 0.5f, 0.25f, false},
        {1.25f, 10, 12, false}, {1.25f, 9.41f, 3.13f, false}, {1.25f, 21.7f, 14.05f, true},
        {2, 10, 12, false},     {2, 33.125f, 5.6f, false},    {2, 3.3f, 17.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " at " << c.x << "," << c.y
                                          << (c.inLayer ? " in a layer" : ""));
        const int w = int(std::ceil(70 * c.scale)), h = int(std::ceil(50 * c.scale));
        PixelFrame exact(w, h, c.scale, kGround), snapped(w, h, c.scale, kGround),
            cached(w, h, c.scale, kGround);
        const std::uint64_t key = freshKey();
        // These offsets must equal the position passed to beginLayer below, since drawCached
        // measures the phase from the layer's position.
        const float layerX = c.inLayer ? 1.0f : 0, layerY = c.inLayer ? 2.5f : 0;
        for (PixelFrame* f : {&exact, &snapped, &cached}) {
            if (c.inLayer)
                f->canvas.beginLayer({1.0f, 2.5f, 60, 44}, 1);
            f->canvas.originX = c.x;
            f->canvas.originY = c.y;
            if (f == &snapped) {
                // The drawing's bounds begin 2 units before the origin because of the margin. That
                // edge, less the layer offset, is quantised, and the margin and offset are then
                // added back to give an origin.
                f->canvas.originX = quantised(c.x - 2 - layerX, c.scale) + 2 + layerX;
                f->canvas.originY = quantised(c.y - 2 - layerY, c.scale) + 2 + layerY;
            }
            if (f == &cached)
                f->canvas.drawCached(badgeShape(), key, 2, paintBadge);
            else
                paintBadge(f->canvas);
            f->canvas.originX = f->canvas.originY = 0;
            if (c.inLayer)
                f->canvas.endLayer(1);
        }
        // Pixels are read after every layer is closed, so the layer cases compare the composited
        // frames.
        const auto pixels = cached.pixels(), atPhase = snapped.pixels(), atExact = exact.pixels();
        const Difference d = compare(atPhase, pixels);
        EXPECT_LE(d.worst, 1);
        EXPECT_LE(double(d.differing), 0.02 * w * h);
        // Against the unrounded position the cache adds nothing to what the renderer itself does with a
        // shift below 1/128 pixel (its vertical coverage comes in 15 sample rows per pixel).
        const Difference shift = compare(atExact, atPhase), e = compare(atExact, pixels);
        // Against the exact frame, the cached frame may be off by at most one level more, and on
        // 2% more pixels, than snapped direct painting already is.
        EXPECT_LE(e.worst, shift.worst + 1);
        EXPECT_LE(double(e.differing), double(shift.differing) + 0.02 * w * h);
    }
}

// A second position a whole number of device pixels away reuses the bitmap, while any other
// fraction renders a new phase. For example, at scale 1.25, 12.4 - 10 = 2.4 units is 3 device
// pixels.
TEST(CachedDrawing, RendersOncePerPhaseAndBlitsAfterwards) {
    const struct Case {
        float scale, secondX;
        int renders;
    } cases[] = {
        {1, 13, 1},       // three whole pixels further
        {1, 10.5f, 2},    // half a pixel: another phase
        {2, 11.5f, 1},    // three whole pixels at scale 2
        {2, 10.25f, 2},   // half a pixel at scale 2
        {1.25f, 12.4f, 1} // three whole pixels at scale 1.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " second at " << c.secondX);
        const std::uint64_t key = freshKey();
        int renders = 0;
        auto counting = [&renders](Canvas& canvas) {
            ++renders;
            paintBadge(canvas);
        };
        PixelFrame first(80, 40, c.scale, kGround), second(80, 40, c.scale, kGround);
        first.canvas.originX = 10;
        first.canvas.drawCached(badgeShape(), key, 2, counting);
        second.canvas.originX = c.secondX;
        second.canvas.drawCached(badgeShape(), key, 2, counting);
        EXPECT_EQ(renders, c.renders);
        if (c.renders == 1) {
            // The same bitmap lands whole pixels further.
            const int shift = int(std::lround((c.secondX - 10) * c.scale));
            const auto a = first.pixels(), b = second.pixels();
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x + shift < 80; ++x)
                    ASSERT_EQ(a[std::size_t(y * 80 + x)], b[std::size_t(y * 80 + x + shift)])
                        << x << "," << y;
        }
    }
}

TEST(CachedDrawing, KeyAndShapeTellDrawingsApart) {
    // A different key, margin or outline each give a separate entry, so each of the first four
    // calls renders.
    const std::uint64_t key = freshKey();
    int renders = 0;
    auto counting = [&renders](Canvas& canvas) { ++renders, paintBadge(canvas); };
    PixelFrame frame(200, 80, 1, kGround);
    Path wider;
    wider.addRoundedRect(0, 0, 31, 18, 5, 5, true, true, true, true);
    frame.canvas.drawCached(badgeShape(), key, 2, counting);
    frame.canvas.drawCached(badgeShape(), key + 1, 2, counting);
    frame.canvas.drawCached(badgeShape(), key, 3, counting);
    frame.canvas.drawCached(wider, key, 2, counting);
    EXPECT_EQ(renders, 4);
    // The same outline elsewhere in its own coordinates is the same drawing.
    Path box, moved;
    box.addRect(0, 0, 30, 18);
    moved.addRect(40, 20, 30, 18);
    frame.canvas.drawCached(box, key, 2, counting);
    // moved differs from box only by its offset, so it blits box's bitmap. The fifth render is
    // box's, since box's outline differs from the rounded badge.
    frame.canvas.drawCached(moved, key, 2, counting);
    EXPECT_EQ(renders, 5);
}

TEST(CachedDrawing, DegenerateInputPaintsDirectly) {
    PixelFrame frame(40, 40, 1, kGround);
    const Path empty;
    Path flat;
    flat.addRect(0, 0, 10, 0);
    int direct = 0;
    // Counts only the calls that receive the frame's own canvas, which shows the drawing skipped
    // the cache bitmap.
    auto onCanvas = [&](Canvas& c) { direct += &c == &frame.canvas; };
    // An empty outline, a zero-height one, a NaN margin, an origin too far out and a zero scale
    // each fall back to direct painting, five times in all.
    frame.canvas.drawCached(empty, freshKey(), 1, onCanvas);
    frame.canvas.drawCached(flat, freshKey(), 1, onCanvas);
    frame.canvas.drawCached(badgeShape(), freshKey(), std::nanf(""), onCanvas);
    frame.canvas.originX = 1e30f;
    frame.canvas.drawCached(badgeShape(), freshKey(), 1, onCanvas);
    frame.canvas.originX = 0;
    frame.canvas.scale = 0;
    frame.canvas.drawCached(badgeShape(), freshKey(), 1, onCanvas);
    EXPECT_EQ(direct, 5);
}

TEST(CachedDrawing, ExceedingTheBudgetDropsEveryBitmapFirst) {
    // Each drawing of 3199 units square at scale 1 needs a 3200-pixel bitmap, about 39 MiB.
    Path big;
    big.addRect(0, 0, 3199, 3199);
    const std::size_t bytes = std::size_t(3200) * 3200 * 4;
    PixelFrame frame(8, 8, 1, kGround);
    int renders = 0;
    // The callback paints nothing; only the count and the cache statistics matter.
    auto counting = [&renders](Canvas&) { ++renders; };
    const std::uint64_t a = freshKey(), b = freshKey(), c = freshKey();
    const auto before = detail::bitmapCacheStats();
    frame.canvas.drawCached(big, a, 0, counting);
    frame.canvas.drawCached(big, b, 0, counting);
    EXPECT_EQ(detail::bitmapCacheStats().bytes, before.bytes + 2 * bytes);
    ASSERT_LT(before.bytes + 2 * bytes, Canvas::kBitmapCacheBudget) << "starts from a small cache";
    // Storing a third bitmap would exceed the budget, so the cache is emptied, including anything
    // earlier tests left, before c is stored as the only entry.
    frame.canvas.drawCached(big, c, 0, counting);
    EXPECT_EQ(detail::bitmapCacheStats().entries, 1u);
    EXPECT_EQ(detail::bitmapCacheStats().bytes, bytes);
    EXPECT_LE(detail::bitmapCacheStats().bytes, Canvas::kBitmapCacheBudget);
    frame.canvas.drawCached(big, c, 0, counting);
    // c's second call blits, while a was dropped and renders again, which brings renders to 4.
    frame.canvas.drawCached(big, a, 0, counting);
    EXPECT_EQ(renders, 4);
}

// A bitmap larger than the whole budget is neither stored nor allowed to evict anything: the small
// entry made first survives and still blits.
TEST(CachedDrawing, ADrawingLargerThanTheBudgetIsPaintedDirectlyAndNotCached) {
    PixelFrame frame(64, 64, 2, kGround);
    Path small;
    small.addRect(0, 0, 4, 4);
    const std::uint64_t kept = freshKey();
    int renders = 0;
    frame.canvas.drawCached(small, kept, 0, [&renders](Canvas&) { ++renders; });
    const auto before = detail::bitmapCacheStats();
    // 2600 units at scale 2: a 5201-pixel bitmap of about 103 MiB.
    Path huge;
    huge.addRect(0, 0, 2600, 2600);
    int direct = 0;
    // Each iteration uses a fresh key, and both calls are painted straight onto the frame's
    // canvas.
    for (int i = 0; i < 2; ++i)
        frame.canvas.drawCached(huge, freshKey(), 0, [&](Canvas& c) {
            direct += &c == &frame.canvas;
            c.current().setFillStyle(raster::Style(0xffff0000u));
            c.current().fillRect(c.originX, c.originY, 2600, 2600);
        });
    EXPECT_EQ(direct, 2);
    EXPECT_EQ(detail::bitmapCacheStats().entries, before.entries);
    EXPECT_EQ(detail::bitmapCacheStats().bytes, before.bytes);
    // renders stays at 1 because the oversized drawings left kept in the cache.
    frame.canvas.drawCached(small, kept, 0, [&renders](Canvas&) { ++renders; });
    EXPECT_EQ(renders, 1);
    // Red at pixel 0 shows the direct fallback really painted into the frame.
    EXPECT_EQ(frame.pixels()[0], 0xffff0000u);
}

// Each thread starts with an empty cache and fills its own. Moving the origin by 5 whole pixels
// reuses the bitmap, so each drawTwice renders once in a fresh cache.
TEST(CachedDrawing, EachThreadKeepsItsOwnCache) {
    const std::uint64_t key = freshKey();
    auto drawTwice = [key](int& renders) {
        PixelFrame frame(64, 40, 1, kGround);
        frame.canvas.drawCached(badgeShape(), key, 2, [&renders](Canvas& c) { ++renders, paintBadge(c); });
        frame.canvas.originX = 5;
        frame.canvas.drawCached(badgeShape(), key, 2, [&renders](Canvas& c) { ++renders, paintBadge(c); });
    };
    int mine = 0, first = 0, second = 0;
    drawTwice(mine);
    // Starts non-zero, so the check fails unless thread a actually stored its reading.
    std::size_t otherEntries = 99;
    std::thread a([&] {
        otherEntries = detail::bitmapCacheStats().entries;
        drawTwice(first);
    });
    std::thread b([&] { drawTwice(second); });
    a.join();
    b.join();
    EXPECT_EQ(otherEntries, 0u);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Running it again on the main thread renders nothing, since this thread's entry survived the
    // other threads.
    drawTwice(mine);
    EXPECT_EQ(mine, 1);
}

// KEL_GUI_NOCACHE is read once per process, so the check runs in a fresh copy of this test program.
TEST(CachedDrawing, NoCacheSwitchPaintsDirectlyEveryTime) {
    // In the child, three draws with the switch set must each reach the frame's canvas and leave
    // the cache empty. _Exit returns the result as the exit code without running normal teardown.
    if (std::getenv("KEL_TEST_NOCACHE_CHILD") != nullptr) {
        PixelFrame frame(64, 40, 1, kGround);
        int direct = 0;
        for (int i = 0; i < 3; ++i)
            frame.canvas.drawCached(badgeShape(), 7, 2, [&](Canvas& c) { direct += &c == &frame.canvas; });
        std::_Exit(direct == 3 && detail::bitmapCacheStats().entries == 0 ? 0 : 1);
    }
    const kel::test::ScopedEnv child("KEL_TEST_NOCACHE_CHILD", "1");
    // Both an empty value and "0" must switch the cache off, since the child expects direct
    // painting for each.
    for (const char* value : {"", "0"}) {
        SCOPED_TRACE(testing::Message() << "KEL_GUI_NOCACHE=" << value);
        const kel::test::ScopedEnv noCache("KEL_GUI_NOCACHE", value);
        // /proc/self/exe reruns this Linux binary, filtered to this one test, and the child
        // inherits both variables set by ScopedEnv.
        kel::test::Child copy(
            {"/proc/self/exe", "--gtest_filter=CachedDrawing.NoCacheSwitchPaintsDirectlyEveryTime"});
        ASSERT_TRUE(copy.started());
        // Prints the child's output when it fails.
        EXPECT_EQ(copy.wait(), 0) << copy.output;
    }
}
