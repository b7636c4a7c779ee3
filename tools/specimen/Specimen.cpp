// Renders a specimen sheet of the drawing layer (themed panel, rounded shapes, a translucent layer, a path
// clip and the house fonts at sizes 10 to 24) at scales 1 and 2, and the application icons, and writes each
// as a PNG.
//   kel-draw-specimen [output folder]   (default: the current folder)

#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/Theme.h"
#include "tools/specimen/BrandSheet.h"
#include "tools/specimen/IconSheet.h"
#include "tools/specimen/TypeSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The page's size in units; scale 2 makes it 1800 x 1520 pixels. The type block ends near 666
// units, which is under the 760 height.
constexpr float kWidth = 900, kHeight = 760;
constexpr double kPi = 3.14159265358979323846;

// Each size uses line (size / 2) % 3, so sizes 10 to 24 cycle through the lines as 2, 0, 1, 2, 0,
// 1, 2, 0.
const char* const kSamples[] = {
    "Gerät wählen · Übergröße · façade · Łódź · Škoda · Þór · Ærø · Ĝardeno « € № 12 »",
    "Ελληνικά: Επιλέξτε συσκευή · Ώρα · ΆΈΉΊΌΎΏ",
    "Кирилица: Изберете устройство · Щъркел · ЮЯ",
};

// Corner flags go in the order top left, top right, bottom left, bottom right. The path is built
// at the origin and shifted by the canvas origin when it is filled.
void fillRound(kel::Canvas& c, float x, float y, float w, float h, float r, std::uint32_t argb,
               bool tl = true, bool tr = true, bool bl = true, bool br = true) {
    kel::Path p;
    p.addRoundedRect(x, y, w, h, r, r, tl, tr, bl, br);
    c.current().setFillStyle(kel::raster::Style(argb));
    c.current().fillPath(c.originX, c.originY, p.path);
}

void panel(kel::Canvas& c, const kel::Theme& t) {
    c.originX = 20;
    c.originY = 20;
    fillRound(c, 0, 0, 420, 200, t.radius, t.panel);
    auto& ctx = c.current();
    ctx.setStrokeStyle(kel::raster::Style(t.line));
    // The half-unit inset and the one unit less each way keep the one-unit outline within the 420
    // x 200 panel.
    ctx.strokeRoundRect(c.originX + 0.5, c.originY + 0.5, 419, 199, t.radius, t.radius);
    t.boldFont->drawText(c, "Choose your controller", 16, 30, 18, t.text);
    t.font->drawText(c, "Move each knob, fader and pad once.", 16, 54, 13, t.textDim);
    // An accent button with its focus ring.
    fillRound(c, 16, 140, 140, 36, t.radius, t.accent);
    ctx.setStrokeStyle(kel::raster::Style(t.focusRing));
    ctx.setStrokeWidth(t.focusWidth);
    // g is the gap plus half the stroke, so the ring's inner edge sits focusGap outside the
    // button. The radius grows by the same g so the ring stays concentric. With a gap and width of
    // 2, g is 3 and the ring is 146 x 42.
    float g = t.focusGap + t.focusWidth * 0.5f;
    ctx.strokeRoundRect(c.originX + 16 - g, c.originY + 140 - g, 140 + 2 * g, 36 + 2 * g, t.radius + g,
                        t.radius + g);
    // Stroke width is context state, so without this reset later strokes would draw at the focus
    // width.
    ctx.setStrokeWidth(1);
    // The label is centred at 86, the middle of the 140-wide button that starts at 16; the back
    // button's text at 242 works the same way.
    t.boldFont->drawTextCentered(c, "Continue →", 86, 163, 14, t.ground);
    fillRound(c, 172, 140, 140, 36, t.radius, t.ground);
    t.font->drawTextCentered(c, "← Back", 242, 163, 14, t.text);
    // Rounded shapes with one flag per corner.
    const bool flags[][4] = {{true, true, true, true},
                             {true, false, false, true},
                             {false, true, true, false},
                             {true, true, false, false}};
    // Four 48-unit squares, 60 apart, each with a different set of rounded corners.
    for (int i = 0; i < 4; ++i)
        fillRound(c, 16 + i * 60, 76, 48, 48, 14, 0xff2c3a33, flags[i][0], flags[i][1], flags[i][2],
                  flags[i][3]);
    c.current().setFillStyle(kel::raster::Style(t.accent));
    c.current().fillCircle(c.originX + 280, c.originY + 100, 22);
}

