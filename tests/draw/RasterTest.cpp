/*
 * Tests the kel::raster layer: Image creation and pixel access, PNG output read back by libpng,
 * and Context drawing state with its save stack, transform checks, compositing operators, global
 * alpha, fill rules and mask fills, plus Path geometry and the MaskRun batch of mask fills.
 * Drawing goes through a Context bound to an Image, and the pixels are read only after end() or
 * after the context's scope closes. Many tests push non-finite, singular, huge or far-off geometry
 * through and then draw once more, to show that the context stays usable. MaskRun is checked
 * against a per-pixel source-over formula and against single fillMask calls.
 */
#include "draw/Raster.h"
#include "tests/support/Rng.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

using namespace kel::raster;

namespace {

// π to double precision, used for arc angles.
constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The default format PRGB32 keeps premultiplied ARGB in one 32-bit word; the helpers below pick
// its bytes out.
Image makeImage(int w, int h, Format f = Format::PRGB32) {
    Image img;
    EXPECT_TRUE(img.create(w, h, f));
    return img;
}

// Alpha occupies the top byte of a PRGB32 pixel, red bits 16 to 23, and blue the lowest byte.
int alphaOf(std::uint32_t px) {
    return int(px >> 24);
}
int redOf(std::uint32_t px) {
    return int((px >> 16) & 0xff);
}
int blueOf(std::uint32_t px) {
    return int(px & 0xff);
}

} // namespace

// Zero or negative sizes, a width of 32768, a height of 40000 and 30000 x 30000 must all fail, and
// each must leave the image empty.
TEST(RasterImage, RefusesSizesOutsideLimitsAndStaysEmpty) {
    struct Case {
        int w, h;
        Format f;
    } cases[] = {{0, 10, Format::PRGB32},
                 {10, -1, Format::A8},
                 {32768, 1, Format::PRGB32},
                 {1, 40000, Format::A8},
                 {30000, 30000, Format::PRGB32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Image img;
        EXPECT_FALSE(img.create(c.w, c.h, c.f));
        EXPECT_TRUE(img.empty());
        EXPECT_EQ(img.width(), 0);
        Context ctx;
        // A context cannot begin on an empty image, and every call made afterwards must do nothing
        // rather than fail.
        EXPECT_FALSE(ctx.begin(img));
        // Every call on a context without a target is a harmless no-op.
        ctx.fillAll();
        ctx.fillRect(0, 0, 5, 5);
        ctx.blitImage(0, 0, img);
        EXPECT_FALSE(ctx.save());
    }
}

TEST(RasterImage, CreatesClearedImagesAndPixelAccessReachesRenderer) {
    Image img = makeImage(7, 5);
    // A new image starts with every pixel at zero, that is, transparent black.
    EXPECT_EQ(img.pixelAt(3, 3), 0u);
    {
        auto px = img.pixels();
        ASSERT_NE(px.data, nullptr);
        // The stride is in bytes and may exceed the packed width of 7 x 4, so rows are addressed
        // through it.
        EXPECT_GE(px.stride, 7 * 4);
        // Writes pixel (4, 2) directly through the view: row 2 is reached by stride, column 4 by
        // index.
        reinterpret_cast<std::uint32_t*>(px.data + 2 * px.stride)[4] = 0xff00ff00u;
    }
    // The written pixel is used as a source by later drawing.
    Image dst = makeImage(7, 5);
    Context ctx(dst);
    // Source-over onto a cleared image copies the opaque written pixel and leaves its transparent
    // neighbours at 0.
    ctx.blitImage(0, 0, img);
    ctx.end();
    EXPECT_EQ(dst.pixelAt(4, 2), 0xff00ff00u);
    EXPECT_EQ(dst.pixelAt(3, 2), 0u);
}

TEST(RasterImage, WritesPngThatLibpngReadsBack) {
    Image img = makeImage(3, 2);
    {
        auto px = img.pixels();
        auto* row0 = reinterpret_cast<std::uint32_t*>(px.data);
        auto* row1 = reinterpret_cast<std::uint32_t*>(px.data + px.stride);
        row0[0] = 0xffff0000u;
        row0[1] = 0xff00ff00u;
        // The PNG stores straight alpha, so the writer unpremultiplies: this pixel is expected
        // back as 0, 0, 255 with alpha 128.
        row0[2] = 0x80000080u; // premultiplied: half-transparent full blue
        row1[0] = 0;
        row1[1] = 0xffffffffu;
        row1[2] = 0xff0000ffu;
    }
    const kel::test::TempFolder folder("raster");
    ASSERT_FALSE(folder.path().empty());
    const auto path = folder / "image.png";
    ASSERT_TRUE(img.writePng(path.string()));
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&pi, path.string().c_str()));
    pi.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(pi));
    ASSERT_TRUE(png_image_finish_read(&pi, nullptr, buf.data(), 0, nullptr));
    ASSERT_EQ(pi.width, 3u);
    ASSERT_EQ(pi.height, 2u);
    const unsigned char expect[] = {255, 0, 0, 255, 0,   255, 0,   255, 0, 0, 255, 128,
                                    0,   0, 0, 0,   255, 255, 255, 255, 0, 0, 255, 255};
    for (int i = 0; i < 24; ++i)
        EXPECT_NEAR(buf[i], expect[i], 1) << "byte " << i;
    // Writing an image with no pixels fails.
    EXPECT_FALSE(Image().writePng(path.string()));
}

