/*
 * Tests the box blur pass and the drop shadow built on it. boxBlurPass is checked against a direct
 * window sum (naiveBlur) on seeded coverage-like noise, against prefix sums on long lines, on
 * fixed rows, with a huge radius, and on buffers too small for their stated size.
 * detail::shadowMask is checked for its margin, pixel size and radius under the canvas scale and
 * origin, and for yielding no mask on non-finite, oversized or empty input. Canvas::dropShadow is
 * compared with a hand-built six-pass blur, with itself under active damage, and for restoring the
 * fill style; PixelFrame supplies the canvas, context and pixel reads.
 */
#include "draw/Canvas.h"
#include "tests/support/PixelFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace kel;
using kel::test::PixelFrame;

namespace {

// The box blur as written down: every output sums its whole window, values outside the line being 0.
std::vector<std::uint8_t> naiveBlur(const std::vector<std::uint8_t>& in, int w, int h, int r,
                                    bool horizontal) {
    // The output has the input's size; each line along the blur direction is summed on its own,
    // and nothing carries over between lines.
    std::vector<std::uint8_t> out(in.size());
    // For rows the line runs across the width and there are h of them; for columns it is the other
    // way round.
    const int length = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line)
        for (int k = 0; k < length; ++k) {
            long long sum = 0;
            // The window is clipped to the line, so positions outside simply add nothing, while
            // the divisor below stays the whole 2r+1. For {255, 0, 0, 0} with r = 1, k = 0 sums
            // only 255 and gives 255 / 3 = 85.
            for (long long i = std::max(0LL, (long long)k - r);
                 i <= std::min<long long>(length - 1, (long long)k + r); ++i)
                sum += horizontal ? in[std::size_t(line * w + i)] : in[std::size_t(i * w + line)];
            // Integer division truncates, which is the rounding boxBlurPass is expected to match
            // exactly.
            const long long v = sum / (2LL * r + 1);
            // Both directions index the same row-major buffer: a row step is +1, a column step is
            // +w.
            const std::size_t at = horizontal ? std::size_t(line * w + k) : std::size_t(k * w + line);
            out[at] = std::uint8_t(std::min<long long>(255, v));
        }
    return out;
}

// The same seed always yields the same mask, so a failing case in the trace can be replayed.
std::vector<std::uint8_t> noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(std::size_t(w) * std::size_t(h));
    for (auto& x : v) {
        // Runs of full and empty values like a coverage mask, with grey edges between.
        const unsigned pick = rng() % 4;
        // One quarter of the bytes are 0, one quarter 255, and the other half take the low 8 bits
        // of a fresh draw.
        x = pick == 0 ? 0 : pick == 1 ? 255 : std::uint8_t(rng());
    }
    return v;
}

Path rectPath(float x, float y, float w, float h) {
    Path p;
    p.addRect(x, y, w, h);
    return p;
}

// Largest absolute difference over all four 8-bit channels of two packed colours, alpha included.
int channelDiff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

} // namespace

TEST(BoxBlur, MatchesANaiveSumOverSizesAndRadii) {
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {5, 1}, {1, 5}, {7, 3}, {13, 11}, {64, 9}, {3, 40}, {300, 2}, {2, 300}};
    // 70000 takes the plain division: its window is too wide for the multiply-and-shift.
    const int radii[] = {0, 1, 2, 3, 6, 20, 100, 70000};
    // The seed moves on for every size, radius and direction, so no two cases blur the same noise.
    unsigned seed = 1;
    for (const auto& size : sizes)
        for (int r : radii)
            for (bool horizontal : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << size.w << "x" << size.h << " r=" << r << (horizontal ? " rows" : " columns"));
                // Sizes of one pixel across and radii far wider than the line exercise the clipped
                // window at both ends at once.
                const std::vector<std::uint8_t> in = noise(size.w, size.h, seed++);
                std::vector<std::uint8_t> out = in;
                // boxBlurPass works in place, so it is given a copy and the untouched input goes
                // to the reference.
                boxBlurPass(out, size.w, size.h, r, horizontal);
                EXPECT_EQ(out, naiveBlur(in, size.w, size.h, r, horizontal));
            }
}

