// Text layout of kel::Font: measuring, drawing through the glyph atlas and the text probe.

#include "base/Text.h"
#include "draw/Canvas.h"
#include "draw/Font.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

namespace kel {

namespace {

using World = Font::AtlasWorld;
using Atlas = Font::AtlasWorld::Atlas;

constexpr std::int32_t kSpacedMaxPx = 14; // up to this, punctuation and spaces get extra room
constexpr std::int32_t kHintedBelowPx = 16;
constexpr std::int32_t kSmallHintedPx = 15;
// Pen positions beyond this many device pixels cannot be drawn (and would not fit an int).
constexpr float kMaxPosition = 1e8f;
// Snapped edges are whole pixels up to the rounding of the width factor.
constexpr float kEdgeTolerance = 1.0f / 64;

// std::round, std::floor and std::trunc for layout, without a library call on every glyph. Exact for every
// float: from 2^23 on a float is a whole number already, and NaN and infinities pass unchanged.
constexpr float kWholeFrom = 8388608.0f;

float roundAway(float v) {
    if (!(std::fabs(v) < kWholeFrom))
        return v;
    float t = float(std::int32_t(v));
    float f = v - t;
    // Without branches: positions fall anywhere, so a branch would be mispredicted half the time.
    return t + float(f >= 0.5f) - float(f <= -0.5f);
}

float floorOf(float v) {
    if (!(std::fabs(v) < kWholeFrom))
        return v;
    float t = float(std::int32_t(v));
    return t - float(t > v);
}

float truncOf(float v) {
    return std::fabs(v) < kWholeFrom ? float(std::int32_t(v)) : v;
}

// getGlyph, with the look-up of a glyph already made done here.
Glyph& glyphAt(World& world, Atlas& atlas, std::int32_t c, std::int32_t phase) {
    Glyph** made = atlas.quick.find(c);
    return made != nullptr && made[phase] != nullptr ? *made[phase] : getGlyph(world, atlas, c, phase);
}

bool isPunctuation(std::int32_t c) {
    return c == ',' || c == '.' || c == ':' || c == ';';
}

// Device pixel size of a font size: NaN gives 0, and the magnitude stays below the atlas key's hinted bit.
std::int32_t pixelSize(float size, float scale) {
    float v = size * scale;
    if (std::isnan(v))
        return 0;
    float limit = float(World::kMaxPx);
    if (v >= limit)
        return World::kMaxPx;
    if (v <= -limit)
        return -World::kMaxPx;
    return std::int32_t(std::lroundf(v));
}

// Advance rules shared by measuring and drawing, so both accumulate exactly the same floats.
struct Advancer {
    const World& world;
    float us;
    std::int32_t px;
    bool kerns;

    // Adds any kerning to pen and yields the glyph's advance and extra gap.
    void step(std::int32_t previous, std::int32_t c, float& pen, float& adv, float& gap) const {
        std::int32_t k = 0;
        if (previous != 0 && kerns && detail::kerning(world, previous, c, k))
            pen += float(k) * us;
        const std::int32_t* known = world.advances.find(c);
        std::int32_t units =
            known != nullptr && *known != World::kNoAdvance ? *known : detail::glyphAdvance(world, c);
        adv = float(units) * us;
        gap = 0;
        if (px <= kSpacedMaxPx) {
            if (isPunctuation(c))
                gap = std::max(0.0f, 2.4f - adv);
            else if (c == '-')
                gap = std::max(0.0f, 3.6f - adv);
            else if (c == ' ')
                gap = 0.8f;
        }
    }
};

// Where a letter's ink may start when nothing before it limits that.
constexpr float kAnywhere = -std::numeric_limits<float>::infinity();

// The letters of one line on a small hinted atlas, each kept clear of the ink before it wherever the two are
// clear of each other ideally: where the last one's ink ends, ideally and as drawn.
struct InkChain {
    float idealRight = 0, drawnRight = 0;

    // The earliest place for the ink of a letter that ideally starts at inkL.
    float room(float inkL) const { return inkL >= idealRight ? drawnRight : kAnywhere; }