TEST(RasterContext, RestoreWithoutSaveIsIgnoredAndDrawingGoesOn) {
    Image img = makeImage(10, 10);
    Context ctx(img);
    // restore on an empty save stack returns false and changes nothing.
    EXPECT_FALSE(ctx.restore());
    ASSERT_TRUE(ctx.save());
    ctx.clipToRect(0, 0, 2, 2);
    // The clip to 2 x 2 goes away with the restore, so the fill below reaches pixel (8, 8).
    EXPECT_TRUE(ctx.restore());
    EXPECT_FALSE(ctx.restore());
    ctx.setFillStyle(Style(0xffff0000u));
    ctx.fillRect(0, 0, 10, 10);
    ctx.end();
    EXPECT_EQ(img.pixelAt(8, 8), 0xffff0000u);
}

TEST(RasterContext, SaveDepthIsBounded) {
    Image img = makeImage(2, 2);
    Context ctx(img);
    // Exactly kMaxSaveDepth saves succeed; the next one fails, and the depth stays at the bound.
    for (int i = 0; i < Context::kMaxSaveDepth; ++i)
        ASSERT_TRUE(ctx.save());
    EXPECT_FALSE(ctx.save());
    EXPECT_EQ(ctx.savedDepth(), Context::kMaxSaveDepth);
}

TEST(RasterContext, RestoreReturnsTransformStyleAndClip) {
    Image img = makeImage(10, 10);
    Context ctx(img);
    ctx.setFillStyle(Style(0xff0000ffu));
    ctx.save();
    ctx.scale(2, 2);
    ctx.setFillStyle(Style(0xffff0000u));
    ctx.clipToRect(0, 0, 1, 1);
    ctx.restore();
    // The restore undoes the scale, the red style and the 1 x 1 clip together, so the fill covers
    // the image in the blue set before save.
    EXPECT_EQ(ctx.userTransform(), Matrix::identity());
    ctx.fillRect(0, 0, 10, 10);
    ctx.end();
    EXPECT_EQ(img.pixelAt(9, 9), 0xff0000ffu);
}

TEST(RasterContext, RefusesSingularOrNonFiniteTransforms) {
    Image img = makeImage(10, 10);
    Context ctx(img);
    ASSERT_TRUE(ctx.setTransform(Matrix::scaling(2, 2)));
    // All four are refused: a zero matrix, one whose determinant is 1·4 − 2·2 = 0, a NaN entry and
    // an infinite translation.
    const Matrix bad[] = {{0, 0, 0, 0, 0, 0},
                          {1, 2, 2, 4, 0, 0},
                          {kNaN, 0, 0, 1, 0, 0},
                          {1, 0, 0, 1, std::numeric_limits<double>::infinity(), 0}};
    for (const Matrix& m : bad)
        EXPECT_FALSE(ctx.setTransform(m));
    EXPECT_FALSE(ctx.scale(0, 1));
    EXPECT_FALSE(ctx.translate(kNaN, 0));
    // Refused calls leave the earlier scaling in place.
    EXPECT_EQ(ctx.userTransform(), Matrix::scaling(2, 2));
    ctx.setFillStyle(Style(0xff00ff00u));
    // Under scale 2, the non-finite rectangle draws nothing, while (1, 1, 2, 2) covers device
    // pixels 2 to 5, so (5, 5) is filled and (6, 6) is not.
    ctx.fillRect(kNaN, 0, 5, 5);
    ctx.fillRect(1, 1, 2, 2);
    ctx.end();
    EXPECT_EQ(img.pixelAt(5, 5), 0xff00ff00u);
    EXPECT_EQ(img.pixelAt(6, 6), 0u);
}

TEST(RasterContext, FinalTransformIsUserThenMeta) {
    Image img = makeImage(4, 4);
    Context ctx(img);
    ctx.scale(2, 2);
    // userToMeta moves the user scale into the meta transform and resets the user transform to
    // identity.
    ctx.userToMeta();
    EXPECT_EQ(ctx.userTransform(), Matrix::identity());
    EXPECT_EQ(ctx.metaTransform(), Matrix::scaling(2, 2));
    ctx.translate(1, 0);
    Matrix f = ctx.finalTransform();
    EXPECT_DOUBLE_EQ(f.m00, 2);
    EXPECT_DOUBLE_EQ(f.m20, 2); // translation in user units is scaled by the meta transform
    // A user transform that makes the final one singular is refused too.
    EXPECT_FALSE(ctx.setTransform({1e-320, 0, 0, 1e-320, 0, 0}));
}

