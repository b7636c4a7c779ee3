/*
 * Checks the brand helpers: the display name, how the bold wordmark is measured and painted, the
 * logo outline reader and the logo painter. Outline tests pass text to brand::detail::readOutline,
 * reduce the path with stepsOf to commands and end points, and compare the string that describe
 * builds from them, so a cubic's control points never enter an expectation. Painting tests draw
 * into a PixelFrame and judge the result by its inked pixels through inkBox and alphaAt. The
 * locale test compiles its own comma locale in a temporary folder, points LOCPATH at it, and skips
 * when the machine cannot build it.
 */
#include "draw/KelBrand.h"

#include "draw/Font.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace kel;
using kel::test::PixelFrame;
using raster::PathCmd;

namespace {

// One path command cut down to its end point, the form that describe prints.
struct Step {
    PathCmd cmd;
    double x, y; // end point (for Close: nothing)
};

// The path as commands with their end points; a cubic's control points are left out.
std::vector<Step> stepsOf(const raster::Path& p) {
    std::vector<Step> out;
    const auto& v = p.vertices();
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A cubic takes three vertices, the two control points and then the end point, and the
        // command is read from the first of them; adding two lands on the end point and the loop's
        // ++i moves past it, so Move(0,0) then cubic vertices (1,1),(2,2),(3,3) give M0,0 C3,3.
        if (v[i].cmd == PathCmd::Cubic) {
            i += 2;
            out.push_back({PathCmd::Cubic, v[i].x, v[i].y});
        } else if (v[i].cmd == PathCmd::Close) {
            // A close carries no point; describe never prints the zeros.
            out.push_back({PathCmd::Close, 0, 0});
        } else {
            out.push_back({v[i].cmd, v[i].x, v[i].y});
        }
    }
    return out;
}

std::string describe(const std::vector<Step>& steps) {
    std::string s;
    // %g prints at most six significant digits plus an exponent, so two numbers and a letter fit
    // in 64 bytes, and snprintf cuts off anything longer.
    char buf[64];
    for (const Step& st : steps) {
        switch (st.cmd) {
        case PathCmd::Move:
            std::snprintf(buf, sizeof buf, "M%g,%g ", st.x, st.y);
            break;
        case PathCmd::Line:
            std::snprintf(buf, sizeof buf, "L%g,%g ", st.x, st.y);
            break;
        case PathCmd::Cubic:
            std::snprintf(buf, sizeof buf, "C%g,%g ", st.x, st.y);
            break;
        case PathCmd::Close:
            std::snprintf(buf, sizeof buf, "Z ");
            break;
        }
        s += buf;
    }
    // Drops the blank left after the last step; an empty path gives an empty string, which is what
    // the empty cases expect.
    if (!s.empty())
        s.pop_back();
    return s;
}

} // namespace