    // The whole pixel where a snapped letter's ink starts, given where it starts when its snapped ink is
    // centred on the ideal ink (centred) and its room. The pixel nearest the centred place, and on a tie a
    // clear pixel (three after a space) where there is one; never before the room.
    float snappedLeft(float centred, float room, bool afterSpace) const {
        float left = roundAway(centred);
        if (std::fabs(left - centred) == 0.5f) {
            float lower = centred - 0.5f;
            left = lower - drawnRight >= (afterSpace ? 3.0f : 1.0f) ? lower : lower + 1;
        }
        return std::max(left, -floorOf(kEdgeTolerance - room)); // the ceiling, exactly
    }
};

// Decodes the code point starting at byte i (lenient UTF-8, see codepointsFrom) and moves i past it.
std::int32_t nextCodepoint(const std::string& utf8, std::size_t& i) {
    const detail::Decoded d = detail::decode(utf8, i, detail::Reading::LenientStraysAsFour);
    i += d.length;
    return std::int32_t(d.cp);
}

struct Bounds {
    bool any = false;
    float l = 0, t = 0, r = 0, b = 0;
    void add(float x, float y, float w, float h) {
        if (!any) {
            any = true;
            l = x, t = y, r = x + w, b = y + h;
            return;
        }
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + w), b = std::max(b, y + h);
    }
};

void report(const Canvas& canvas, const std::string& text, std::uint32_t argb, float sz, Bounds bounds,
            float lx, float ly) {
    float s = canvas.scale;
    bool boxInForce = !canvas.clips.empty() && canvas.layers.empty();
    if (marqueeTextActive) {
        float l = bounds.l / s, t = bounds.t / s, r = bounds.r / s, b = bounds.b / s;
        if (boxInForce) {
            const auto& box = canvas.clips.back();
            l = std::max(l, box[0]), t = std::max(t, box[1]), r = std::min(r, box[2]),
            b = std::min(b, box[3]);
        }
        bounds.l = l * s, bounds.t = t * s, bounds.r = std::max(r * s, bounds.l),
        bounds.b = std::max(b * s, bounds.t);
    }
    if (boxInForce) {
        const auto& box = canvas.clips.back();
        float l = bounds.l / s, t = bounds.t / s, r = bounds.r / s, b = bounds.b / s;
        if (!(box[0] < r && l < box[2] && box[1] < b && t < box[3]))
            return;
    }
    float alpha = 1.0f;
    for (const auto& layer : canvas.layers)
        alpha *= layer.alpha;
    textProbe(TextProbe{text, argb, alpha, sz, logoTextActive, bounds.l, bounds.t, bounds.r - bounds.l,
                        bounds.b - bounds.t, lx * s, ly * s});
}

} // namespace

std::vector<std::int32_t> codepointsFrom(const std::string& utf8) {
    std::vector<std::int32_t> out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        out.push_back(nextCodepoint(utf8, i));
    return out;
}

float Font::width(const std::string& utf8, float size, float scale) const {
    if (!valid || !(scale > 0) || !std::isfinite(scale))
        return 0;
    float sz = size * typeScale;
    std::int32_t px = pixelSize(sz, scale);
    float us = float(std::max(1, px)) / float(world->ascender - world->descender);
    Advancer advancer{*world, us, px, detail::hasKerning(*world)};
    float pen = 0, widest = 0;
    std::int32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::int32_t c = nextCodepoint(utf8, i);
        if (c == '\n') {
            widest = std::max(pen, widest);
            pen = 0;
            previous = 0;
            continue;
        }
        float adv, gap;
        advancer.step(previous, c, pen, adv, gap);
        pen += adv + gap;
        previous = c;
    }
    return std::max(pen, widest) / scale;
}