TEST(RasterContext, StartsWithStrokeWidthOneAndMiterFour) {
    Image img = makeImage(10, 10);
    Context ctx(img);
    EXPECT_EQ(ctx.strokeWidth(), 1.0);
    EXPECT_EQ(ctx.strokeMiterLimit(), 4.0);
    ctx.setStrokeStyle(Style(0xffffffffu));
    // A line of width 1 centred on y 5.5 covers rows 5.0 to 6.0 exactly, so only row 5 is painted,
    // at full strength.
    ctx.strokeLine(0, 5.5, 10, 5.5);
    ctx.end();
    EXPECT_EQ(img.pixelAt(3, 5), 0xffffffffu);
    EXPECT_EQ(img.pixelAt(3, 4), 0u);
    EXPECT_EQ(img.pixelAt(3, 6), 0u);
}

TEST(RasterContext, SourceCopyBlitReplacesOnlyTheImageArea) {
    Image src = makeImage(4, 4);
    {
        Context c(src);
        c.setFillStyle(Style(0x80ff0000u));
        // Fills the source at alpha 128, so its premultiplied pixels are half transparent.
        c.fillAll();
    }
    Image dst = makeImage(10, 10);
    Context ctx(dst);
    ctx.setFillStyle(Style(0xff0000ffu));
    ctx.fillAll();
    ctx.setCompOp(CompOp::SrcCopy);
    // With SrcCopy, the 4 x 4 rectangle from (2, 2) to (5, 5) takes the source pixels, alpha
    // included, and nothing outside it changes.
    ctx.blitImage(2, 2, src);
    ctx.end();
    EXPECT_EQ(dst.pixelAt(3, 3), src.pixelAt(0, 0));
    EXPECT_EQ(alphaOf(dst.pixelAt(3, 3)), 128);
    EXPECT_EQ(dst.pixelAt(0, 0), 0xff0000ffu);
    EXPECT_EQ(dst.pixelAt(8, 8), 0xff0000ffu);
}

TEST(RasterContext, SourceCopyFillAndClearStayInsideClip) {
    Image dst = makeImage(10, 10);
    Context ctx(dst);
    ctx.setFillStyle(Style(0xff0000ffu));
    ctx.fillAll();
    ctx.save();
    ctx.clipToRect(0, 0, 5, 10);
    // clearAll respects the clip and zeroes only columns 0 to 4; the restore drops the clip again.
    ctx.clearAll();
    ctx.restore();
    ctx.setCompOp(CompOp::SrcCopy);
    ctx.setFillStyle(Style(0x00000000u));
    // SrcCopy with a fully transparent colour replaces the one pixel (8, 8) with 0, where
    // source-over would leave it unchanged.
    ctx.fillRect(8, 8, 1, 1);
    ctx.end();
    EXPECT_EQ(dst.pixelAt(2, 2), 0u);
    EXPECT_EQ(dst.pixelAt(7, 2), 0xff0000ffu);
    EXPECT_EQ(dst.pixelAt(8, 8), 0u);
    EXPECT_EQ(dst.pixelAt(9, 9), 0xff0000ffu);
}

TEST(RasterContext, GlobalAlphaAppliesToSolidPatternAndGradientFills) {
    Image red = makeImage(8, 8);
    {
        Context c(red);
        c.setFillStyle(Style(0xffff0000u));
        c.fillAll();
    }
    LinearGradient grad(0, 0, 10, 0);
    grad.addStop(0, 0xffff0000u);
    grad.addStop(1, 0xffff0000u);
    // The three styles all paint opaque red, a solid colour, a pattern and a two-stop gradient, so
    // all must give the same result at half global alpha.
    Style styles[] = {Style(0xffff0000u), Style(Pattern(red, ExtendMode::Repeat, Matrix::identity())),
                      Style(grad)};
    for (const Style& s : styles) {
        SCOPED_TRACE(s.solid() ? "solid" : "pattern");
        Image dst = makeImage(10, 10);
        Context ctx(dst);
        ctx.setGlobalAlpha(0.5);
        ctx.setFillStyle(s);
        ctx.fillRect(0, 0, 5, 5);
        Path p;
        p.addRect(5, 5, 5, 5);
        // Fills the lower-right square through a path, so both the rectangle and the path route
        // are checked.
        ctx.fillPath(0, 0, p);
        ctx.end();
        // Half alpha gives about 128 for alpha and, being premultiplied, about 128 for red as
        // well; (7, 2) lies in neither square.
        EXPECT_NEAR(alphaOf(dst.pixelAt(2, 2)), 128, 1);
        EXPECT_NEAR(redOf(dst.pixelAt(2, 2)), 128, 1);
        EXPECT_NEAR(alphaOf(dst.pixelAt(7, 7)), 128, 1);
        EXPECT_EQ(dst.pixelAt(7, 2), 0u);
    }
}

