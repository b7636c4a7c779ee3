/*
 * Tests the surface module's palettes, themes and colour rules, its middle ellipsizing, the cell
 * path and the marks. Palettes are checked against a full table of keys, names, light flags and
 * colours, and themes against which palette index feeds each field. The ink functions are checked
 * against fixed values and against properties worked out here independently through luminance and
 * hueOf. Ink tests run under the Inks fixture, because setMeasuredGround sets process-wide state
 * that changes what accentInk returns. ellipsizeMiddle is driven by injected measure functions,
 * and drawMark is checked by probing the alpha of rendered pixels.
 */
#include "draw/Surface.h"

#include "draw/Font.h"
#include "tests/support/PixelFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using kel::Canvas;
using kel::Path;
using kel::test::PixelFrame;
namespace raster = kel::raster;
namespace houseFont = kel::houseFont;
using namespace kel::surface;

namespace {

// Eight lowercase hex digits, so a failing colour comparison prints a readable value instead of a
// decimal number.
std::string hex(std::uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", c);
    return buf;
}

// The measured ground is process-wide; every test starts and ends without one.
class Inks : public ::testing::Test {
protected:
    // Clearing before and after keeps the ground set by one test from reaching the next one,
    // whatever order the tests run in.
    void SetUp() override { setMeasuredGround(0, 0); }
    void TearDown() override { setMeasuredGround(0, 0); }
};

// Relative luminance by the WCAG 2.0 formula, written out separately from the code under test.
double luminance(std::uint32_t c) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        // The shift 16 − 8i picks red, green, then blue, and alpha is never read. White gives v =
        // 1 in every channel and a luminance of exactly 1.
        const double v = ((c >> (16 - 8 * i)) & 0xff) / 255.0;
        sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// HSV hue in degrees: pure red is 0, green 120, blue 240.
double hueOf(std::uint32_t c) {
    const double r = ((c >> 16) & 0xff) / 255.0, g = ((c >> 8) & 0xff) / 255.0, b = (c & 0xff) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    // When red is largest, adding 6 before fmod wraps a negative sector into [0, 6).
    double h = mx == r ? std::fmod((g - b) / d + 6, 6.0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    return h * 60;
}

// Distance around the hue circle: 350 and 10 are 20 apart, not 340.
double hueDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

} // namespace

TEST(Palettes, HoldTheSixPalettesInOrderWithTheirColours) {
    struct Expected {
        const char* key;
        const char* name;
        bool light;
        std::uint32_t colours[16];
    } expected[] = {
        {"kalt",
         "Kalt",
         false,
         {0xff0a0d12, 0xff0e1218, 0xff151a21, 0xff1c222b, 0xff29313c, 0xff3a4450, 0xffc9d1dc, 0xff9aa4b3,
          0xff7c8ba1, 0xff5e9aa0, 0xff8b7fa8, 0xffb8925e, 0xff7a9e7e, 0xffb07d8c, 0xffbda879, 0xffb06e62}},
        {"hell",
         "Hell",
         true,
         {0xffc3c9d1, 0xffbbc2ca, 0xffdde1e6, 0xffeaedf1, 0xffa4adb8, 0xff8791a0, 0xff141a22, 0xff37414d,
          0xff424c59, 0xff2b6b71, 0xff5a4c7c, 0xff86602c, 0xff3c6842, 0xff874a5d, 0xff8a6e21, 0xff874234}},
        {"elfenbein",
         "Elfenbein",
         true,
         {0xffd9cfbc, 0xffcfc4b0, 0xffe8dfcc, 0xffefe7d6, 0xffb3a892, 0xff958a74, 0xff1e1a14, 0xff3e372d,
          0xff4f473b, 0xff2b6b71, 0xff5a4c7c, 0xff86602c, 0xff3c6842, 0xff874a5d, 0xff8a6e21, 0xff874234}},
        {"kontrast",
         "Kontrast",
         false,
         {0xff000000, 0xff050505, 0xff0d0d0d, 0xff181818, 0xff525252, 0xff7a7a7a, 0xffffffff, 0xffe6e6e6,
          0xffcfcfcf, 0xff5fd3dd, 0xffc4a8ff, 0xffffc46b, 0xff8fe09a, 0xffff9ab8, 0xffffce5c, 0xffff9a85}},
        {"warm",
         "Warm",
         false,
         {0xff14110e, 0xff191512, 0xff221d18, 0xff2b251f, 0xff3d352d, 0xff52483e, 0xffe3d9cc, 0xffb3a794,
          0xff9a8f7d, 0xff6f9c8f, 0xff9a86a8, 0xffc79a5a, 0xff8aa070, 0xffb5807f, 0xffc7ae7c, 0xffb56f55}},
        {"graphit",
         "Graphit",
         false,
         {0xff17191c, 0xff1b1e21, 0xff1f2226, 0xff292d32, 0xff34383f, 0xff464b53, 0xffe4e7eb, 0xffaab0b8,
          0xff98a0aa, 0xff5fb8c2, 0xffc9bcff, 0xfff0a33c, 0xff7ee7ab, 0xffcd8699, 0xffe1da80, 0xffe37b6c}},
    };
    // The order of the vector is itself under test; the expected table lists the palettes in that
    // order.
    const auto& all = palettes();
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t p = 0; p < all.size(); ++p) {
        SCOPED_TRACE(expected[p].key);
        EXPECT_EQ(all[p].key, expected[p].key);
        EXPECT_EQ(all[p].displayName, expected[p].name);
        EXPECT_EQ(all[p].light, expected[p].light);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(hex(all[p].colours[std::size_t(i)]), hex(expected[p].colours[i])) << "colour " << i;
        // findPalette must return a pointer into the same vector, not a copy.
        EXPECT_EQ(findPalette(expected[p].key), &all[p]);
    }
    // A second call must return the same object.
    EXPECT_EQ(&palettes(), &all) << "built once";
}