void layerAndClip(kel::Canvas& c, const kel::Theme& t) {
    // A group drawn at full strength and composited at half alpha: overlaps do not double up.
    c.originX = 460;
    c.originY = 20;
    t.font->drawText(c, "Layer at alpha 0.5", 0, 14, 12, t.textDim);
    // The layer's bounds (0 to 200 across, 24 to 144 down) take in both shapes and the text; the
    // shapes overlap from 60 to 120 across.
    c.beginLayer({0, 24, 200, 120}, 0.5f);
    fillRound(c, 0, 24, 120, 120, 10, 0xffe58b7a);
    fillRound(c, 60, 44, 120, 80, 10, 0xff7dffa8);
    t.boldFont->drawText(c, "Layer ★ ♯", 70, 90, 20, 0xff000000);
    c.endLayer(0.5f);

    c.originX = 680;
    t.font->drawText(c, "Clip through a circle", 0, 14, 12, t.textDim);
    kel::Path circle;
    // A full turn about (90, 84) with radius 60 spans 24 to 144 vertically. The twelve 5-unit
    // stripes every 10 units run from 24 to 139 across that span.
    circle.arcTo(90, 84, 60, 60, 0, 2 * kPi);
    circle.close();
    c.beginClip(circle);
    for (int i = 0; i < 12; ++i)
        fillRound(c, 0, 24 + i * 10.0f, 200, 5, 0, i % 2 ? t.accent : 0xff3a6ea5);
    t.boldFont->drawText(c, "Clipped text", 40, 90, 22, 0xffffffff);
    // This is paired with beginClip, and the rectangle clip below is likewise paired with unclip.
    c.endClip();

    // A rectangular clip: the text is cut at the box.
    c.originX = 460;
    c.originY = 170;
    c.clipRect(0, 0, 150, 40);
    c.current().setFillStyle(kel::raster::Style(t.panel));
    // The fill is 400 wide, so the 150-wide clip shows as a cut on the fill's right edge as well
    // as on the text.
    c.current().fillRect(c.originX, c.originY, 400, 40);
    t.font->drawText(c, "A clip box cuts this long line of text off", 6, 26, 16, t.text);
    c.unclip();
}

void type(kel::Canvas& c, const kel::Theme& t) {
    c.originX = 20;
    c.originY = 240;
    float y = 0;
    for (kel::Font* font : {t.font, t.boldFont}) {
        for (int size = 10; size <= 24; size += 2) {
            // y moves down by size + 5 before each line. One font's eight sizes take 176 units,
            // plus the 8-unit gap after them.
            y += float(size) + 5;
            std::string label = std::to_string(size);
            // Size labels are right-aligned at 22 in the regular font for both passes, so they
            // line up left of the samples at 30.
            t.font->drawTextRight(c, label, 22, y, 10, t.textDim);
            font->drawText(c, kSamples[(size / 2) % 3], 30, y, float(size), t.text);
        }
        y += 8;
    }
    y += 16;
    t.font->drawText(c, "Symbols: ← ↑ → ↓ ⇢ ★ ♯ ∞ ≥ − … • ‰ «» ‹› „“ ‘’ – — © ¡ ¿ ° ± §", 30, y, 14,
                     t.accent);
    y += 22;
    t.font->drawText(c, "[Šţáŕţ~~] [Ɓáçķ~~] [Ƒóúñð: {0} óƒ {1}~~~~~~] ṁṀ ṽṼ ŵŴ жЖ ĵĴ ĝĜ", 30, y, 14, t.text);
    y += 20;
    // The embedded newline tests that drawText breaks the text into lines.
    t.font->drawText(c, "Line one\nLine two, drawn one line height lower", 30, y, 11, t.textDim);
}