TEST(RasterContext, FillRuleDecidesNestedFigures) {
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        Image dst = makeImage(10, 10);
        Context ctx(dst);
        ctx.setFillRule(rule);
        ctx.setFillStyle(Style(0xffffffffu));
        Path p;
        p.addRect(0, 0, 10, 10);
        // The inner square lies inside the outer one, so under EvenOdd it stays empty, while
        // NonZero fills it.
        p.addRect(3, 3, 4, 4);
        ctx.fillPath(0, 0, p);
        ctx.end();
        EXPECT_EQ(dst.pixelAt(1, 1), 0xffffffffu);
        EXPECT_EQ(dst.pixelAt(5, 5), rule == FillRule::EvenOdd ? 0u : 0xffffffffu);
    }
}

TEST(RasterContext, MaskFillUsesOnlyTheMaskArea) {
    Image mask = makeImage(8, 8, Format::A8);
    {
        auto px = mask.pixels();
        for (int x = 0; x < 8; ++x)
            px.data[3 * px.stride + x] = 255;
        px.data[3 * px.stride + 4] = 128;
    }
    Image dst = makeImage(20, 20);
    Context ctx(dst);
    ctx.setFillStyle(Style(0xff0000ffu));
    // The area starts at mask (3, 3) and spans 2 x 1, so (10, 10) gets full coverage and (11, 10)
    // gets 128, and (12, 10) lies outside the area.
    ctx.fillMask(10, 10, mask, {3, 3, 2, 1});
    // An area reaching past the mask is cut to it.
    ctx.fillMask(0, 0, mask, {6, 3, 10, 10});
    ctx.end();
    EXPECT_EQ(dst.pixelAt(10, 10), 0xff0000ffu);
    EXPECT_NEAR(blueOf(dst.pixelAt(11, 10)), 128, 1);
    EXPECT_EQ(dst.pixelAt(12, 10), 0u);
    EXPECT_EQ(dst.pixelAt(9, 10), 0u);
    EXPECT_EQ(dst.pixelAt(1, 0), 0xff0000ffu);
    EXPECT_EQ(dst.pixelAt(2, 0), 0u);
}

TEST(RasterContext, NonFinitePathsDrawNothingAndLeaveContextUsable) {
    Image dst = makeImage(10, 10);
    Context ctx(dst);
    Path p;
    p.moveTo(0, 0);
    p.lineTo(kNaN, 5);
    p.lineTo(5, 5);
    ctx.setFillStyle(Style(0xffffffffu));
    ctx.fillPath(0, 0, p);
    ctx.strokePath(0, 0, p);
    // A non-finite clip leaves nothing drawable, so the following full-image fill paints no pixel.
    ctx.clipToRect(kNaN, 0, 1, 1);
    ctx.fillRect(0, 0, 10, 10);
    ctx.end();
    // The non-finite clip clips everything away; nothing else was drawn either.
    EXPECT_EQ(dst.pixelAt(5, 5), 0u);
    // A fresh context on the same image carries none of that state and draws normally.
    Context again(dst);
    again.setFillStyle(Style(0xffffffffu));
    again.fillRect(0, 0, 10, 10);
    again.end();
    EXPECT_EQ(dst.pixelAt(5, 5), 0xffffffffu);
}

TEST(RasterPath, BoundingBoxIsTightAroundCurves) {
    Path p;
    // A full ellipse of radii 5 and 3 about (10, 10); the box must fit the curve itself, not the
    // control points of its cubics.
    p.arcTo(10, 10, 5, 3, 0, 2 * kPi);
    p.close();
    BoxD b;
    ASSERT_TRUE(p.boundingBox(b));
    EXPECT_NEAR(b.x0, 5, 1e-3);
    EXPECT_NEAR(b.x1, 15, 1e-3);
    EXPECT_NEAR(b.y0, 7, 1e-3);
    EXPECT_NEAR(b.y1, 13, 1e-3);
    // An empty path has no box and reports false.
    EXPECT_FALSE(Path().boundingBox(b));
}

TEST(RasterPath, ArcContinuesFigureAndIteratesAsCubics) {
    Path p;
    p.moveTo(0, 0);
    // The last argument is the sweep: starting at −π/2, the arc begins at (10, 0) and ends after a
    // quarter turn at (20, 10). Because a figure is already open, a line joins (0, 0) to the arc's
    // start.
    p.arcTo(10, 10, 10, 10, -kPi / 2, kPi / 2);
    const auto& v = p.vertices();
    ASSERT_EQ(v.size(), 5u); // move, line to the arc start, one cubic of three vertices
    EXPECT_EQ(v[1].cmd, PathCmd::Line);
    EXPECT_NEAR(v[1].x, 10, 1e-9);
    EXPECT_NEAR(v[1].y, 0, 1e-9);
    EXPECT_EQ(v[4].cmd, PathCmd::Cubic);
    EXPECT_NEAR(v[4].x, 20, 1e-9);
    EXPECT_NEAR(v[4].y, 10, 1e-9);
    // Appending to the copy must leave the original's five vertices unchanged.
    Path copy = p;
    copy.lineTo(0, 0);
    EXPECT_EQ(p.size(), 5u);
    EXPECT_EQ(copy.size(), 6u);
}