TEST(BoxBlur, LongLinesAtTheEdgeOfTheFastDivisionStayExact) {
    // Window sums up to 255 · 32000 with divisors up to 120001, checked against prefix sums.
    const int length = 32000;
    // r = 60000 gives a divisor of 2·60000 + 1 = 120001, wider than the line itself.
    for (int r : {3, 16000, 60000}) {
        SCOPED_TRACE(r);
        std::vector<std::uint8_t> in = noise(length, 1, unsigned(r));
        // Filling the second half with 255 pushes window sums towards their largest possible
        // value.
        std::fill(in.begin() + length / 2, in.end(), 255);
        // prefix[i] holds the sum of the first i values, so any clipped window sum is one
        // subtraction.
        std::vector<long long> prefix(std::size_t(length) + 1, 0);
        for (int i = 0; i < length; ++i)
            prefix[std::size_t(i) + 1] = prefix[std::size_t(i)] + in[std::size_t(i)];
        // The same line is laid out once as a 32000×1 row and once as a 1×32000 column, so both
        // directions see identical data.
        std::vector<std::uint8_t> row = in, column = in;
        boxBlurPass(row, length, 1, r, true);
        boxBlurPass(column, 1, length, r, false);
        for (int k = 0; k < length; ++k) {
            // The window [k−r, k+r] is clipped to [0, length); for r = 3 and k = 0 this is
            // prefix[4] − prefix[0].
            const long long sum =
                prefix[std::size_t(std::min(length, k + r + 1))] - prefix[std::size_t(std::max(0, k - r))];
            // ASSERT stops at the first wrong position and streams its index.
            ASSERT_EQ(row[std::size_t(k)], sum / (2LL * r + 1)) << k;
            ASSERT_EQ(column[std::size_t(k)], sum / (2LL * r + 1)) << k;
        }
    }
}

// Each case runs once as a row and once as a column, and both must give the same result.
TEST(BoxBlur, KnownRows) {
    const struct Case {
        std::vector<std::uint8_t> in;
        int radius;
        std::vector<std::uint8_t> out;
    } cases[] = {
        {{0, 0, 255, 0, 0}, 1, {0, 85, 85, 85, 0}},
        {{255, 0, 0, 0}, 1, {85, 85, 0, 0}},
        // A window wider than the line still divides by the whole window.
        {{255, 255, 255}, 5, {69, 69, 69}},
        {{10, 20, 30}, 0, {10, 20, 30}},
        {{10, 20, 30}, -3, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> row = c.in;
        // The first case: the three positions whose window reaches the 255 each get 255 / 3 = 85.
        // The third: 765 / 11 = 69.5 truncates to 69. Radius 0 and a negative radius leave the row
        // as it was.
        boxBlurPass(row, int(row.size()), 1, c.radius, true);
        EXPECT_EQ(row, c.out);
        std::vector<std::uint8_t> column = c.in;
        boxBlurPass(column, 1, int(column.size()), c.radius, false);
        EXPECT_EQ(column, c.out);
    }
}

TEST(BoxBlur, HugeRadiusOverALargeMaskStaysLinear) {
    // A sum over the whole window per pixel would take 2^31 steps per pixel here.
    std::vector<std::uint8_t> buffer(std::size_t(2000) * 1000, 255);
    // The divisor 2·INT_MAX + 1 exceeds any window sum here (at most 255·2000), so every value
    // truncates to 0; finishing at all shows the cost does not grow with the radius.
    boxBlurPass(buffer, 2000, 1000, INT_MAX, true);
    boxBlurPass(buffer, 2000, 1000, INT_MAX, false);
    // Only the first, middle and last pixels are sampled.
    for (std::uint8_t v : {buffer.front(), buffer[buffer.size() / 2], buffer.back()})
        EXPECT_EQ(v, 0);
}

TEST(BoxBlur, BufferSmallerThanItsSizeIsLeftAlone) {
    std::vector<std::uint8_t> buffer{255, 0, 255};
    // Three bytes cannot hold a 2×2 image, and a width of 0 holds no pixels; in both cases the
    // buffer must stay unchanged.
    boxBlurPass(buffer, 2, 2, 1, true);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{255, 0, 255}));
    boxBlurPass(buffer, 0, 3, 1, true);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{255, 0, 255}));
}

