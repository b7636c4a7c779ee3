/*
 * Builds the six built-in palettes and copies one into a Theme's colour fields. It derives inks
 * from a theme by stepping colours toward or away from its grounds until a contrast ratio is met.
 * File globals hold the installed painter hooks and the measured ground luminances. Once
 * setMeasuredGround has stored a brightest value above 0, accentInk, accentKeepingHue and
 * dimmedInk also test contrast against a grey of that measured ground. The rest draws state marks
 * through the canvas's raster context, shortens text in the middle and builds rounded cell
 * outlines.
 */
#include "draw/Surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Text.h"
#include "draw/Font.h"
#include "draw/Raster.h"

namespace kel::surface {

namespace {

// Each palette lists 16 colours in the order setPalette reads them: indices 0..8 are grounds and
// texts, and 9..15 are the accent followed by the function colours. The returned order makes kalt
// index 0, which makeTheme falls back to.
std::array<Palette, 6> buildPalettes() {
    Palette kalt{"kalt",
                 "Kalt",
                 {0xff0a0d12, 0xff0e1218, 0xff151a21, 0xff1c222b, 0xff29313c, 0xff3a4450, 0xffc9d1dc,
                  0xff9aa4b3, 0xff7c8ba1, 0xff5e9aa0, 0xff8b7fa8, 0xffb8925e, 0xff7a9e7e, 0xffb07d8c,
                  0xffbda879, 0xffb06e62},
                 false};
    Palette hell{"hell",
                 "Hell",
                 {0xffc3c9d1, 0xffbbc2ca, 0xffdde1e6, 0xffeaedf1, 0xffa4adb8, 0xff8791a0, 0xff141a22,
                  0xff37414d, 0xff424c59, 0xff2b6b71, 0xff5a4c7c, 0xff86602c, 0xff3c6842, 0xff874a5d,
                  0xff8a6e21, 0xff874234},
                 true};
    // Ivory shares the light palette's function colours and differs only in its grounds and texts.
    Palette elfenbein = hell;
    elfenbein.key = "elfenbein";
    elfenbein.displayName = "Elfenbein";
    // These nine replace indices 0..8 (ground through textFaint); indices 9..15 and `light` stay
    // as copied from hell.
    const std::uint32_t ivory[9] = {0xffd9cfbc, 0xffcfc4b0, 0xffe8dfcc, 0xffefe7d6, 0xffb3a892,
                                    0xff958a74, 0xff1e1a14, 0xff3e372d, 0xff4f473b};
    std::copy(std::begin(ivory), std::end(ivory), elfenbein.colours.begin());
    Palette kontrast{"kontrast",
                     "Kontrast",
                     {0xff000000, 0xff050505, 0xff0d0d0d, 0xff181818, 0xff525252, 0xff7a7a7a, 0xffffffff,
                      0xffe6e6e6, 0xffcfcfcf, 0xff5fd3dd, 0xffc4a8ff, 0xffffc46b, 0xff8fe09a, 0xffff9ab8,
                      0xffffce5c, 0xffff9a85},
                     false};
    Palette warm{"warm",
                 "Warm",
                 {0xff14110e, 0xff191512, 0xff221d18, 0xff2b251f, 0xff3d352d, 0xff52483e, 0xffe3d9cc,
                  0xffb3a794, 0xff9a8f7d, 0xff6f9c8f, 0xff9a86a8, 0xffc79a5a, 0xff8aa070, 0xffb5807f,
                  0xffc7ae7c, 0xffb56f55},
                 false};
    Palette graphit{"graphit",
                    "Graphit",
                    {0xff17191c, 0xff1b1e21, 0xff1f2226, 0xff292d32, 0xff34383f, 0xff464b53, 0xffe4e7eb,
                     0xffaab0b8, 0xff98a0aa, 0xff5fb8c2, 0xffc9bcff, 0xfff0a33c, 0xff7ee7ab, 0xffcd8699,
                     0xffe1da80, 0xffe37b6c},
                    false};
    return {kalt, hell, elfenbein, kontrast, warm, graphit};
}

// Null until a program installs one; nothing here calls them.
ChassisPainter gChassis = nullptr;
PlatePainter gPlate = nullptr;
RecessPainter gRecess = nullptr;

// Relative luminances in 0..1; groundMeasured treats a brightest of 0 as nothing measured.
double gGroundDarkest = 0;
double gGroundBrightest = 0;

struct Rgb {
    int r, g, b, a;
};

// Alpha comes from the top byte, so split and join round-trip any ARGB value.
Rgb split(std::uint32_t c) {
    return {int((c >> 16) & 0xff), int((c >> 8) & 0xff), int(c & 0xff), int(c >> 24)};
}

std::uint32_t join(int r, int g, int b, int a) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

// 0..255 from a float, clamped first (NaN counts as 0), halves away from zero.
int toByte(float v) {
    // The negated test sends NaN, zero and negatives to 0; for example 127.5 rounds to 128 and 300
    // clamps to 255.
    if (!(v > 0))
        return 0;
    return int(std::lround(std::min(v, 255.0f)));
}

// sRGB bytes are linearised with the 0.03928 threshold and weighted, so white gives 1.0 and black
// 0; alpha plays no part.
double relativeLuminance(std::uint32_t c) {
    auto linear = [](int byte) {
        const float v = float(byte) / 255.0f;
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    const Rgb p = split(c);
    return 0.2126 * double(linear(p.r)) + 0.7152 * double(linear(p.g)) + 0.0722 * double(linear(p.b));
}

// Perceived brightness on the raw bytes, for choosing a direction rather than for contrast.
double brightness(std::uint32_t c) {
    const Rgb p = split(c);
    // The result is on a 0..255 scale, not the 0..1 luminance scale.
    return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
}

bool groundMeasured() {
    return gGroundBrightest > 0;
}

bool countsAsBright(std::uint32_t ink) {
    // The midpoint of the measured luminances is scaled to bytes and compared with raw brightness;
    // for example darkest 0.02 and brightest 0.8 give a threshold of 104.55.
    return brightness(ink) > (gGroundBrightest + gGroundDarkest) * 255.0 * 0.5;
}

std::uint32_t nearestMeasuredGround(std::uint32_t ink) {
    // A bright ink is tested against the brightest measured ground and a dark ink against the
    // darkest.
    return greyOfLuminance(countsAsBright(ink) ? gGroundBrightest : gGroundDarkest);
}

std::uint32_t moveToward(std::uint32_t c, int tr, int tg, int tb, float k) {
    const Rgb p = split(c);
    // Linear step per channel: k 0 keeps the value and k 1 reaches the target. For example 100
    // toward 255 with k 0.18 gives 127.9, which rounds to 128. Alpha is kept.
    auto move = [k](int v, int t) { return toByte(float(v) + float(t - v) * k); };
    return join(move(p.r, tr), move(p.g, tg), move(p.b, tb), p.a);
}

std::uint32_t moveToward(std::uint32_t c, std::uint32_t target, float k) {
    const Rgb t = split(target);
    return moveToward(c, t.r, t.g, t.b, k);
}

// h is a sextant in 0..6 and s and l are in 0..1: k is the chroma, x the second component and m
// the offset added to every channel. For example h 0, s 1, l 0.5 gives opaque pure red.
std::uint32_t fromHsl(double h, double s, double l) {
    const double k = (1 - std::fabs(2 * l - 1)) * s;
    const double x = k * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = l - k / 2;
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0:
        r = k, g = x;
        break;
    case 1:
        r = x, g = k;
        break;
    case 2:
        g = k, b = x;
        break;
    case 3:
        g = x, b = k;
        break;
    case 4:
        r = x, b = k;
        break;
    // Sextant 5, and any h of 6 or more.
    default:
        r = k, b = x;
        break;
    }
    auto byte = [m](double v) { return int(std::lround(std::clamp(v + m, 0.0, 1.0) * 255.0)); };
    return join(byte(r), byte(g), byte(b), 0xff);
}

} // namespace

const std::array<Palette, 6>& palettes() {
    // A function-local static is initialised once even under concurrent first calls, which is why
    // this alone may be used off the painting thread.
    static const std::array<Palette, 6> all = buildPalettes();
    return all;
}

const Palette* findPalette(const std::string& key) {
    for (const Palette& p : palettes())
        if (p.key == key)
            return &p;
    return nullptr;
}

void Theme::setPalette(const Palette& palette) {
    const auto& c = palette.colours;
    ground = c[0];
    shade1 = c[1];
    panel = c[2];
    shade3 = c[3];
    line = c[4];
    shade5 = c[5];
    text = c[6];
    textDim = c[7];
    textFaint = c[8];
    accent = c[9];
    // The seven function colours are c[9..15], so functions[0] equals accent.
    for (std::size_t i = 0; i < functions.size(); ++i)
        functions[i] = c[9 + i];
    // Text colour with alpha forced to 0xe6.
    focusRing = (c[6] & 0x00ffffffu) | 0xe6000000u;
    radius = 5.0f;
    light = palette.light;
    paletteKey = palette.key;
}

Theme makeTheme(const std::string& key) {
    Theme theme;
    const Palette* p = findPalette(key);
    // An unknown key silently gives kalt.
    theme.setPalette(p ? *p : palettes()[0]);
    theme.font = houseFont::regular();
    theme.boldFont = houseFont::bold();
    return theme;
}

void setChassisPainter(ChassisPainter fn) {
    gChassis = fn;
}
void setPlatePainter(PlatePainter fn) {
    gPlate = fn;
}
void setRecessPainter(RecessPainter fn) {
    gRecess = fn;
}
ChassisPainter chassisPainter() {
    return gChassis;
}
PlatePainter platePainter() {
    return gPlate;
}
RecessPainter recessPainter() {
    return gRecess;
}

double contrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Symmetric in its arguments and ranges from 1 to 21; white on black gives (1.05)/(0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void setMeasuredGround(double darkest, double brightest) {
    gGroundDarkest = darkest;
    gGroundBrightest = brightest;
}

std::uint32_t greyOfLuminance(double y) {
    // The inverse sRGB transfer; for example y of about 0.214 encodes to 0.5 and gives grey 128,
    // and y 1 gives 255.
    const double encoded = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
    const double v = encoded * 255.0;
    const int g = v > 0 ? int(std::lround(std::min(v, 255.0))) : 0; // NaN gives black
    return join(g, g, g, 0xff);
}

std::uint32_t accentInk(std::uint32_t ink, const Theme& theme) {
    // Up to 40 steps, each 8% of the way toward theme.text, until contrast reaches 5 on both
    // ground and shade3. After 40 steps the ink is kept even if it falls short.
    for (int i = 0; i < 40; ++i) {
        if (contrastRatio(ink, theme.ground) >= 5.0 && contrastRatio(ink, theme.shade3) >= 5.0)
            break;
        ink = moveToward(ink, theme.text, 0.08f);
    }
    if (groundMeasured()) {
        // Whether the ink is bright is decided once, so every step below pushes it the same way:
        // toward white for a bright ink, toward black otherwise.
        const bool bright = countsAsBright(ink);
        const std::uint32_t reference = nearestMeasuredGround(ink);
        const int goal = bright ? 255 : 0;
        // At most 60 steps of 5%, stopping once contrast against the measured grey reaches 5.6.
        for (int i = 0; i < 60 && contrastRatio(ink, reference) < 5.6; ++i)
            ink = moveToward(ink, goal, goal, goal, 0.05f);
    }
    return ink;
}

std::uint32_t accentKeepingHue(std::uint32_t ink, const Theme& theme, double minimumContrast) {
    const Rgb p = split(ink);
    const double r = p.r / 255.0, g = p.g / 255.0, b = p.b / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2, d = mx - mn;
    double h = 0, s = 0;
    // Near-grey inks keep hue and saturation 0, so they stay grey at every lightness.
    if (d > 0.000001) {
        s = d / (1 - std::fabs(2 * l - 1));
        if (mx == r)
            h = std::fmod((g - b) / d, 6.0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        if (h < 0)
            h += 6;
    }
    // Lightness is raised toward 1 when text is brighter than ground, else lowered toward 0. Step
    // i 0 tests the ink's own lightness; for example l 0.4 rising at i 12 gives 0.55.
    const bool rising = brightness(theme.text) > brightness(theme.ground);
    for (int i = 0; i <= 48; ++i) {
        const double li = rising ? l + (1 - l) * i / 48.0 : l * (1 - i / 48.0);
        const std::uint32_t c = fromHsl(h, s, li);
        if (contrastRatio(c, theme.ground) < minimumContrast ||
            contrastRatio(c, theme.panel) < minimumContrast ||
            contrastRatio(c, theme.shade3) < minimumContrast)
            continue;
        if (groundMeasured() && contrastRatio(c, nearestMeasuredGround(c)) < minimumContrast)
            continue;
        // The first lightness passing every test wins; fromHsl makes the result opaque.
        return c;
    }
    // When none of the 49 lightnesses passes, the original ink goes through accentInk instead.
    return accentInk(ink, theme);
}

std::uint32_t shadowInk(const Theme& theme, float opacity) {
    // Light themes darken their panel colour and dark themes their ground, each scaled to 30%.
    // Opacity is clamped to 0..1 for alpha, so 0.5 gives 128.
    const Rgb base = split(theme.light ? theme.panel : theme.ground);
    const float o = opacity > 0 ? std::min(opacity, 1.0f) : 0.0f; // NaN gives none
    auto dark = [](int v) { return int(std::lround(v * 0.3)); };
    return join(dark(base.r), dark(base.g), dark(base.b), int(std::lround(o * 255.0f)));
}

std::uint32_t displayInk(std::uint32_t ink, const Theme& theme) {
    if (theme.light)
        return ink;
    // Dark themes lift every ink 18% toward white; light themes leave it unchanged.
    return moveToward(ink, 255, 255, 255, 0.18f);
}

std::uint32_t dimmedInk(std::uint32_t ink, const Theme& theme) {
    const bool measured = groundMeasured();
    const std::uint32_t reference = measured ? nearestMeasuredGround(ink) : 0;
    // The largest step toward the ground is tried first, so the result is the dimmest one that
    // still keeps 4.8 contrast on every tested ground. When no step passes, the ink is returned
    // unchanged.
    for (float k : {0.14f, 0.08f, 0.04f}) {
        const std::uint32_t c = moveToward(ink, theme.ground, k);
        if (contrastRatio(c, theme.ground) >= 4.8 && contrastRatio(c, theme.shade3) >= 4.8 &&
            (!measured || contrastRatio(c, reference) >= 4.8))
            return c; // alpha is the ink's: moveToward keeps it
    }
    return ink;
}

std::uint32_t offInk(std::uint32_t ink) {
    const Rgb p = split(ink);
    // Alpha is scaled to 55%, so opaque 255 becomes 140.
    const int a = int(std::lround(p.a / 255.0f * 0.55f * 255.0f));
    const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    auto grey = [y](float c) {
        // Each channel moves 65% toward a luma computed on the encoded values, not on linear
        // light.
        return int(std::lround(std::clamp(c + (y - c) * 0.65f, 0.0f, 1.0f) * 255.0f));
    };
    return join(grey(r), grey(g), grey(b), a);
}

std::uint32_t functionColour(Function function, const Theme& theme) {
    // The unsigned cast turns negative values into huge ones, so anything outside 0..6 falls back
    // to accent.
    if (unsigned(function) < theme.functions.size())
        return theme.functions[std::size_t(function)];
    return theme.accent;
}

void drawMark(kel::Canvas& canvas, int mark, float x, float y, float size, std::uint32_t colour) {
    if (mark < Dot || mark > TriangleDown)
        return;
    raster::Context& ctx = canvas.current();
    const double s = size;
    const double cx = double(x) + canvas.originX, cy = double(y) + canvas.originY;
    // Line weight grows with size but never drops below 1.5: size 16 gives 1.5 and strokes of 2.4,
    // size 32 gives 3 and strokes of 4.8.
    const float w = std::max(1.5f, size * 0.09375f);
    // The colour is used for this mark only; the context's styles stay as they were.
    const raster::Style oldFill = ctx.fillStyle(), oldStroke = ctx.strokeStyle();
    // Points are relative to the centre; fillPath places them at (cx, cy) through its origin.
    // Rectangles, circles and lines are given absolute coordinates instead.
    auto polygon = [&](std::initializer_list<std::pair<double, double>> pts) {
        raster::Path path;
        bool first = true;
        for (const auto& [px, py] : pts) {
            if (first)
                path.moveTo(px, py);
            else
                path.lineTo(px, py);
            first = false;
        }
        path.close();
        ctx.setFillStyle(colour);
        ctx.fillPath(cx, cy, path);
    };
    auto strokes = [&](double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1,
                       double by1) {
        ctx.setStrokeWidth(1.6 * w);
        ctx.setStrokeCaps(raster::StrokeCap::Butt);
        ctx.setStrokeStyle(colour);
        ctx.strokeLine(cx + ax0, cy + ay0, cx + ax1, cy + ay1);
        ctx.strokeLine(cx + bx0, cy + by0, cx + bx1, cy + by1);
    };
    switch (mark) {
    case Dot:
        ctx.setFillStyle(colour);
        ctx.fillCircle(cx, cy, 0.4 * s);
        break;
    case TriangleUp:
        polygon({{0, -0.425 * s}, {0.45 * s, 0.35 * s}, {-0.45 * s, 0.35 * s}});
        break;
    case Square:
        ctx.setFillStyle(colour);
        ctx.fillRect(cx - 0.35 * s, cy - 0.35 * s, 0.7 * s, 0.7 * s);
        break;
    case Diamond:
        polygon({{0, -0.5 * s}, {0.425 * s, 0}, {0, 0.5 * s}, {-0.425 * s, 0}});
        break;
    case Plus:
        strokes(-0.4 * s, 0, 0.4 * s, 0, 0, -0.4 * s, 0, 0.4 * s);
        break;
    case Cross:
        strokes(-0.35 * s, -0.35 * s, 0.35 * s, 0.35 * s, -0.35 * s, 0.35 * s, 0.35 * s, -0.35 * s);
        break;
    case TriangleDown:
        polygon({{0, 0.425 * s}, {0.45 * s, -0.35 * s}, {-0.45 * s, -0.35 * s}});
        break;
    }
    // Only the two styles are put back; stroke width and caps keep the values strokes set.
    ctx.setFillStyle(oldFill);
    ctx.setStrokeStyle(oldStroke);
}

std::string ellipsizeMiddle(const std::string& text, float maxWidth,
                            const std::function<float(const std::string&)>& measure) {
    if (text.empty() || maxWidth >= measure(text))
        return text;
    // The ellipsis character in UTF-8.
    static const std::string kEllipsis = "\xE2\x80\xA6";
    // Where each code point starts; a stray continuation byte at the front still belongs to the first one.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!kel::detail::isContinuationByte(text[i]))
            starts.push_back(i);
    const std::size_t n = starts.size();
    starts.push_back(text.size());
    // Code points are dropped one at a time from the middle, and the head keeps the odd one. For
    // example "abcdef" first tries kept 5, giving head 3 and tail 2, which is "abc…ef". A single
    // code point that does not fit skips the loop.
    for (std::size_t kept = n - 1; kept >= 1; --kept) {
        const std::size_t head = (kept + 1) / 2, tail = kept / 2;
        std::string candidate = text.substr(0, starts[head]) + kEllipsis + text.substr(starts[n - tail]);
        if (measure(candidate) <= maxWidth)
            return candidate;
    }
    // Reached when even one kept code point plus the ellipsis is wider than maxWidth.
    return kEllipsis;
}

kel::Path cellPath(float x, float y, float w, float h, float radius) {
    kel::Path path;
    // The same radius on both axes, with all four corners rounded.
    path.addRoundedRect(x, y, w, h, radius, radius, true, true, true, true);
    return path;
}

} // namespace kel::surface