TEST(RasterContext, PathOriginMovesGeometryButNotThePattern) {
    Image src = makeImage(2, 1);
    {
        auto px = src.pixels();
        reinterpret_cast<std::uint32_t*>(px.data)[0] = 0xffff0000u;
        reinterpret_cast<std::uint32_t*>(px.data)[1] = 0xff0000ffu;
    }
    Image dst = makeImage(10, 4);
    Context ctx(dst);
    // The pattern is anchored to the device origin rather than to the path origin given to
    // fillPath.
    ctx.setFillStyle(Style(Pattern(src, ExtendMode::Repeat, Matrix::identity())));
    Path p;
    p.addRect(0, 0, 2, 4);
    ctx.fillPath(5, 0, p);
    ctx.end();
    EXPECT_EQ(dst.pixelAt(4, 1), 0u);
    EXPECT_EQ(dst.pixelAt(5, 1), 0xff0000ffu); // x 5 of the repeating pattern is its second pixel
    EXPECT_EQ(dst.pixelAt(6, 1), 0xffff0000u);
    EXPECT_EQ(dst.pixelAt(7, 1), 0u);
}

TEST(RasterContext, DirectMaskFillMatchesTheGeneralPath) {
    Image mask = makeImage(16, 16, Format::A8);
    {
        auto px = mask.pixels();
        // A coverage ramp over the whole range, different at every pixel.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                px.data[y * px.stride + x] = std::uint8_t((x * 16 + y * 37) & 0xff);
    }
    struct Case {
        std::uint32_t ground, colour;
        double alpha;
    } cases[] = {{0xff204060u, 0xffe8e6dfu, 1.0}, {0x80204060u, 0xc0ff8000u, 1.0}, {0u, 0xff00ff00u, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ground << " " << c.colour);
        Image direct = makeImage(24, 24), general = makeImage(24, 24);
        for (Image* img : {&direct, &general}) {
            Context ctx(*img);
            ctx.setFillStyle(Style(c.ground));
            ctx.fillAll();
            // A clip off the pixel grid sends the general image through the renderer's own compositing.
            ctx.clipToRect(img == &general ? -0.5 : 2.0, img == &general ? -0.5 : 2.0, 30.0, 30.0);
            ctx.setGlobalAlpha(c.alpha);
            ctx.setFillStyle(Style(c.colour));
            ctx.fillMask(4, 4, mask, {0, 0, 16, 16});
        }
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                std::uint32_t a = direct.pixelAt(x, y), b = general.pixelAt(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    ASSERT_NEAR(int((a >> shift) & 0xff), int((b >> shift) & 0xff), 1) << x << "," << y;
            }
    }
}

TEST(RasterContext, DirectMaskFillStaysInsideRectangleClip) {
    Image mask = makeImage(10, 10, Format::A8);
    {
        auto px = mask.pixels();
        for (int y = 0; y < 10; ++y)
            std::memset(px.data + y * px.stride, 255, 10);
    }
    Image dst = makeImage(20, 20);
    Context ctx(dst);
    // The translation also moves the clip: user rectangle 0 to 6 becomes device 2 to 8.
    ctx.translate(2, 2);
    ctx.save();
    ctx.clipToRect(0, 0, 6, 6);
    ctx.setFillStyle(Style(0xffffffffu));
    // The mask starts at device 5 and runs to 15 before clipping, which leaves device pixels 5 to
    // 7 on each axis.
    ctx.fillMask(3, 3, mask, {0, 0, 10, 10});
    ctx.restore();
    ctx.end();
    EXPECT_EQ(dst.pixelAt(5, 5), 0xffffffffu);
    EXPECT_EQ(dst.pixelAt(7, 7), 0xffffffffu);
    EXPECT_EQ(dst.pixelAt(8, 7), 0u);
    EXPECT_EQ(dst.pixelAt(7, 8), 0u);
    EXPECT_EQ(dst.pixelAt(4, 4), 0u);
}

// A determinant that is finite and not zero can still have an inverse that is not finite (1/det overflows);
// the renderer inverts every transform and pattern matrix, so such a matrix would break the whole frame.
TEST(RasterContext, NearlySingularTransformsAndPatternsLeaveTheContextUsable) {
    Image red = makeImage(4, 4);
    {
        Context c(red);
        c.setFillStyle(Style(0xffff0000u));
        c.fillAll();
    }
    // Both determinants are about ±1e-320: finite and not zero, yet their inverses overflow to
    // infinity.
    const Matrix tiny[] = {{1e-160, 1e-170, 0, 1e-160, 0, 0}, {0, 1e-160, 1e-160, 0, 1, 1}};
    for (const Matrix& m : tiny) {
        SCOPED_TRACE(m.m00);
        Image dst = makeImage(10, 10);
        Context ctx(dst);
        // The pattern fill, the transform and the huge fill and stroke may each draw or do
        // nothing; the test requires only that the final fill still lands.
        ctx.setFillStyle(Style(Pattern(red, ExtendMode::Pad, m)));
        ctx.fillRect(0, 0, 10, 10);
        ctx.setTransform(m);
        ctx.setFillStyle(Style(0xff0000ffu));
        ctx.fillRect(0, 0, 1e160, 1e160);
        ctx.setStrokeStyle(Style(0xff0000ffu));
        ctx.strokeLine(0, 0, 1e160, 1e160);
        ctx.resetTransform();
        ctx.setFillStyle(Style(0xff00ff00u));
        ctx.fillRect(8, 8, 2, 2);
        ctx.end();
        EXPECT_EQ(dst.pixelAt(9, 9), 0xff00ff00u);
    }
}