// Nearest-neighbour enlargement of part of an image, so single pixels of small text can be judged.
bool writeMagnified(kel::raster::Image& src, int x0, int y0, int w, int h, int factor,
                    const std::string& path) {
    kel::raster::Image out;
    if (!out.create(w * factor, h * factor, kel::raster::Format::PRGB32))
        return false;
    {
        auto from = src.pixels();
        auto to = out.pixels();
        for (int y = 0; y < to.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(to.data + y * to.stride);
            // Source coordinates are clamped to the last row and column, so a region that reaches
            // past the image repeats its edge pixels instead of reading outside it.
            int sy = std::min(from.height - 1, y0 + y / factor);
            const auto* srcRow = reinterpret_cast<const std::uint32_t*>(from.data + sy * from.stride);
            for (int x = 0; x < to.width; ++x)
                row[x] = srcRow[std::min(from.width - 1, x0 + x / factor)];
        }
    }
    return out.writePng(path);
}

bool render(float scale, const std::string& path, const std::string& magnifiedPath) {
    int w = std::max(1, int(std::lround(kWidth * scale))), h = std::max(1, int(std::lround(kHeight * scale)));
    kel::raster::Image image;
    if (!image.create(w, h, kel::raster::Format::PRGB32))
        return false;
    kel::raster::Context ctx(image);
    ctx.setTransform(kel::raster::Matrix::scaling(scale, scale));
    // A default theme with the house fonts filled in; panel, layerAndClip and type take their
    // fonts and colours from it.
    kel::Theme theme;
    theme.font = kel::houseFont::regular();
    theme.boldFont = kel::houseFont::bold();
    {
        kel::Canvas canvas(&ctx, scale);
        canvas.clear(theme.ground);
        panel(canvas, theme);
        layerAndClip(canvas, theme);
        type(canvas, theme);
    }
    ctx.end();
    // The region is in device pixels and is only requested at scale 1, where units equal pixels,
    // so (20, 240) is the type block's top left. 300 x 170 at factor 3 gives a 900 x 510 picture.
    // If this magnification fails, the whole render fails.
    if (!magnifiedPath.empty() && !writeMagnified(image, 20, 240, 300, 170, 3, magnifiedPath))
        return false;
    return image.writePng(path);
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    std::error_code error;
    // Because an error_code is passed, a folder that already exists is not an error; only a real
    // failure stops the run.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "kel-draw-specimen: cannot create %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    // Every picture is tried even after a failure, and any failure makes the exit status 1.
    int failures = 0;
    for (float scale : {1.0f, 2.0f}) {
        std::string path = dir + "/specimen@" + std::to_string(int(scale)) + "x.png";
        // Only the 1x render gets a magnified crop; the empty path tells render to skip it.
        std::string magnified = scale == 1.0f ? dir + "/specimen@1x-small-text-x3.png" : "";
        if (render(scale, path, magnified)) {
            // Each written path goes to standard output on its own line, and each failure goes to
            // standard error.
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "kel-draw-specimen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    for (const auto& [font, name] :
         {std::pair{kel::houseFont::regular(), "regular"}, std::pair{kel::houseFont::bold(), "bold"}}) {
        for (float scale : {1.0f, 2.0f}) {
            const std::string path = dir + "/type-" + name + "@" + std::to_string(int(scale)) + "x.png";
            if (specimen::renderTypeSheet(*font, name, scale, path)) {
                std::printf("%s\n", path.c_str());
            } else {
                std::fprintf(stderr, "kel-draw-specimen: cannot write %s\n", path.c_str());
                ++failures;
            }
        }
    }
    for (float scale : {1.0f, 2.0f}) {
        std::string path = dir + "/brand@" + std::to_string(int(scale)) + "x.png";
        if (specimen::renderBrandSheet(scale, path)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "kel-draw-specimen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    std::vector<std::string> failedIcons;
    // renderIcons sorts its paths into written and failed; both lists are printed here, and each
    // failed icon adds to the failure count.
    for (const std::string& path : specimen::renderIcons(dir, failedIcons))
        std::printf("%s\n", path.c_str());
    for (const std::string& path : failedIcons) {
        std::fprintf(stderr, "kel-draw-specimen: cannot write %s\n", path.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