TEST(DropShadow, MaskCoversTheBlurMarginAtTheScale) {
    const struct Case {
        float scale, blur;
        Rect path;
        float originX;
        int width, height, radius;
    } cases[] = {
        {1, 2, {0, 0, 10, 10}, 0, 26, 26, 2},         {1, 0, {0, 0, 10, 10}, 0, 14, 14, 1},
        {2, 2, {0, 0, 10, 10}, 0, 52, 52, 4},         {1.25f, 4, {3, 5, 100, 40}, 7, 160, 85, 5},
        {2, 0.2f, {0, 0, 0.5f, 0.25f}, 0, 11, 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " blur " << c.blur);
        // A canvas with a null context is enough for computing the mask; nothing is drawn.
        Canvas canvas(nullptr, c.scale);
        canvas.originX = c.originX;
        const auto mask =
            detail::shadowMask(canvas, rectPath(c.path.x, c.path.y, c.path.w, c.path.h), c.blur, 3, 4);
        ASSERT_TRUE(mask.has_value());
        // The margin is 3·blur + 2 in logical units on every side. The first case gives m = 8 and
        // a width of 10 + 16 = 26 pixels. The last gives 5.7·2 = 11.4 and 5.45·2 = 10.9, both
        // expected as 11, and a blur of 0.2·2 still expects radius 1; blur 0 likewise expects
        // radius 1.
        const float m = 3 * c.blur + 2;
        EXPECT_FLOAT_EQ(mask->area.x, c.path.x + c.originX - m);
        EXPECT_FLOAT_EQ(mask->area.w, c.path.w + 2 * m);
        EXPECT_EQ(mask->width, c.width);
        EXPECT_EQ(mask->height, c.height);
        EXPECT_EQ(mask->radius, c.radius);
    }
}

// Every case must yield no mask and must also leave the frame's centre pixel white when dropShadow
// is drawn.
TEST(DropShadow, RefusesWhatWouldNeedAnUnboundedMask) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        const char* what;
        Rect path;
        float blur, dx;
    } cases[] = {
        {"huge path", {0, 0, 1e7f, 1e7f}, 2, 0},
        {"path just past the pixel cap", {0, 0, 4100, 4100}, 0, 0},
        {"huge blur", {0, 0, 10, 10}, 1e6f, 0},
        {"infinite blur", {0, 0, 10, 10}, inf, 0},
        {"blur not a number", {0, 0, 10, 10}, nan, 0},
        {"offset not a number", {0, 0, 10, 10}, 2, nan},
        {"hugely negative blur", {0, 0, 10, 10}, -1e9f, 0},
        {"empty path", {0, 0, 0, 10}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 64×64 white frame at scale 1.
        PixelFrame frame(64, 64, 1, 0xffffffffu);
        const Path p = rectPath(c.path.x, c.path.y, c.path.w, c.path.h);
        EXPECT_FALSE(detail::shadowMask(frame.canvas, p, c.blur, c.dx, 0).has_value());
        frame.canvas.dropShadow(p, 0xff000000u, c.blur, c.dx, 0);
        EXPECT_EQ(frame.at(32, 32), 0xffffffffu);
    }
}

TEST(DropShadow, HugePathUnderSmallDamageComputesOnlyTheDamage) {
    PixelFrame frame(64, 64, 2, 0xffffffffu);
    frame.canvas.damage = {10, 10, 8, 8};
    frame.canvas.damageActive = true;
    const Path huge = rectPath(-1e6f, -1e6f, 2e6f, 2e6f);
    // With an 8-unit damage at scale 2, the width stays within twice the damage plus two margins
    // of 11 (3·3 + 2) plus 4, however large the path is.
    const auto mask = detail::shadowMask(frame.canvas, huge, 3, 1, 1);
    ASSERT_TRUE(mask.has_value());
    EXPECT_LE(mask->width, 2 * (8 + 2 * 11 + 4));
    frame.canvas.dropShadow(huge, 0xff000000u, 3, 1, 1);
    // Deep inside the shape the shadow is solid.
    EXPECT_EQ(frame.at(28, 28), 0xff000000u);
}