// The renderer sizes its circle and pen approximations from the radius: a huge one would take unbounded time
// and memory. Anything that large covers the whole image anyway.
TEST(RasterContext, HugeCirclesAndStrokeWidthsCoverTheImageAndDrawingGoesOn) {
    for (double size : {1e30, 1e100, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(size);
        Image dst = makeImage(10, 10);
        Context ctx(dst);
        ctx.setFillStyle(Style(0xffff0000u));
        // A radius as large as the largest double must still cover all four corners of the image.
        ctx.fillCircle(5, 5, size);
        EXPECT_EQ(dst.pixelAt(0, 0), 0xffff0000u);
        EXPECT_EQ(dst.pixelAt(9, 9), 0xffff0000u);
        ctx.setStrokeWidth(size);
        ctx.setStrokeJoin(StrokeJoin::Round);
        ctx.setStrokeCaps(StrokeCap::Round);
        ctx.setStrokeStyle(Style(0xff0000ffu));
        // A stroke of the same huge width, with round joins and caps, must reach the far corner
        // (0, 9) too.
        ctx.strokeLine(4, 5, 6, 5);
        EXPECT_EQ(dst.pixelAt(0, 9), 0xff0000ffu);
        ctx.setFillStyle(Style(0xff00ff00u));
        ctx.fillRect(8, 8, 2, 2);
        ctx.end();
        EXPECT_EQ(dst.pixelAt(9, 9), 0xff00ff00u);
    }
}

// The renderer keeps device coordinates in fixed point: a rectangle reaching millions of pixels past the
// image must still fill, and clip to, exactly its part of the image.
TEST(RasterContext, RectanglesFarLargerThanTheImageFillAndClipTheirVisiblePart) {
    struct Case {
        const char* name;
        double scale;
        RectD r;
        bool covers; // the whole 10 x 10 image, else none of it
    } cases[] = {
        {"TenMillionWide", 1, {0, 0, 1e7, 10}, true},
        {"TenMillionTall", 1, {0, 0, 10, 1e7}, true},
        {"HugeBothWays", 1, {-1e30, -1e30, 2e30, 2e30}, true},
        {"ReachingFarRight", 1, {0, 0, 1e30, 1e30}, true},
        {"ScaledPastTheRange", 4, {0, 0, 3e6, 3}, true},
        {"NegativeWidth", 1, {1e7, 0, -2e7, 10}, true},
        {"StartingFarRight", 1, {1e7, 0, 10, 10}, false},
        {"EndingFarLeft", 1, {-2e7, 0, 1e7, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For each case all three images must hold the same: the whole image red, or no pixel
        // touched.
        const std::uint32_t want = c.covers ? 0xffff0000u : 0u;
        Image filled = makeImage(10, 10);
        {
            Context ctx(filled);
            ctx.setTransform(Matrix::scaling(c.scale, c.scale));
            ctx.setFillStyle(Style(0xffff0000u));
            ctx.fillRect(c.r.x, c.r.y, c.r.w, c.r.h);
        }
        EXPECT_EQ(filled.pixelAt(0, 0), want);
        EXPECT_EQ(filled.pixelAt(9, 9), want);
        Image rounded = makeImage(10, 10);
        {
            Context ctx(rounded);
            ctx.setTransform(Matrix::scaling(c.scale, c.scale));
            ctx.setFillStyle(Style(0xffff0000u));
            // The radius of 0.25 / scale is a quarter of a device pixel at every scale.
            ctx.fillRoundRect(c.r.x, c.r.y, c.r.w, c.r.h, 0.25 / c.scale, 0.25 / c.scale);
        }
        // The corner rounding may only touch the corner pixels.
        EXPECT_EQ(rounded.pixelAt(4, 4), want);
        EXPECT_EQ(rounded.pixelAt(9, 5), want);
        // The clip part runs only for rectangles of non-negative width.
        if (c.r.w < 0)
            continue;
        Image clipped = makeImage(10, 10);
        {
            Context ctx(clipped);
            ctx.setTransform(Matrix::scaling(c.scale, c.scale));
            ctx.clipToRect(c.r.x, c.r.y, c.r.w, c.r.h);
            ctx.setFillStyle(Style(0xffff0000u));
            ctx.fillAll();
        }
        EXPECT_EQ(clipped.pixelAt(0, 0), want);
        EXPECT_EQ(clipped.pixelAt(9, 9), want);
    }
}

// Shapes millions of device pixels away (content scrolled far off) must not wrap around into the image.
TEST(RasterContext, ShapesFarOutsideTheImageDrawNothing) {
    // 2^24 is 16,777,216 device pixels; FarBelow lies 64 times further, at 2^30.
    const double far = double(1 << 24);
    struct Case {
        const char* name;
        double dx, dy;
    } cases[] = {{"Right", far, 0}, {"Below", 0, far}, {"Left", -far, 0}, {"FarBelow", 0, 64 * far}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image dst = makeImage(10, 10);
        Context ctx(dst);
        ctx.setFillStyle(Style(0xffff0000u));
        ctx.setStrokeStyle(Style(0xffff0000u));
        // Each kind of shape is tried at the same offset: circle, round rectangle, path fill, path
        // stroke and line.
        ctx.fillCircle(c.dx + 5, c.dy + 5, 3);
        ctx.fillRoundRect(c.dx + 1, c.dy + 1, 8, 8, 2, 2);
        Path p;
        p.addRect(1, 1, 8, 8);
        ctx.fillPath(c.dx, c.dy, p);
        ctx.strokePath(c.dx, c.dy, p);
        ctx.strokeLine(c.dx, c.dy + 5, c.dx + 10, c.dy + 5);
        ctx.end();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                ASSERT_EQ(dst.pixelAt(x, y), 0u) << x << "," << y;
            }
        }
    }
}

// A copy-mode blit replaces its rectangle: from millions of pixels away it must not replace part of the
// image.
TEST(RasterContext, CopyBlitFarOutsideTheImageLeavesItAlone) {
    Image src = makeImage(4, 4);
    const double far = double(1 << 24);
    // The offsets are 2 past ±2^24, so a wrapped coordinate would land on x 2, inside the image.
    for (double dx : {far + 2, -far + 2}) {
        SCOPED_TRACE(dx);
        Image dst = makeImage(10, 10);
        Context ctx(dst);
        ctx.setFillStyle(Style(0xff00ff00u));
        ctx.fillAll();
        ctx.setCompOp(CompOp::SrcCopy);
        // The source is fully transparent, so any replaced pixel would turn from green to 0.
        ctx.blitImage(dx, 2, src);
        ctx.end();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                ASSERT_EQ(dst.pixelAt(x, y), 0xff00ff00u) << x << "," << y;
            }
        }
    }
}

