/*
 * Draws the brand and palette sheet into one PRGB32 image and writes it as a PNG. The sheet has a
 * row of logos and word marks, a row of state marks, then one card per palette in a grid of three
 * columns. Every section works in unscaled units under one scaling transform and places itself by
 * setting the canvas origin. The fill and stroke helpers pass that origin to the raster context,
 * so each section must set originX and originY before it draws. The page uses the "kalt" theme,
 * while each card builds the theme of its own palette.
 */
#include "tools/specimen/BrandSheet.h"

#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/KelBrand.h"
#include "draw/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace specimen {

namespace {

using kel::Canvas;
using kel::surface::Theme;

// The sheet's size in units; the image is these times the scale, so scale 2 gives 1800 x 1920
// pixels. Card rows start at y 300 and step 320, so two rows end at 920; a seventh palette would
// start a third row at 940, past the sheet's bottom.
constexpr float kWidth = 900, kHeight = 960;
constexpr float kCardW = 280, kCardH = 300;

// The path is built at the origin and shifted by the canvas origin only when it is filled; the
// fill style stays set on the context afterwards.
void fill(Canvas& c, const kel::Path& p, std::uint32_t argb) {
    c.current().setFillStyle(kel::raster::Style(argb));
    c.current().fillPath(c.originX, c.originY, p.path);
}

// Always strokes one unit wide and overwrites any width set before; callers offset their paths by
// 0.5 so that line falls on pixel centres at scale 1.
void stroke(Canvas& c, const kel::Path& p, std::uint32_t argb) {
    auto& ctx = c.current();
    ctx.setStrokeWidth(1);
    ctx.setStrokeStyle(kel::raster::Style(argb));
    ctx.strokePath(c.originX, c.originY, p.path);
}

// The logo at the sizes the program uses it (header 34) and larger, and the word mark beside it.
void brandRow(Canvas& c, const Theme& t) {
    c.originX = 20;
    c.originY = 20;
    t.font->drawText(c, "Logo at heights 12, 16, 24, 34, 64 and 150; even-odd holes show the ground", 0, 12,
                     12, t.textDim);
    float x = 0;
    for (float h : {12.0f, 16.0f, 24.0f, 34.0f, 64.0f, 150.0f}) {
        // Each logo's bottom sits at 174 (24 + 150 - h, plus h), so all sizes stand on one floor
        // below the caption; the next logo starts 18 units after this one's width, which is its
        // height times the logo aspect.
        kel::brand::paintLogo(c, x, 24 + 150 - h, h, t.text);
        x += h * kel::brand::kLogoAspect + 18;
    }
    // A header-like band: logo and word mark on the panel, the logo in the accent.
    c.originX = 540;
    c.originY = 44;
    // The band is 56 high, and the 34-unit logo sits 11 below its top, which leaves 11 below it,
    // so the logo is centred vertically. At origin 540 the 340-wide band ends at 880, inside the
    // 900 width.
    fill(c, kel::surface::cellPath(0, 0, 340, 56, t.radius), t.panel);
    kel::brand::paintLogo(c, 12, 11, 34, t.accent);
    // paintWordmark returns the width it drew, and that width is printed rounded as the label.
    const float w = kel::brand::paintWordmark(c, "controller-spende", 66, 35, 18, t.text);
    t.font->drawText(c, "word mark " + std::to_string(int(std::lround(w))) + " wide at 18", 66, 50, 10,
                     t.textDim);
    c.originY = 112;
    for (float size : {12.0f, 16.0f, 24.0f}) {
        // originY accumulates: 112 + 18 = 130, then 152, then 182, so each word mark lies its size
        // plus 6 below the last. The display name is drawn 22 below the last one.
        c.originY += size + 6;
        kel::brand::paintWordmark(c, "spende", 0, 0, size, t.text);
    }
    t.font->drawText(c, kel::brand::displayName("Kelvara_controller-spende"), 0, 22, 12, t.textDim);
}

// Every mark at three sizes, in the seven function colours.
void marksRow(Canvas& c, const Theme& t) {
    c.originX = 20;
    c.originY = 210;
    t.font->drawText(c, "Marks 0-6 at sizes 10, 16, 28 in the function colours; mark 7 draws nothing", 0, 12,
                     12, t.textDim);
    float x = 10;
    for (float size : {10.0f, 16.0f, 28.0f}) {
        // Mark 7 is drawn as well, to show that its slot stays empty. Each mark is centred half a
        // size into its slot, and slots advance size + 10, with 24 more between sizes. The last
        // slot ends at 730 units from the origin.
        for (int mark = 0; mark <= 7; ++mark) {
            kel::surface::drawMark(c, mark, x + size * 0.5f, 40, size, kel::surface::functionColour(mark, t));
            x += size + 10;
        }
        x += 24;
    }
}

// One palette as a card: its 16 colours, the texts, the derived inks and a middle-ellipsised name.
void paletteCard(Canvas& c, const kel::surface::Palette& p, float x, float y) {
    // The card takes its palette's own theme, not the page theme, so its ground, panel, text and
    // inks all come from that palette.
    const Theme t = kel::surface::makeTheme(p.key);
    c.originX = x;
    c.originY = y;
    fill(c, kel::surface::cellPath(0, 0, kCardW, kCardH, t.radius), t.ground);
    // The outline is inset by 0.5 and is one unit smaller each way, so the one-unit line lies
    // within the card's filled area.
    stroke(c, kel::surface::cellPath(0.5f, 0.5f, kCardW - 1, kCardH - 1, t.radius), t.line);
    t.boldFont->drawText(c, p.displayName, 12, 24, 16, t.text);
    t.font->drawTextRight(c, p.key + (p.light ? " · light" : " · dark"), kCardW - 12, 24, 11, t.textDim);
    kel::brand::paintLogo(c, kCardW - 12 - 20 * kel::brand::kLogoAspect, 34, 20, t.text);

    for (int i = 0; i < 16; ++i) {
        // Swatches step 16 units with 14-unit cells, which leaves 2-unit gaps; the outline after
        // the loop runs from 12.5 to 265.5 and encloses all sixteen.
        fill(c, kel::surface::cellPath(12 + i * 16.0f, 60, 14, 14, 2), p.colours[std::size_t(i)]);
    }
    stroke(c, kel::surface::cellPath(12.5f, 60.5f, 16 * 16 - 3, 13, 2), t.line);

    // A panel with a shadow beneath it.
    fill(c, kel::surface::cellPath(14, 88, kCardW - 24, 96, t.radius), kel::surface::shadowInk(t, 0.6f));
    // This is drawn over the shadow, which is the same shape moved 2 right and 4 down, so only the
    // shadow's lower and right edges show.
    fill(c, kel::surface::cellPath(12, 84, kCardW - 24, 96, t.radius), t.panel);
    t.font->drawText(c, "Text on the panel", 22, 104, 13, t.text);
    t.font->drawText(c, "Dimmed text", 22, 120, 12, t.textDim);
    t.font->drawText(c, "Faint text", 110, 120, 12, t.textFaint);
    t.font->drawText(c, "dimmedInk", 180, 120, 12, kel::surface::dimmedInk(t.text, t));
    for (int f = 0; f < 7; ++f) {
        const std::uint32_t fn = kel::surface::functionColour(f, t);
        const float mx = 28 + f * 36.0f;
        // Each function column is 36 units wide and holds the accent ink at 140, the off ink at
        // 160, and the smaller display ink between them, 14 to the right.
        kel::surface::drawMark(c, f, mx, 140, 12, kel::surface::accentInk(fn, t));
        kel::surface::drawMark(c, f, mx, 160, 12, kel::surface::offInk(fn));
        kel::surface::drawMark(c, f, mx + 14, 150, 8, kel::surface::displayInk(fn, t));
    }

    // Accent inks: as given, readable (accentInk) and with the hue kept, with their contrast on the ground.
    t.font->drawText(c, "contrast on the ground: given · accentInk · keeping the hue", 12, 202, 10,
                     t.textDim);
    float ty = 220;
    for (int f = 0; f < 3; ++f) {
        const std::uint32_t fn = t.functions[std::size_t(f)];
        const std::uint32_t inks[3] = {fn, kel::surface::accentInk(fn, t),
                                       kel::surface::accentKeepingHue(fn, t, 4.5)};
        for (int k = 0; k < 3; ++k) {
            char label[32];
            // The label is the ink's own contrast ratio against the card ground, with one decimal.
            // It is drawn in that same ink, so the number sits beside the look it describes.
            std::snprintf(label, sizeof label, "%.1f", kel::surface::contrastRatio(inks[k], t.ground));
            t.boldFont->drawText(c, label, 12 + k * 88.0f, ty, 13, inks[k]);
        }
        ty += 18;
    }
    const std::string longName = "kel-controller-spende-Grüße-Überlänge-Ξενοδοχείο-2026-12-16.json";
    kel::Font* font = t.font;
    const float scale = c.scale;
    // Widths are measured at text size 12 and the canvas scale, which are the size and scale the
    // ellipsised names are drawn at.
    auto measure = [font, scale](const std::string& s) { return font->width(s, 12, scale); };
    // kCardW - 24 keeps the 12-unit inset on both sides; the second line forces a much shorter fit
    // at 120 units.
    t.font->drawText(c, kel::surface::ellipsizeMiddle(longName, kCardW - 24, measure), 12, kCardH - 28, 12,
                     t.text);
    t.font->drawText(c, kel::surface::ellipsizeMiddle(longName, 120, measure), 12, kCardH - 12, 12,
                     t.textDim);
}

} // namespace