TEST(DropShadow, EqualsBlurredCoverageTintedAndOffset) {
    // A rectangle on whole pixels covers exactly 0 or 255, so the shadow can be worked out by hand.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        const int size = int(80 * scale);
        PixelFrame frame(size, size, scale, 0xffffffffu);
        // The origin (10, 12) moves the path's corner from (5, 6) to (15, 18), which is where x0
        // and y0 below start, less one margin.
        frame.canvas.originX = 10;
        frame.canvas.originY = 12;
        const float blur = 3, dx = 4, dy = 5;
        const std::uint32_t argb = 0x80204060;
        frame.canvas.dropShadow(rectPath(5, 6, 30, 20), argb, blur, dx, dy);

        const float m = 3 * blur + 2;
        const int x0 = int((15 - m) * scale), y0 = int((18 - m) * scale);
        const int w = int((30 + 2 * m) * scale), h = int((20 + 2 * m) * scale);
        std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(h), 0);
        // Inside the mask the full-coverage rectangle begins one margin in and spans the path's
        // 30×20 at the scale.
        for (int y = int(m * scale); y < int((m + 20) * scale); ++y)
            for (int x = int(m * scale); x < int((m + 30) * scale); ++x)
                mask[std::size_t(y * w + x)] = 255;
        // The reference radius is the blur times the scale, rounded to nearest: 3 at scale 1, 6 at
        // scale 2.
        const int r = int(std::lround(blur * scale));
        // Six passes alternating rows and columns, three each way, form the reference blur that
        // dropShadow is compared against.
        for (int pass = 0; pass < 6; ++pass)
            mask = naiveBlur(mask, w, h, r, pass % 2 == 0);

        int worst = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The shadow offset is applied in pixels, truncated after scaling, before the mask
                // is looked up.
                const int mx = x - x0 - int(dx * scale), my = y - y0 - int(dy * scale);
                // The mask value scales the colour's own alpha 0x80; outside the mask the shadow
                // adds nothing.
                const std::uint32_t a =
                    mx >= 0 && my >= 0 && mx < w && my < h ? mask[std::size_t(my * w + mx)] * 0x80u / 255 : 0;
                // Premultiplied shadow over opaque white.
                auto over = [a](std::uint32_t c) { return a * c / 255 + (255 - a) * 255 / 255; };
                const std::uint32_t expected = 0xff000000u | over(0x20) << 16 | over(0x40) << 8 | over(0x60);
                worst = std::max(worst, channelDiff(frame.at(x, y), expected));
            }
        // The renderer composes in 8 bits and may round the other way.
        EXPECT_LE(worst, 1);
    }
}

TEST(DropShadow, DamageDrawsTheSamePixelsInsideTheDamage) {
    const Rect damages[] = {
        {20, 20, 10, 10}, {0, 0, 16, 16}, {45, 8, 30, 6}, {60, 60, 20, 20}, {33, 0, 1, 80}};
    for (float scale : {1.0f, 2.0f})
        for (const Rect& d : damages) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " damage " << d.x << "," << d.y);
            const int size = int(80 * scale);
            // Both frames start from the same grey; one draws the whole shadow, the other only
            // inside the damage.
            PixelFrame whole(size, size, scale, 0xfff0f0f0u), part(size, size, scale, 0xfff0f0f0u);
            Path p;
            p.addRoundedRect(12, 10, 40, 30, 6, 6, true, true, true, true);
            whole.canvas.dropShadow(p, 0xcc102030u, 4, 3, 6);
            part.canvas.damage = d;
            part.canvas.damageActive = true;
            part.canvas.dropShadow(p, 0xcc102030u, 4, 3, 6);
            int differing = 0;
            // Only pixels inside the damage are compared, clipped to the frame, since outside it
            // the damaged frame may differ.
            for (int y = int(d.y * scale); y < int((d.y + d.h) * scale) && y < size; ++y)
                for (int x = int(d.x * scale); x < int((d.x + d.w) * scale) && x < size; ++x)
                    differing += whole.at(x, y) != part.at(x, y);
            EXPECT_EQ(differing, 0);
        }
}

TEST(DropShadow, OffsetAreaMissingTheDamageDrawsNothing) {
    PixelFrame frame(100, 100, 1, 0xffffffffu);
    frame.canvas.damage = {80, 80, 10, 10};
    frame.canvas.damageActive = true;
    // The unshifted mask would reach the damage; shifted left and up it does not.
    frame.canvas.dropShadow(rectPath(50, 50, 30, 30), 0xff000000u, 2, -30, -30);
    // Every third pixel of the whole frame is checked, not only the damage.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_EQ(frame.at(x, y), 0xffffffffu) << x << "," << y;
}

TEST(DropShadow, LeavesTheFillStyleAsItWas) {
    PixelFrame frame(40, 40, 1, 0xffffffffu);
    // dropShadow sets its own colour to fill the shadow, so the caller's solid fill must come back
    // afterwards.
    frame.ctx.setFillStyle(raster::Style(0xff123456u));
    frame.canvas.dropShadow(rectPath(5, 5, 10, 10), 0xff000000u, 1, 2, 2);
    EXPECT_TRUE(frame.ctx.fillStyle().solid());
    EXPECT_EQ(frame.ctx.fillStyle().argb(), 0xff123456u);
}
