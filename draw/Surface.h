#pragma once
// kel::surface: the toolkit's look. Six built-in palettes and the theme made from them, colour rules that
// derive readable inks from a theme (contrast by the WCAG 2.0 definition), state marks, middle ellipsis, cell
// outlines, and hooks for a program's own chassis, plate and recess painters. Painting thread only, except
// `palettes`.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "draw/Canvas.h"
#include "draw/Motion.h"
#include "draw/Path.h"
#include "draw/Theme.h"

namespace kel::surface {

struct Palette {
    std::string key;         // lower case, for findPalette
    std::string displayName; // for a palette chooser
    std::array<std::uint32_t, 16> colours{};
    bool light = false; // dark text on a light ground
};

class Theme : public kel::Theme {
public:
    ~Theme() override = default;

    // Fills the colours, the focus ring, the corner radius, `light` and `paletteKey` from the palette.
    void setPalette(const Palette& palette);

    std::uint32_t shade1 = 0;
    std::uint32_t shade3 = 0;
    std::uint32_t shade5 = 0;
    std::uint32_t textFaint = 0;
    std::array<std::uint32_t, 7> functions{};
    bool light = false;
    std::string paletteKey;
};

// The six palettes: kalt, hell, elfenbein, kontrast, warm, graphit. Built once, thread-safe.
const std::array<Palette, 6>& palettes();
// The palette whose key equals `key` byte for byte, or null.
const Palette* findPalette(const std::string& key);
// A theme of the palette `key` ("kalt" when there is none) with the house fonts.
Theme makeTheme(const std::string& key);

enum Mark : int { Dot = 0, TriangleUp = 1, Square = 2, Diamond = 3, Plus = 4, Cross = 5, TriangleDown = 6 };
using Function = int; // 0..6, for functionColour

// Painters a program may install; the toolkit only keeps them.
using ChassisPainter = void (*)(kel::Canvas&, float, float, float, float);
using PlatePainter = void (*)(kel::Canvas&, const kel::Path&, int);
using RecessPainter = void (*)(kel::Canvas&, float, float, float, float, float, std::uint32_t);
void setChassisPainter(ChassisPainter fn);
void setPlatePainter(PlatePainter fn);
void setRecessPainter(RecessPainter fn);
ChassisPainter chassisPainter();
PlatePainter platePainter();
RecessPainter recessPainter();

// Colour rules. Colours are ARGB; contrast ignores alpha.
double contrastRatio(std::uint32_t a, std::uint32_t b);
// Relative luminances of the darkest and brightest ground actually measured behind the inks; a brightest of 0
// means nothing is measured.
void setMeasuredGround(double darkest, double brightest);
std::uint32_t greyOfLuminance(double y);
// An ink readable on the ground and shade3 (contrast 5), and on the measured ground (5.6) when there is one.
std::uint32_t accentInk(std::uint32_t ink, const Theme& theme);
// The ink's hue at the first lightness that reaches `minimumContrast` on ground, panel and shade3.
std::uint32_t accentKeepingHue(std::uint32_t ink, const Theme& theme, double minimumContrast);
std::uint32_t shadowInk(const Theme& theme, float opacity);
std::uint32_t displayInk(std::uint32_t ink, const Theme& theme);
std::uint32_t dimmedInk(std::uint32_t ink, const Theme& theme);
std::uint32_t offInk(std::uint32_t ink);
std::uint32_t functionColour(Function function, const Theme& theme);

// Draws mark (a Mark; other values draw nothing) centred on (x, y), local coordinates. Marks 4 and 5 leave
// their stroke width and butt caps set on the context.
void drawMark(kel::Canvas& canvas, int mark, float x, float y, float size, std::uint32_t colour);
// Shortens text in the middle with "…" until measure(text) fits maxWidth; never splits a character.
std::string ellipsizeMiddle(const std::string& text, float maxWidth,
                            const std::function<float(const std::string&)>& measure);
kel::Path cellPath(float x, float y, float w, float h, float radius);

} // namespace kel::surface