namespace {

using Placed = World::Placed;
using TextLayout = World::TextLayout;

// Lays out the text with its pen starting at penX0 and its first baseline at baseY (device pixels): its glyph
// fills go to `fills` in drawing order. Returns the widest line's advance in device pixels.
float layOut(World& w, Atlas& atlas, std::int32_t px, const std::string& utf8, float penX0, float baseY,
             std::vector<Placed>& fills) {
    const float lineH = atlas.ascentPx - atlas.descentPx;
    const bool smallHinted = atlas.px < kSmallHintedPx && atlas.hinted;
    const bool placeable = std::isfinite(penX0) && std::isfinite(baseY);

    Advancer advancer{w, atlas.unitScale, px, detail::hasKerning(w)};
    float pen = 0, widest = 0;
    std::int32_t line = 0, lastLine = 0, previous = 0;
    bool chain = false, spaceRun = false;
    InkChain chained;

    // The whole pixel and quarter-pixel phase of a glyph whose pen (with half its extra gap) is at gx. A
    // glyph moved clear of the ink before it takes the phase at or below its place, so that moves never add
    // up along a line; a punctuation mark, on whole pixels, then reaches at most a quarter pixel into that
    // ink.
    auto place = [&](std::int32_t c, float gx, bool moved, float& ix, std::int32_t& phase) {
        ix = floorOf(gx);
        float quarters = (gx - ix) * 4;
        phase = std::isfinite(gx) ? std::int32_t(moved ? floorOf(quarters) : roundAway(quarters)) : 0;
        if (atlas.px <= kSpacedMaxPx && (isPunctuation(c) || c == '-')) {
            ix = roundAway(gx);
            ix += float(moved && ix < gx - 0.25f);
            phase = 0;
        }
        if (phase == 4) {
            phase = 0;
            ix += 1;
        }
    };

    auto drawGlyph = [&](const Glyph& g, float gx) {
        float gy = float(line) * lineH + baseY + g.top;
        if (!placeable || !(std::fabs(gx) < kMaxPosition) || !(std::fabs(gy) < kMaxPosition))
            return;
        fills.push_back({std::int32_t(gx), std::int32_t(roundAway(gy)), {g.x, g.y, g.w, g.h}});
    };

    // A letter whose ink the raw tables measure, on a small hinted atlas: snapped where that keeps it within
    // half a pixel of its ideal place, else unsnapped on the quarter-pixel grid, moved only as far as the ink
    // before it needs. The line's ink therefore ends near where its width says, however its letters round.
    auto placeInChain = [&](std::int32_t c, Glyph& g0, float gx, bool chainOk) {
        const float inkL = gx + g0.idealLeft;
        const float idealRight = inkL + g0.idealWidth;
        const float room = chainOk ? chained.room(inkL) : kAnywhere;
        if (g0.snapped) {
            float centred = inkL + (g0.idealWidth - g0.snappedWidth) * 0.5f;
            float left = chainOk ? chained.snappedLeft(centred, room, spaceRun) : roundAway(centred);
            if (left - centred <= 0.5f) {
                drawGlyph(g0, truncOf(g0.left) + left - float(g0.snapLeft));
                chained = {idealRight, left + g0.snappedWidth};
                return;
            }
        }
        const float moveBy = std::max(0.0f, room - inkL);
        float ix;
        std::int32_t phase;
        place(c, gx + moveBy, moveBy > 0, ix, phase);
        Glyph& g = phase != 0   ? glyphAt(w, atlas, c, phase)
                   : g0.snapped ? glyphAt(w, atlas, c, World::kUnsnappedPhase)
                                : g0;
        if (g.w > 0 && g.h > 0)
            drawGlyph(g, truncOf(g.left) + ix);
        chained = {idealRight, idealRight + (ix + float(phase) * 0.25f - gx)};
    };

    for (std::size_t i = 0; i < utf8.size();) {
        const std::int32_t c = nextCodepoint(utf8, i);
        if (c == '\n') {
            widest = std::max(pen, widest);
            pen = 0;
            previous = 0;
            ++line;
            continue;
        }
        float adv, gap;
        advancer.step(previous, c, pen, adv, gap);
        float gx = gap * 0.5f + pen + penX0;
        bool chainOk = chain && line == lastLine;

        Glyph* g0 = smallHinted ? &glyphAt(w, atlas, c, 0) : nullptr;
        bool inked = g0 != nullptr && g0->w > 0 && g0->h > 0;
        if (inked && g0->idealWidth > 0) {
            placeInChain(c, *g0, gx, chainOk);
            chain = true;
            spaceRun = false;
        } else {
            float ix;
            std::int32_t phase;
            place(c, gx, false, ix, phase);
            // Blanks keep a run of letters going; other ink ends it.
            chain = g0 != nullptr && !inked && chainOk;
            spaceRun = !inked && (c == ' ' || spaceRun);
            Glyph& g = glyphAt(w, atlas, c, phase);
            if (g.w > 0 && g.h > 0)
                drawGlyph(g, truncOf(g.left) + ix);
        }
        pen += adv + gap;
        lastLine = line;
        previous = c;
    }
    return std::max(pen, widest);
}

std::size_t layoutSlot(const Atlas& atlas, const std::string& text, float penX0, float baseY) {
    std::uint32_t x, y;
    std::memcpy(&x, &penX0, sizeof x);
    std::memcpy(&y, &baseY, sizeof y);
    std::uint64_t h = std::hash<std::string_view>{}(text) ^ std::hash<const void*>{}(&atlas);
    h ^= (std::uint64_t(x) << 32 | y) * 0x9E3779B97F4A7C15u;
    return std::size_t((h ^ h >> 31) % World::kLayouts);
}

// The same float, bit for bit (so a NaN pen start finds its own layout again).
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The layout of the text from that pen start in that atlas: the one kept from an earlier call when there
// is one, else made (and kept, unless the text is too long to be worth keeping, then made in `spare`).
const TextLayout& layoutFor(World& w, Atlas& atlas, std::int32_t px, const std::string& utf8, float penX0,
                            float baseY, TextLayout& spare) {
    TextLayout& kept = w.layouts[layoutSlot(atlas, utf8, penX0, baseY)];
    if (kept.atlas == &atlas && sameBits(kept.penX0, penX0) && sameBits(kept.baseY, baseY) &&
        kept.text == utf8)
        return kept;
    TextLayout& made = utf8.size() <= World::kLayoutMaxBytes ? kept : spare;
    // Marked unused while it is made: making it can fail half-way (out of memory).
    made.atlas = nullptr;
    made.fills.clear();
    made.advance = layOut(w, atlas, px, utf8, penX0, baseY, made.fills);
    made.text = utf8;
    made.penX0 = penX0;
    made.baseY = baseY;
    made.atlas = &atlas;
    return made;
}

} // namespace