bool renderBrandSheet(float scale, const std::string& path) {
    // The size is rounded to whole pixels and kept at least 1, so a tiny or zero scale still
    // yields an image.
    const int w = std::max(1, int(std::lround(kWidth * scale)));
    const int h = std::max(1, int(std::lround(kHeight * scale)));
    kel::raster::Image image;
    if (!image.create(w, h, kel::raster::Format::PRGB32))
        return false;
    kel::raster::Context ctx(image);
    // All drawing below is in units, and this transform alone turns them into device pixels.
    ctx.setTransform(kel::raster::Matrix::scaling(scale, scale));
    {
        // The canvas lives in its own block, so it is destroyed before ctx.end() finishes the
        // drawing and the PNG is written.
        Canvas canvas(&ctx, scale);
        const Theme base = kel::surface::makeTheme("kalt");
        canvas.clear(base.ground);
        brandRow(canvas, base);
        marksRow(canvas, base);
        const auto& all = kel::surface::palettes();
        // Card i goes in column i % 3 and row i / 3; for example, i = 4 lands at (310, 620).
        for (std::size_t i = 0; i < all.size(); ++i)
            paletteCard(canvas, all[i], 20 + float(i % 3) * (kCardW + 10),
                        300 + float(i / 3) * (kCardH + 20));
    }
    ctx.end();
    return image.writePng(path);
}

} // namespace specimen