namespace {

// A·b/255 rounded to nearest: the compositing arithmetic, written the plain way.
std::uint32_t times(std::uint32_t a, std::uint32_t b) {
    // Rounds a·b/255 to nearest, halves upward. For example, 200·100 = 20000 gives 40255 / 510 =
    // 78, as 20000 / 255 ≈ 78.4 does.
    return (2 * a * b + 255) / 510;
}

// Source-over of a straight-alpha colour (faded by the global alpha) through coverage cov onto a
// premultiplied pixel, channel by channel.
std::uint32_t referenceOver(std::uint32_t dst, std::uint32_t argb, double globalAlpha, std::uint32_t cov) {
    // Scales the colour's alpha by the global alpha; srcA is the alpha that reaches the pixel
    // after coverage.
    std::uint32_t a = std::uint32_t(std::lround(double(argb >> 24) * globalAlpha));
    std::uint32_t srcA = times(a, cov);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Premultiplies each colour channel by a, while the alpha channel is a itself. Then
        // coverage applies and the destination is kept in the share 255 − srcA. With 0x80ff8000,
        // full coverage and dst 0, red becomes times(255, 128) = 128.
        std::uint32_t solid = shift == 24 ? a : times((argb >> shift) & 0xff, a);
        std::uint32_t channel = times(solid, cov) + times((dst >> shift) & 0xff, 255 - srcA);
        out |= channel << shift;
    }
    return out;
}

} // namespace