TEST(Palettes, IvorySharesTheLightPalettesFunctionColoursOnly) {
    const Palette* hell = findPalette("hell");
    const Palette* ivory = findPalette("elfenbein");
    ASSERT_TRUE(hell && ivory);
    // Indices 9 to 15 must be identical in both palettes, while every one of 0 to 8 must differ.
    for (std::size_t i = 9; i < 16; ++i)
        EXPECT_EQ(ivory->colours[i], hell->colours[i]) << "colour " << i;
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_NE(ivory->colours[i], hell->colours[i]) << "colour " << i;
}

TEST(Palettes, LookupIsExactAndUnknownKeysFallBackToKalt) {
    // Lookup is case- and space-sensitive, and the empty key matches nothing.
    EXPECT_EQ(findPalette("Kalt"), nullptr);
    EXPECT_EQ(findPalette("kalt "), nullptr);
    EXPECT_EQ(findPalette(""), nullptr);

    // An unknown key yields the "kalt" theme rather than failing.
    const Theme t = makeTheme("nonesuch");
    EXPECT_EQ(t.paletteKey, "kalt");
    EXPECT_EQ(t.ground, 0xff0a0d12u);
    EXPECT_FLOAT_EQ(t.radius, 5.0f);
    // This is kalt's colour 6 with alpha 0xe6, the rule the next test states for every palette.
    EXPECT_EQ(hex(t.focusRing), "e6c9d1dc");
    EXPECT_EQ(t.font, houseFont::regular());
    EXPECT_EQ(t.boldFont, houseFont::bold());
    // What the palette does not set keeps the base theme's defaults.
    EXPECT_EQ(hex(t.shadow), "80000000");
    EXPECT_FLOAT_EQ(t.extra, 2.0f);
    EXPECT_FLOAT_EQ(t.focusWidth, 2.0f);
    EXPECT_FLOAT_EQ(t.focusGap, 2.0f);
}

TEST(Palettes, ThemeFieldsComeFromTheirPaletteIndices) {
    for (const Palette& p : palettes()) {
        SCOPED_TRACE(p.key);
        const Theme t = makeTheme(p.key);
        // Palette indices 0 to 8 feed these nine fields in this order.
        const std::uint32_t fields[] = {t.ground, t.shade1, t.panel,   t.shade3,   t.line,
                                        t.shade5, t.text,   t.textDim, t.textFaint};
        for (std::size_t i = 0; i < 9; ++i)
            EXPECT_EQ(fields[i], p.colours[i]) << "index " << i;
        // The accent is colour 9, which is also function 0.
        EXPECT_EQ(t.accent, p.colours[9]);
        for (std::size_t f = 0; f < 7; ++f)
            EXPECT_EQ(t.functions[f], p.colours[9 + f]) << "function " << f;
        EXPECT_EQ(t.focusRing, (p.colours[6] & 0x00ffffffu) | 0xe6000000u);
        EXPECT_EQ(t.light, p.light);
        EXPECT_EQ(t.paletteKey, p.key);
    }
}