float Font::drawText(Canvas& canvas, const std::string& utf8, float x, float y, float size,
                     std::uint32_t argb) {
    const float s = canvas.scale;
    if (!valid || !(s > 0) || !std::isfinite(s) || canvas.context == nullptr)
        return 0;
    float sz = size * typeScale;
    std::int32_t px = pixelSize(sz, s);
    bool hinted = px < kHintedBelowPx && fontHinting();
    World& w = *world;
    Atlas& atlas = w.atlasFor(std::max(1, px), hinted);

    raster::Context& ctx = canvas.current();
    // Without room on the state stack the text cannot be drawn without disturbing the caller's state.
    if (!ctx.save())
        return width(utf8, size, s);
    ctx.resetTransform();
    ctx.setFillStyle(raster::Style(argb));

    float lx = 0, ly = 0;
    if (!canvas.layers.empty()) {
        lx = canvas.layers.back().rect.x;
        ly = canvas.layers.back().rect.y;
    }
    const float penX0 = (x + canvas.originX - lx) * s;
    const float baseY = (y + canvas.originY - ly) * s;
    TextLayout spare;
    const TextLayout& layout = layoutFor(w, atlas, px, utf8, penX0, baseY, spare);
    {
        // The glyph fills end (and the target learns of them) before the context's state is restored.
        raster::MaskRun glyphs(ctx, atlas.image);
        for (const Placed& f : layout.fills)
            glyphs.fill(f.x, f.y, f.area);
    }
    ctx.restore();

    if (textProbe && !layout.fills.empty()) {
        Bounds bounds;
        for (const Placed& f : layout.fills)
            bounds.add(float(f.x), float(f.y), float(f.area.w), float(f.area.h));
        report(canvas, utf8, argb, sz, bounds, lx, ly);
    }
    return layout.advance / s;
}

float Font::drawTextCentered(Canvas& canvas, const std::string& utf8, float x, float y, float size,
                             std::uint32_t argb) {
    return drawText(canvas, utf8, x - width(utf8, size, canvas.scale) * 0.5f, y, size, argb);
}

float Font::drawTextRight(Canvas& canvas, const std::string& utf8, float x, float y, float size,
                          std::uint32_t argb) {
    return drawText(canvas, utf8, x - width(utf8, size, canvas.scale), y, size, argb);
}

} // namespace kel