// Runs of mask fills, as text makes them, against the blend written out pixel by pixel: every coverage value,
// every block width up to past two vector groups, blocks at the right edges of the target, the clip and the
// mask (where the fast path must not read or write past them), opaque and translucent colours.
TEST(RasterMaskRun, BlendsExactlyAsThePlainFormulaSays) {
    // The target is 8 pixels wider and 4 taller than the mask, which leaves room for fills that
    // cross its right and bottom edges.
    constexpr int kMaskW = 40, kMaskH = 12, kW = 48, kH = 16;
    Image mask = makeImage(kMaskW, kMaskH, Format::A8);
    kel::test::Rng rng(7);
    {
        auto px = mask.pixels();
        for (int y = 0; y < kMaskH; ++y)
            for (int x = 0; x < kMaskW; ++x) {
                std::uint32_t r = rng();
                // Runs of empty and full coverage as glyphs have them, between every value in between.
                px.data[y * px.stride + x] = std::uint8_t(r % 4 == 0   ? 0
                                                          : r % 4 == 1 ? 255
                                                                       : (r >> 8) & 0xff);
            }
    }
    struct Case {
        std::uint32_t colour;
        double alpha;
        // Case 0x00ffffff is fully transparent: with a of 0, the formula returns every destination
        // pixel unchanged.
        RectI clip; // whole device pixels; w = 0 for none
    } cases[] = {{0xffe8e6dfu, 1.0, {0, 0, 0, 0}},   {0x80ff8000u, 1.0, {0, 0, 0, 0}},
                 {0xff10a0ffu, 0.6, {0, 0, 0, 0}},   {0xffe8e6dfu, 1.0, {5, 2, 21, 9}},
                 {0x40ffffffu, 1.0, {3, 1, 40, 13}}, {0x00ffffffu, 1.0, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        for (int width = 1; width <= 19; ++width) {
            SCOPED_TRACE(testing::Message() << std::hex << c.colour << std::dec << " alpha " << c.alpha
                                            << " width " << width << " clip " << c.clip.w);
            Image dst = makeImage(kW, kH);
            std::vector<std::uint32_t> expected(kW * kH);
            {
                auto px = dst.pixels();
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        // Random premultiplied destination pixels: each colour channel is scaled
                        // by the pixel's own alpha, so no channel exceeds alpha.
                        std::uint32_t a = rng() & 0xff, v = rng();
                        std::uint32_t p = a << 24 | times((v >> 16) & 0xff, a) << 16 |
                                          times((v >> 8) & 0xff, a) << 8 | times(v & 0xff, a);
                        reinterpret_cast<std::uint32_t*>(px.data + y * px.stride)[x] = p;
                        expected[y * kW + x] = p;
                    }
            }
            // Areas from the mask's left and right edges, drawn inside, across the right and bottom edges of
            // the target, and off it.
            struct Fill {
                int x, y;
                RectI area;
            } fills[] = {{1, 1, {0, 0, width, 5}},
                         {kW - width + 3, 4, {kMaskW - width, 3, width, 6}},
                         {kW - width, kH - 4, {7, 2, width, 8}},
                         {-2, -3, {kMaskW - width, 6, width, 6}},
                         {kW + 2, 0, {0, 0, width, 4}}};
            {
                // The context is scoped to this block, so it is gone before dst's pixels are read.
                Context ctx(dst);
                if (c.clip.w > 0)
                    ctx.clipToRect(c.clip);
                ctx.setGlobalAlpha(c.alpha);
                ctx.setFillStyle(Style(c.colour));
                MaskRun run(ctx, mask);
                for (const Fill& f : fills)
                    run.fill(f.x, f.y, f.area);
            }
            // The reference skips every pixel outside the clip, or outside the target when there
            // is none, which is where the run must not write.
            RectI box = c.clip.w > 0 ? c.clip : RectI{0, 0, kW, kH};
            auto maskPx = mask.pixels();
            for (const Fill& f : fills)
                for (int my = f.area.y; my < f.area.y + f.area.h; ++my)
                    for (int mx = f.area.x; mx < f.area.x + f.area.w; ++mx) {
                        int x = f.x + mx - f.area.x, y = f.y + my - f.area.y;
                        if (x < box.x || y < box.y || x >= box.x + box.w || y >= box.y + box.h)
                            continue;
                        std::uint32_t& e = expected[y * kW + x];
                        e = referenceOver(e, c.colour, c.alpha, maskPx.data[my * maskPx.stride + mx]);
                    }
            auto px = dst.pixels();
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (reinterpret_cast<const std::uint32_t*>(px.data + y * px.stride)[x] !=
                        expected[y * kW + x])
                        ++wrong;
            // The run must match the reference exactly, with no tolerance, on every pixel of the
            // target.
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Where the fast path cannot serve (a clip off the pixel grid, a scaling transform), a run draws exactly what
// the same fills one by one draw.
TEST(RasterMaskRun, FallsBackToSingleFillsOffThePixelGrid) {
    Image mask = makeImage(16, 16, Format::A8);
    {
        auto px = mask.pixels();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                px.data[y * px.stride + x] = std::uint8_t((x * 29 + y * 53) & 0xff);
    }
    struct Case {
        Matrix transform;
        double clip[4];
    } cases[] = {{Matrix::identity(), {1.5, 0.5, 20, 20}},
                 {Matrix::scaling(1.25, 1.25), {0, 0, 40, 40}},
                 {Matrix::translation(0.5, 0), {0, 0, 40, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip[0]);
        Image viaRun = makeImage(32, 32), single = makeImage(32, 32);
        for (Image* img : {&viaRun, &single}) {
            Context ctx(*img);
            ctx.setTransform(c.transform);
            ctx.clipToRect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
            ctx.setFillStyle(Style(0xffe8e6dfu));
            if (img == &viaRun) {
                MaskRun run(ctx, mask);
                run.fill(2, 3, {0, 0, 9, 7});
                // The second area overlaps the first on the target, so the order of blending is
                // compared as well.
                run.fill(9, 5, {4, 4, 11, 10});
            } else {
                ctx.fillMask(2, 3, mask, {0, 0, 9, 7});
                ctx.fillMask(9, 5, mask, {4, 4, 11, 10});
            }
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(viaRun.pixelAt(x, y), single.pixelAt(x, y)) << x << "," << y;
    }
}