TEST_F(Inks, ContrastFollowsTheWcagDefinition) {
    // The ratio is symmetric, and black against white gives the maximum of 21.
    EXPECT_NEAR(contrastRatio(0xffffffff, 0xff000000), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio(0xff000000, 0xffffffff), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio(0xff5e9aa0, 0xff5e9aa0), 1.0, 1e-12);
    // The well-known borderline grey: #777777 on white is just under 4.5.
    EXPECT_NEAR(contrastRatio(0xff777777, 0xffffffff), 4.48, 0.005);
    EXPECT_DOUBLE_EQ(contrastRatio(0x00777777, 0x80ffffff), contrastRatio(0xff777777, 0xffffffff))
        << "alpha is ignored";
    // Every palette colour is measured against that palette's colour 0, the theme's ground, and
    // compared with the formula worked out here.
    for (const Palette& p : palettes())
        for (std::uint32_t c : p.colours) {
            const double la = luminance(c), lb = luminance(p.colours[0]);
            const double expected = (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
            EXPECT_NEAR(contrastRatio(c, p.colours[0]), expected, 1e-5) << p.key << " " << hex(c);
        }
}

TEST_F(Inks, ColourRulesGiveTheirKnownValues) {
    const Theme dark = makeTheme("kalt");
    const Theme light = makeTheme("hell");
    struct Case {
        const char* what;
        std::uint32_t got;
        std::uint32_t want;
    } cases[] = {
        {"grey of 0", greyOfLuminance(0), 0xff000000},
        {"grey of 1", greyOfLuminance(1), 0xffffffff},
        {"grey of 0.5", greyOfLuminance(0.5), 0xffbcbcbc},
        {"grey below 0", greyOfLuminance(-3), 0xff000000},
        {"grey above 1", greyOfLuminance(7), 0xffffffff},
        {"grey of NaN", greyOfLuminance(std::nan("")), 0xff000000},
        {"shadow of opacity 2", shadowInk(dark, 2), 0xff030405},
        {"shadow of opacity -1", shadowInk(dark, -1), 0x00030405},
        {"shadow of opacity 0.5", shadowInk(dark, 0.5f), 0x80030405},
        {"shadow of NaN opacity", shadowInk(dark, std::nanf("")), 0x00030405},
        {"shadow on a light theme uses the panel", shadowInk(light, 1), 0xff424445},
        {"display ink on dark", displayInk(0xff000000, dark), 0xff2e2e2e},
        {"display ink keeps alpha", displayInk(0x40000000, dark), 0x402e2e2e},
        {"display ink on light", displayInk(0xff000000, light), 0xff000000},
        {"off ink of red", offInk(0xffff0000), 0x8c7c2323},
        {"off ink of transparent", offInk(0x00ffffff), 0x00ffffff},
        {"dimmed text on kalt", dimmedInk(dark.text, dark), 0xffaeb6c0},
        {"dimmed ground stays", dimmedInk(dark.ground, dark), dark.ground},
        {"function 7", functionColour(7, dark), dark.accent},
        {"function -1", functionColour(-1, dark), dark.accent},
        {"function 6", functionColour(6, dark), 0xffb06e62},
        {"function 0", functionColour(0, dark), 0xff5e9aa0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(c.got), hex(c.want)) << c.what;
}

TEST_F(Inks, GreyOfLuminanceInvertsTheLuminance) {
    // The luminance is sampled from 0 to 1 in steps of 0.01.
    for (int i = 0; i <= 100; ++i) {
        const double y = i / 100.0;
        const std::uint32_t g = greyOfLuminance(y);
        // One byte step of sRGB is at most about 0.0175 in luminance (near white).
        EXPECT_NEAR(luminance(g), y, 0.0092) << y;
    }
}

TEST_F(Inks, AccentInkReachesContrastOnEveryPalette) {
    for (const Palette& p : palettes()) {
        const Theme t = makeTheme(p.key);
        // Every palette colour is tried, not only the function colours.
        for (std::uint32_t ink : p.colours) {
            SCOPED_TRACE(p.key + " " + hex(ink));
            const std::uint32_t out = accentInk(ink, t);
            // The result must reach 5:1 against both the ground and shade3, must keep the ink's
            // alpha, and must leave an ink that already reaches both unchanged.
            EXPECT_GE(contrastRatio(out, t.ground), 5.0);
            EXPECT_GE(contrastRatio(out, t.shade3), 5.0);
            EXPECT_EQ(out >> 24, ink >> 24);
            if (contrastRatio(ink, t.ground) >= 5.0 && contrastRatio(ink, t.shade3) >= 5.0) {
                EXPECT_EQ(out, ink) << "already readable";
            }
        }
    }
}

TEST_F(Inks, AccentInkAlsoClearsAMeasuredGround) {
    const Theme t = makeTheme("graphit");
    int moved = 0;
    for (std::uint32_t ink : t.functions) {
        SCOPED_TRACE(hex(ink));
        // The first result is taken with no measured ground, so it depends on the theme alone.
        setMeasuredGround(0, 0);
        const std::uint32_t onTheme = accentInk(ink, t);
        // A backdrop behind the window, a little brighter than the theme's own ground.
        setMeasuredGround(0.005, 0.03);
        const std::uint32_t out = accentInk(ink, t);
        // The Rec. 709 weighted brightness of the theme-only result, on a 0 to 255 scale, picks
        // which measured luminance to check against: above 0.035·255·0.5 ≈ 4.46 the 0.03 grey,
        // otherwise the 0.005 grey.
        const double brightness =
            0.2126 * ((onTheme >> 16) & 0xff) + 0.7152 * ((onTheme >> 8) & 0xff) + 0.0722 * (onTheme & 0xff);
        const std::uint32_t reference = greyOfLuminance(brightness > 0.035 * 255 * 0.5 ? 0.03 : 0.005);
        // With a measured ground the result must reach 5.6 against the chosen grey and still 5
        // against the theme ground.
        EXPECT_GE(contrastRatio(out, reference), 5.6);
        EXPECT_GE(contrastRatio(out, t.ground), 5.0);
        if (contrastRatio(onTheme, reference) >= 5.6) {
            EXPECT_EQ(out, onTheme) << "nothing to clear";
        }
        moved += out != onTheme;
    }
    // At least one function ink must change, so the measured ground is seen to have an effect.
    EXPECT_GT(moved, 0);
}

TEST_F(Inks, AccentKeepingHueKeepsTheHueAndReachesTheContrast) {
    for (const Palette& p : palettes()) {
        const Theme t = makeTheme(p.key);
        for (std::uint32_t ink : t.functions) {
            SCOPED_TRACE(p.key + " " + hex(ink));
            // A threshold of 4.5 is asked for, and it must hold against the ground, the panel and
            // shade3 at once.
            const std::uint32_t out = accentKeepingHue(ink, t, 4.5);
            EXPECT_GE(contrastRatio(out, t.ground), 4.5);
            EXPECT_GE(contrastRatio(out, t.panel), 4.5);
            EXPECT_GE(contrastRatio(out, t.shade3), 4.5);
            EXPECT_EQ(out >> 24, 0xffu);
            // The result must be opaque and stay within 6 degrees of the ink's hue.
            EXPECT_LT(hueDistance(hueOf(out), hueOf(ink)), 6.0);
        }
    }
}

TEST_F(Inks, AccentKeepingHueFallsBackWhenNoLightnessReaches) {
    const Theme t = makeTheme("kalt");
    // Contrast 22 is beyond black on white: no lightness qualifies.
    EXPECT_EQ(accentKeepingHue(0xff5e9aa0, t, 22.0), accentInk(0xff5e9aa0, t));
    // A grey has no hue to keep and still gets lighter on a dark theme.
    const std::uint32_t grey = accentKeepingHue(0xff404040, t, 4.5);
    // Red and blue stay equal, so the grey stays grey while it grows lighter than 0x40.
    EXPECT_EQ((grey >> 16) & 0xff, grey & 0xff);
    EXPECT_GT(grey & 0xff, 0x40u);
}

TEST_F(Inks, DimmedInkStaysReadableOrStaysAsItIs) {
    for (const Palette& p : palettes()) {
        const Theme t = makeTheme(p.key);
        for (std::uint32_t ink : p.colours) {
            // Each colour is tried both opaque and at half alpha, and the alpha must come through
            // unchanged.
            for (std::uint32_t alpha : {0xffu, 0x80u}) {
                const std::uint32_t in = (ink & 0xffffff) | alpha << 24;
                SCOPED_TRACE(p.key + " " + hex(in));
                const std::uint32_t out = dimmedInk(in, t);
                EXPECT_EQ(out >> 24, alpha);
                // An unchanged ink needs no checks; a changed one must stay at or above 4.8
                // against ground and shade3 and have less contrast than before.
                if (out != in) {
                    EXPECT_GE(contrastRatio(out, t.ground), 4.8);
                    EXPECT_GE(contrastRatio(out, t.shade3), 4.8);
                    EXPECT_LT(contrastRatio(out, t.ground), contrastRatio(in, t.ground)) << "dimmer";
                }
            }
        }
    }
}

TEST_F(Inks, DisplayAndOffInksMoveTheWayTheySay) {
    for (const Palette& p : palettes()) {
        const Theme t = makeTheme(p.key);
        for (std::uint32_t ink : p.colours) {
            SCOPED_TRACE(p.key + " " + hex(ink));
            const std::uint32_t shown = displayInk(ink, t);
            // On light themes displayInk returns the ink unchanged; on dark ones the result is
            // never lower in luminance.
            if (t.light) {
                EXPECT_EQ(shown, ink);
            } else {
                EXPECT_GE(luminance(shown), luminance(ink));
            }
            const std::uint32_t off = offInk(ink);
            // All palette colours are opaque, so every one of them gets alpha 0x8c.
            EXPECT_EQ(off >> 24, 0x8cu);
            // Towards grey: the channels spread less.
            auto spread = [](std::uint32_t c) {
                const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
                return std::max({r, g, b}) - std::min({r, g, b});
            };
            EXPECT_LE(spread(off), spread(ink));
        }
    }
}

TEST(EllipsizeMiddle, ShortensInTheMiddleByCodePoints) {
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and count 0, so each code point
    // measures 1. The ellipsis is a single code point of three bytes.
    auto codePoints = [](const std::string& s) {
        float n = 0;
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80;
        return n;
    };
    // Measuring in bytes makes every two-byte letter count 2 and the ellipsis 3.
    auto bytes = [](const std::string& s) { return float(s.size()); };
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;
        bool byBytes;
        std::string want;
    } cases[] = {
        {"fits", "abcdefghij", 10, false, "abcdefghij"},
        {"one too many", "abcdefghij", 9, false, "abcd…ghij"},
        {"odd kept", "abcdefghij", 8, false, "abcd…hij"},
        {"two left", "abcdefghij", 3, false, "a…j"},
        {"only the ellipsis", "abcdefghij", 1, false, "…"},
        {"nothing fits", "abcdefghij", 0, false, "…"},
        {"one code point too wide", "W", 0.5f, false, "…"},
        {"two-byte letters", "äöüßéèêëîï", 9, false, "äöüß…êëîï"},
        {"mixed widths", "a€b€c€d€e€", 7, false, "a€b…€e€"},
        {"four-byte letters", "😀😁😂🤣😃😄", 4, false, "😀😁…😄"},
        // Measured in bytes, a split character would fit sooner; it must never be split.
        {"never split", "äöüßéèêëîï", 12, true, "äö…îï"},
        {"never split, tiny", "äöüßéèêëîï", 4, true, "…"},
        {"stray continuation first", "\x80\x80xyz", 2, false, "\x80\x80…z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case picks its measure at run time, so both lambdas are wrapped in the same
        // std::function type.
        std::function<float(const std::string&)> measure =
            c.byBytes ? std::function<float(const std::string&)>(bytes) : codePoints;
        EXPECT_EQ(ellipsizeMiddle(c.text, c.maxWidth, measure), c.want);
    }
}

TEST(EllipsizeMiddle, TriesLongestFirstAndNeverMeasuresEmptyText) {
    std::vector<std::string> tried;
    // Every string handed to the measure is recorded in order, to see which candidates are tried.
    auto measure = [&](const std::string& s) {
        tried.push_back(s);
        float n = 0;
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80;
        return n;
    };
    // Empty text comes back as it is, without the measure being called.
    EXPECT_EQ(ellipsizeMiddle("", 0, measure), "");
    EXPECT_TRUE(tried.empty());
    EXPECT_EQ(ellipsizeMiddle("abcdefghij", 9, measure), "abcd…ghij");
    // Three measures are made here; the second and third are the candidates of 10 and 9 code
    // points.
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_EQ(tried[1], "abcde…ghij");
    EXPECT_EQ(tried[2], "abcd…ghij");
}

TEST(CellPath, IsARoundedRectangleOverTheCell) {
    // A cell at (10, 20), 100 wide, 30 high, with a corner radius of 6.
    const Path p = cellPath(10, 20, 100, 30, 6);
    raster::BoxD box;
    ASSERT_TRUE(p.path.boundingBox(box));
    EXPECT_NEAR(box.x0, 10, 1e-9);
    EXPECT_NEAR(box.y0, 20, 1e-9);
    EXPECT_NEAR(box.x1, 110, 1e-9);
    EXPECT_NEAR(box.y1, 50, 1e-9);
    int cubics = 0;
    for (const auto& v : p.path.vertices())
        cubics += v.cmd == raster::PathCmd::Cubic;
    // At least three Cubic vertices per corner are required, twelve in all.
    EXPECT_GE(cubics, 4 * 3) << "all four corners rounded";
}

TEST(Marks, EachMarkCoversItsShapeAndNoMore) {
    constexpr float s = 40, cx = 30, cy = 30;
    struct Probe {
        // Probes are scaled by s = 40, so 0.45 lies 18 pixels from the centre.
        float dx, dy; // in units of s from the centre
        bool inked;
    };
    struct Case {
        int mark;
        std::vector<Probe> probes;
    } cases[] = {
        {Dot, {{0, 0, true}, {0.3f, 0, true}, {0, -0.35f, true}, {0.3f, 0.3f, false}, {0.45f, 0, false}}},
        {TriangleUp,
         {{0, -0.3f, true}, {0, 0.3f, true}, {0.35f, 0.3f, true}, {0, 0.42f, false}, {0.3f, -0.2f, false}}},
        {Square, {{0.3f, 0.3f, true}, {-0.3f, -0.3f, true}, {0.4f, 0, false}, {0, -0.4f, false}}},
        {Diamond, {{0, -0.45f, true}, {0.35f, 0, true}, {0.3f, 0.3f, false}, {-0.3f, -0.3f, false}}},
        {Plus, {{0, 0, true}, {0.35f, 0, true}, {0, -0.35f, true}, {0.25f, 0.25f, false}, {0.45f, 0, false}}},
        {Cross,
         {{0, 0, true}, {0.3f, 0.3f, true}, {-0.3f, 0.3f, true}, {0.3f, 0, false}, {0.45f, 0.45f, false}}},
        {TriangleDown, {{0, 0.3f, true}, {0, -0.3f, true}, {0, -0.42f, false}, {0.3f, 0.2f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mark " + std::to_string(c.mark));
        // Each mark is drawn into a fresh frame, so no ink from one case reaches the next.
        PixelFrame f(100, 100);
        // The canvas origin moves the mark: drawn at (cx, cy) under origin (10, 5).
        f.canvas.originX = 10;
        f.canvas.originY = 5;
        f.ctx.setFillStyle(raster::Style(0xff123456));
        drawMark(f.canvas, c.mark, cx, cy, s, 0xffffffff);
        EXPECT_EQ(f.ctx.fillStyle().argb(), 0xff123456u) << "the fill style is left as it was";
        if (c.mark == Plus || c.mark == Cross) {
            // With s = 40, 40·0.09375 = 3.75 exceeds 1.5, so the stroke is 1.6·3.75 = 6.
            EXPECT_DOUBLE_EQ(f.ctx.strokeWidth(), 1.6 * std::max(1.5, s * 0.09375));
        }
        for (const Probe& p : c.probes) {
            // The pixel under a probe is the origin plus the centre plus the offset: for Dot's
            // (0.45, 0) that is floor(10 + 30 + 18) = 58 across and 35 down.
            const int x = int(std::floor(10 + cx + p.dx * s)), y = int(std::floor(5 + cy + p.dy * s));
            // Alpha above 128 counts as inked; the probes near each edge test both sides of the
            // shape.
            EXPECT_EQ(f.alphaAt(x, y) > 128, p.inked) << "at " << p.dx << ", " << p.dy;
        }
    }
}

TEST(Marks, UnknownMarksDrawNothing) {
    // Values just past the last mark, below the first, and far away all draw nothing.
    for (int mark : {7, -1, 1000}) {
        PixelFrame f(40, 40);
        drawMark(f.canvas, mark, 20, 20, 30, 0xffffffff);
        int x0, y0, x1, y1;
        // inkBox reports whether any pixel carries ink.
        EXPECT_FALSE(f.inkBox(x0, y0, x1, y1)) << mark;
    }
}

TEST(Marks, ThinMarksKeepAMinimumStroke) {
    PixelFrame f(20, 20);
    // With s = 8, 8·0.09375 = 0.75 falls below 1.5, so the stroke width uses 1.5 and becomes
    // 1.6·1.5 = 2.4.
    drawMark(f.canvas, Cross, 10, 10, 8, 0xffffffff);
    EXPECT_DOUBLE_EQ(f.ctx.strokeWidth(), 1.6 * 1.5);
}
