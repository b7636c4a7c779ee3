/*
 * Renders a type specimen: one house font at the fifteen pixel sizes from 10 to 24, each size with
 * one line per sample script, into an off-screen image written as PNG. sheetHeight and paint walk
 * the same size and script loops with the same lineStep and 8-unit gap, so the height fixed before
 * painting covers the last line; change one and the other must follow. renderTypeSheet sizes the
 * image, sets a scaling transform so paint works in unscaled units, paints with a house-font theme
 * and writes the file.
 */
#include "tools/specimen/TypeSheet.h"

#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/Theme.h"

#include <algorithm>
#include <cmath>

namespace specimen {

namespace {

constexpr float kWidth = 900;
constexpr int kSmallest = 10, kLargest = 24;

const char* const kScripts[] = {
    "Gerät wählen · Übergröße · façade · Łódź · Škoda · Þór · Ærø · Ĝardeno « € № 12 »",
    "Ελληνικά: Επιλέξτε συσκευή · Ώρα · ΆΈΉΊΌΎΏ",
    "Кирилица: Изберете устройство · Щъркел · ЮЯ",
};
constexpr int kScriptCount = sizeof kScripts / sizeof kScripts[0];

// A line advances four units more than its size: 10 px text steps 14, 24 px steps 28.
float lineStep(int size) {
    return float(size) + 4;
}

// 56 plus, per size, three line steps and an 8-unit gap: 56 + 3 × 315 + 15 × 8 = 1121 units, which
// leaves room past the last baseline at 20 + 30 + 945 + 120 = 1115.
float sheetHeight() {
    float h = 56;
    for (int size = kSmallest; size <= kLargest; ++size)
        h += kScriptCount * lineStep(size) + 8;
    return h;
}

void paint(kel::Canvas& c, kel::Font& font, const char* name, const kel::Theme& t) {
    c.originX = 20;
    c.originY = 20;
    t.boldFont->drawText(c, std::string("House font, ") + name + ": every size from 10 to 24 px", 0, 14, 14,
                         t.accent);
    float y = 30;
    for (int size = kSmallest; size <= kLargest; ++size) {
        for (int script = 0; script < kScriptCount; ++script) {
            y += lineStep(size);
            if (script == 0)
                t.font->drawTextRight(c, std::to_string(size), 22, y, 10, t.textDim);
            font.drawText(c, kScripts[script], 30, y, float(size), t.text);
        }
        y += 8;
    }
}

} // namespace

bool renderTypeSheet(kel::Font& font, const char* name, float scale, const std::string& path) {
    // lround and max(1, …) keep each side at least one pixel for any small or zero scale, e.g. 900
    // × 1121 at 1 and 1800 × 2242 at 2.
    const int w = std::max(1, int(std::lround(kWidth * scale)));
    const int h = std::max(1, int(std::lround(sheetHeight() * scale)));
    kel::raster::Image image;
    if (!image.create(w, h, kel::raster::Format::PRGB32))
        return false;
    kel::raster::Context ctx(image);
    ctx.setTransform(kel::raster::Matrix::scaling(scale, scale));
    kel::Theme theme;
    theme.font = kel::houseFont::regular();
    theme.boldFont = kel::houseFont::bold();
    {
        kel::Canvas canvas(&ctx, scale);
        canvas.clear(theme.ground);
        paint(canvas, font, name, theme);
    }
    ctx.end();
    return image.writePng(path);
}

} // namespace specimen