// The prefix is kept only when the name starts with "Kelvara" and then ends or goes on with a
// separator, compared with case: "KelvaraX" and "kelvara spende" get a second prefix. Each '-' and
// '_' becomes a space, and an empty name still gets "Kelvara ".
TEST(BrandName, DisplayNameLeadsWithTheProductOnce) {
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {
        {"controller-spende", "Kelvara controller spende"},
        {"Kelvara_controller", "Kelvara controller"},
        {"Kelvara", "Kelvara"},
        {"Kelvara-", "Kelvara "},
        {"KelvaraX", "Kelvara KelvaraX"},
        {"kelvara spende", "Kelvara kelvara spende"},
        {"", "Kelvara "},
        {"a_b-c d", "Kelvara a b c d"},
        {"Grüße-Öl", "Kelvara Grüße Öl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brand::displayName(c.name), c.want) << c.name;
}

// The wordmark is measured as "KELVARA " plus the upper-cased name in the bold house font, at each
// canvas scale.
TEST(BrandName, WordmarkIsTheCapitalisedNameInTheBoldHouseFont) {
    for (float scale : {1.0f, 2.0f}) {
        PixelFrame f(400, 60, scale);
        Font* bold = houseFont::bold();
        EXPECT_FLOAT_EQ(brand::wordmarkWidth(f.canvas, "x", 20), bold->width("KELVARA X", 20, scale));
        // Only ASCII letters change case: other bytes of a UTF-8 name pass untouched.
        EXPECT_FLOAT_EQ(brand::wordmarkWidth(f.canvas, "grüße", 20), bold->width("KELVARA GRüßE", 20, scale));
        EXPECT_GT(brand::wordmarkWidth(f.canvas, "x", 20),
                  houseFont::regular()->width("KELVARA X", 20, scale))
            << "bold is wider than regular";
    }
}

// The canvas origin 5 plus x 10 puts the first ink at column 15 or later; the right edge may pass
// the measured width by one pixel of antialiasing, and the ink must cover at least 90% of it.
TEST(BrandName, WordmarkDrawsWhatItMeasures) {
    PixelFrame f(300, 40);
    f.canvas.originX = 5;
    const float width = brand::wordmarkWidth(f.canvas, "controller-spende", 16);
    EXPECT_FLOAT_EQ(brand::paintWordmark(f.canvas, "controller-spende", 10, 28, 16, 0xffffffff), width);
    int x0, y0, x1, y1;
    ASSERT_TRUE(f.inkBox(x0, y0, x1, y1));
    EXPECT_GE(x0, 15);
    EXPECT_LE(x1, 15 + int(std::ceil(width)) + 1);
    EXPECT_GT(x1 - x0, width * 0.9f);
    // Baseline 28 plus one pixel of antialiasing: nothing may hang below it.
    EXPECT_LE(y1, 28 + 1) << "capitals sit on the baseline";
}

// Only absolute M, L, C and Z are read; extra number pairs after a move continue as lines, extra
// triples of pairs after C as more cubics, and every coordinate is multiplied by the scale.
TEST(LogoOutline, ReadsCommandsNumbersAndImplicitLines) {
    struct Case {
        const char* name;
        const char* text;
        float scale;
        const char* want;
    } cases[] = {
        {"lines after a move", "M1 2 3 4 5 6", 1, "M1,2 L3,4 L5,6"},
        {"commas and blanks", "M1,2,L 3 , 4\t5\n6", 1, "M1,2 L3,4 L5,6"},
        {"repeated cubics", "M0 0 C1 1 2 2 3 3 4 4 5 5 6 6", 1, "M0,0 C3,3 C6,6"},
        {"exponents and signs", "M1e1 2E1 L-3.5e+1,+4e-1 .5 -.25", 1, "M10,20 L-35,0.4 L0.5,-0.25"},
        {"scaled", "M10 20 L30 40 Z", 0.5f, "M5,10 L15,20 Z"},
        {"closed twice", "M0 0 L1 1 Z M2 2 L3 3 Z", 1, "M0,0 L1,1 Z M2,2 L3,3 Z"},
        {"a move after a close starts lines again", "M0 0 Z M1 1 2 2", 1, "M0,0 Z M1,1 L2,2"},
        {"unknown letter ends", "M0 0 L1 1 Q 2 2 L3 3", 1, "M0,0 L1,1"},
        {"relative commands are unknown", "M0 0 l1 1 L2 2", 1, "M0,0"},
        {"empty", "", 1, ""},
        {"only blanks", " ,, \n", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(stepsOf(brand::detail::readOutline(c.text, c.scale))), c.want) << c.name;
}

// Reading stops at the first bad token and keeps only commands that were read in full; it does not
// pick up again later, so a valid "M1 2" after stray numbers is lost.
TEST(LogoOutline, MalformedOutlinesEndAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::string text;
        const char* want;
    } cases[] = {
        {"numbers before any command", "12 34 M1 2", ""},
        {"incomplete move", "M1", ""},
        {"incomplete line", "M1 2 L3", "M1,2"},
        {"incomplete cubic", "M1 2 C3 4 5 6 7", "M1,2"},
        {"numbers after close", "M1 2 Z 3 4 L5 6", "M1,2 Z"},
        {"lone sign", "M1 2 L - 3", "M1,2"},
        {"double sign", "M1 2 L --3 4", "M1,2"},
        {"lone point", "M1 2 L . 3", "M1,2"},
        {"exponent without digits", "M1 2 L3e 4", "M1,2"},
        {"overflowing number", "M1 2 L1e999 4", "M1,2"},
        {"infinity", "M1 2 L inf 4", "M1,2"},
        {"not a number", "M1 2 L nan 4", "M1,2"},
        {"stray symbol", "M1 2 # L3 4", "M1,2"},
        {"high byte", "M1 2 \xe4 L3 4", "M1,2"},
        {"high byte in a number",
         "M1 2 L3\xa0"
         "4 5",
         "M1,2"},
        {"embedded nul", std::string("M1 2\0L3 4", 9), "M1,2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(stepsOf(brand::detail::readOutline(c.text, 1))), c.want) << c.name;
}

// Builds a locale whose decimal separator is a comma, in a folder of its own, so the test does not depend on
// the locales installed; false when the machine cannot build one.
bool makeCommaLocale(const std::string& folder) {
    // The source holds only an LC_NUMERIC category with a decimal comma.
    const std::string source = folder + "/comma.def";
    std::FILE* f = std::fopen(source.c_str(), "w");
    if (!f)
        return false;
    std::fputs("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n", f);
    std::fclose(f);
    // localedef's -c writes the locale even when it warns; the charmap is plain ASCII and the
    // compiled locale goes to folder/xx_COMMA.
    const std::string command = "/usr/bin/localedef -c -i '" + source + "' -f ANSI_X3.4-1968 '" + folder +
                                "/xx_COMMA' >/dev/null 2>&1";
    (void)std::system(command.c_str()); // warns (and exits 1) about the categories it leaves out
    // Success is judged by the compiled LC_NUMERIC file being there, since the exit status is
    // nonzero even when it worked.
    std::FILE* made = std::fopen((folder + "/xx_COMMA/LC_NUMERIC").c_str(), "r");
    if (!made)
        return false;
    std::fclose(made);
    return true;
}

TEST(LogoOutline, NumbersIgnoreTheLocale) {
    const kel::test::TempFolder temp("comma-locale");
    ASSERT_FALSE(temp.path().empty());
    const std::string folder = temp.path().string();
    const bool built = makeCommaLocale(folder);
    // setlocale looks in LOCPATH, so "xx_COMMA" resolves to the folder just built; the variable is
    // restored when the test ends.
    const kel::test::ScopedEnv locPath("LOCPATH", folder.c_str());
    const bool active = built && std::setlocale(LC_NUMERIC, "xx_COMMA") != nullptr;
    raster::Path read;
    float libraryReads = 0;
    // The reads happen while the comma locale is in force, and the C locale is put back before the
    // skip or any check runs.
    if (active) {
        libraryReads = std::strtof("1.5", nullptr);
        read = brand::detail::readOutline("M1.5 2.25 L3,4", 1);
        std::setlocale(LC_NUMERIC, "C");
    }
    if (!active)
        GTEST_SKIP() << "this machine cannot build a locale with a decimal comma";
    // In the comma locale strtof stops at the '.' and returns 1; this proves the locale took
    // effect, so readOutline reading 1.5 shows that its number parsing does not follow the locale.
    EXPECT_EQ(libraryReads, 1.0f) << "the locale is in force: the C library stops at the point";
    EXPECT_EQ(describe(stepsOf(read)), "M1.5,2.25 L3,4");
}

// Every figure must start with a move and end with a close, and the frame constants must be the
// outline's bounding box to within half a unit.
TEST(LogoOutline, TheLogoIsEightClosedFiguresFillingItsFrame) {
    const raster::Path logo = brand::detail::readOutline(brand::detail::logoOutline(), 1);
    int moves = 0, closes = 0;
    for (const Step& s : stepsOf(logo)) {
        moves += s.cmd == PathCmd::Move;
        closes += s.cmd == PathCmd::Close;
    }
    EXPECT_EQ(moves, 8);
    EXPECT_EQ(closes, 8) << "every figure read to its end";
    raster::BoxD box;
    ASSERT_TRUE(logo.boundingBox(box));
    EXPECT_NEAR(box.x0, 0, 0.5);
    EXPECT_NEAR(box.y0, 0, 0.5);
    EXPECT_NEAR(box.x1, brand::kLogoFrameWidth, 0.5);
    EXPECT_NEAR(box.y1, brand::kLogoFrameHeight, 0.5);
}

// The threshold of 64 keeps faint edge pixels out of the ink box, and positions are divided by the
// scale to compare in canvas units; origin (3,4) plus (x,y) = (5,6) puts the logo at (8,10).
TEST(Logo, HeightThirtyFourIsAboutFortyTwoWide) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        PixelFrame f(int(80 * scale), int(60 * scale), scale);
        f.canvas.originX = 3;
        f.canvas.originY = 4;
        brand::paintLogo(f.canvas, 5, 6, 34, 0xffffffff);
        int x0, y0, x1, y1;
        ASSERT_TRUE(f.inkBox(x0, y0, x1, y1, 64));
        EXPECT_NEAR((x1 - x0) / scale, 42.24, 1.0);
        EXPECT_NEAR((y1 - y0) / scale, 34, 1.0);
        EXPECT_NEAR(x0 / scale, 8, 1.0) << "placed at the canvas origin plus (x, y)";
        EXPECT_NEAR(y0 / scale, 10, 1.0);
    }
}

// Each probe pairs a filled part with the hole inside it, so the test fails if the holes are
// filled, as they would be with a non-zero rule.
TEST(Logo, EvenOddHolesStayUnfilled) {
    // At height 361 one unit is half a frame unit; points are given in frame units.
    PixelFrame f(460, 370);
    brand::paintLogo(f.canvas, 0, 0, 361, 0xff00ff00);
    struct Probe {
        const char* where;
        float x, y;
        bool inked;
    } probes[] = {
        {"knob ring", 352, 50, true},        {"hole between ring and cap", 352, 121, false},
        {"knob cap", 300, 361, true},        {"pointer slot", 424, 275, false},
        {"fader cap", 832, 420, true},       {"fader grip slot", 832, 466, false},
        {"upper track", 832, 200, true},     {"gap between track and fader cap", 832, 384, false},
        {"outside the knob", 30, 30, false},
    };
    // Frame units are halved to pixels; alpha above 128 counts as inked.
    for (const Probe& p : probes)
        EXPECT_EQ(f.alphaAt(int(p.x / 2), int(p.y / 2)) > 128, p.inked) << p.where;
}

// The loop saves until save() refuses, so paintLogo has no room left to save; the fill rule, the
// fill style and the saved depth must still come back unchanged, and the logo must still be drawn.
TEST(Logo, LeavesTheContextAsItWasEvenWithAFullStateStack) {
    for (bool fullStack : {false, true}) {
        SCOPED_TRACE(fullStack ? "full state stack" : "empty state stack");
        PixelFrame f(160, 130);
        while (fullStack && f.ctx.save()) {
        }
        f.ctx.setFillRule(raster::FillRule::NonZero);
        f.ctx.setFillStyle(raster::Style(0xff010203));
        const int depth = f.ctx.savedDepth();
        brand::paintLogo(f.canvas, 0, 0, 120, 0xffffffff);
        EXPECT_EQ(f.ctx.fillRule(), raster::FillRule::NonZero);
        EXPECT_EQ(f.ctx.fillStyle().argb(), 0xff010203u);
        EXPECT_EQ(f.ctx.savedDepth(), depth);
        // Knob centre and pointer slot centre, frame units times 120 / 722.
        EXPECT_GT(f.alphaAt(58, 60), 128) << "the knob cap is filled";
        EXPECT_EQ(f.alphaAt(70, 45), 0) << "the pointer slot is not";
    }
}

// Zero, negative and NaN heights all draw nothing; NaN is listed because every comparison with it
// is false.
TEST(Logo, NonPositiveHeightDrawsNothing) {
    for (float height : {0.0f, -5.0f, std::nanf("")}) {
        PixelFrame f(60, 60);
        brand::paintLogo(f.canvas, 0, 0, height, 0xffffffff);
        int x0, y0, x1, y1;
        EXPECT_FALSE(f.inkBox(x0, y0, x1, y1)) << height;
    }
}
