/*
 * Opens one TrueType face with FreeType, from a file or from bytes in memory, and renders its
 * glyphs into 8-bit atlases, one per pixel size and hinting mode. initFrom opens the face once per
 * world, reads the raw loca and glyf tables and sets valid. atlasFor makes an atlas on first use.
 * getGlyph renders a code point at a quarter-pixel phase through rasterGlyph and packs the result
 * onto shelves of that atlas. Advances are cached per code point, and the hinting switch is read
 * from the environment once unless it is set first.
 */
#include "draw/Font.h"

#include "draw/HouseFontData.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kel {

namespace {

using World = Font::AtlasWorld;
using Atlas = Font::AtlasWorld::Atlas;

constexpr std::int32_t kSmallPx = 15;   // below this, tiny glyphs get vertical trials and a coverage gain
constexpr std::int32_t kSnapMaxPx = 14; // up to this, hinted glyphs are width-snapped
// Caps the coverage gain given to tiny glyphs: a glyph peaking at 50 is scaled by 2.6, not by
// 255/50 = 5.1.
constexpr float kMaxGain = 2.6f;
// Vertical offsets in pixels, tried in this order. A later offset must beat the best score by 2
// percent, so on near ties the earlier one wins and 0 is preferred.
constexpr double kTrialOffsets[] = {0, 0.25, -0.25, 0.5, -0.5};
constexpr long kMaxFileBytes = 64L << 20;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

std::uint32_t beU16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 8 | p[1];
}
std::uint32_t beU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::int32_t beI16(const std::uint8_t* p) {
    // Reads the 16 bits as two's complement: 0xFFFE gives -2.
    return std::int16_t(std::uint16_t(beU16(p)));
}

// xMin and xMax of glyph g from the raw tables; false (and zeros) when the tables do not hold it.
bool glyphXRange(const World& w, std::uint32_t g, std::int32_t& xMin, std::int32_t& xMax) {
    xMin = xMax = 0;
    // Long loca entries are 32-bit byte offsets; short entries are halved 16-bit offsets, hence
    // the doubling below.
    std::size_t entry = w.longLoca ? 4 : 2;
    // Needs entries g and g + 1: with five short entries (10 bytes), g up to 3 passes.
    if (std::size_t(g) + 2 > w.loca.size() / entry)
        return false;
    std::size_t start, end;
    if (w.longLoca) {
        start = beU32(&w.loca[g * 4]);
        end = beU32(&w.loca[(g + 1) * 4]);
    } else {
        start = std::size_t(beU16(&w.loca[g * 2])) * 2;
        end = std::size_t(beU16(&w.loca[(g + 1) * 2])) * 2;
    }
    // An empty glyph (start == end) has no header. The first 10 bytes of a glyph header hold
    // numberOfContours, xMin, yMin, xMax and yMax, so xMin is at offset 2 and xMax at offset 6.
    if (!(start < end) || start + 10 > w.glyf.size())
        return false;
    xMin = beI16(&w.glyf[start + 2]);
    xMax = beI16(&w.glyf[start + 6]);
    return true;
}

bool loadTable(FT_Face face, FT_ULong tag, std::vector<std::uint8_t>& out) {
    FT_ULong length = 0;
    // The first call passes a null buffer and only asks for the table's length.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return false;
    out.assign(length, 0);
    if (FT_Load_Sfnt_Table(face, tag, 0, out.data(), &length) != 0) {
        out.clear();
        return false;
    }
    return true;
}

// The ink extent of glyph g from a pen at dx as the outline has it, the same as width snapping measures it.
void setIdealInk(const World& world, const Atlas& atlas, std::uint32_t g, float dx, Glyph& entry) {
    std::int32_t xMin, xMax;
    if (!glyphXRange(world, g, xMin, xMax))
        return;
    double us = atlas.unitScale;
    entry.idealLeft = float(double(xMin) * us + double(dx));
    entry.idealWidth = float(double(xMax - xMin) * us);
    entry.snappedWidth = entry.idealWidth;
}

// Sums squared coverage, so concentrated ink beats the same ink spread thin: one pixel at 255
// scores 65025, two pixels at 128 score 32768.
double coverageScore(const std::vector<std::uint8_t>& buf) {
    double score = 0;
    for (std::uint8_t v : buf)
        score += double(v) * double(v);
    return score;
}

} // namespace

// ---- World -----------------------------------------------------------------------------------------------

Font::AtlasWorld::~AtlasWorld() {
    // The face is released before the library that created it.
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
}

void Font::AtlasWorld::loadGlyfTables() {
    // A face without these tables leaves the vectors empty; glyphXRange then finds no range and
    // rasterGlyph skips its bearing correction and snapping.
    loadTable(face, TTAG_loca, loca);
    loadTable(face, TTAG_glyf, glyf);
    auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (head != nullptr)
        longLoca = head->Index_To_Loc_Format != 0;
}

Font::AtlasWorld::Atlas& Font::AtlasWorld::atlasFor(std::int32_t px, bool hinted) {
    // The key puts the hinted flag in bit 20: px 12 hinted gives 12 | 1 << 20.
    px = std::clamp(px, 1, kMaxPx);
    std::int32_t key = atlasKey(px, hinted);
    auto found = atlases.find(key);
    if (found != atlases.end())
        return found->second;
    // References into an unordered_map stay valid across later inserts, so callers may keep the
    // returned atlas.
    Atlas& a = atlases[key];
    a.hinted = hinted;
    // A failed allocation leaves the image empty: every glyph then draws as nothing.
    if (a.image.create(kAtlasSize, kAtlasSize, raster::Format::A8)) {
        auto pixels = a.image.pixels();
        for (int y = 0; y < pixels.height; ++y)
            std::memset(pixels.data + y * pixels.stride, 0, std::size_t(pixels.width));
    }
    a.px = px;
    // Pixels per font unit, so that ascender to descender spans px: ascender 1900, descender -500
    // and px 12 give 12 / 2400 = 0.005.
    a.unitScale = float(px) / float(ascender - descender);
    a.ascentPx = a.unitScale * float(ascender);
    a.descentPx = a.unitScale * float(descender);
    return a;
}

// ---- Font ------------------------------------------------------------------------------------------------

Font::Font(const std::string& path) : world(std::make_unique<AtlasWorld>()) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return;
    // ftell gives -1 on failure, which the size > 0 test below rejects.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    // Directories report absurd sizes, and no font is this large: both are refused before any allocation.
    if (size > 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0) {
        std::vector<std::uint8_t> buffer(std::size_t(size), 0);
        if (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size())
            initFrom(buffer.data(), buffer.size(), true);
    }
    std::fclose(f);
}

Font::Font(const std::uint8_t* bytesIn, std::size_t length) : world(std::make_unique<AtlasWorld>()) {
    initFrom(bytesIn, length, false);
}

Font::~Font() {
    world.reset();
}

void Font::initFrom(const std::uint8_t* in, std::size_t length, bool copy) {
    if (in == nullptr || length == 0)
        return;
    // With copy, the face reads from the Font's own buffer; without it, the caller's bytes must
    // outlive the Font.
    if (copy) {
        bytes.assign(in, in + length);
        in = bytes.data();
    }
    data = in;
    world->dataBytes = in;
    world->dataSize = length;
    // The library and face are created only on the first call for this world; a later call records
    // the new bytes and rereads metrics from the face already open.
    if (!world->opened) {
        world->opened = true;
        if (FT_Init_FreeType(&world->library) == 0) {
            if (FT_New_Memory_Face(world->library, in, FT_Long(length), 0, &world->face) != 0)
                world->face = nullptr;
        } else {
            world->library = nullptr;
        }
    }
    FT_Face face = world->face;
    if (face == nullptr) {
        valid = false;
        return;
    }
    // Only SFNT faces are accepted, since glyph extents are read from the raw loca and glyf
    // tables.
    valid = (face->face_flags & FT_FACE_FLAG_SFNT) != 0;
    if (!valid)
        return;
    world->ascender = face->ascender;
    world->descender = face->descender;
    world->loadGlyfTables();
    // Equal ascender and descender would divide by zero when atlasFor computes unitScale.
    valid = world->ascender != world->descender;
}

// ---- Glyphs ----------------------------------------------------------------------------------------------

bool rasterGlyph(World& world, const Atlas& atlas, std::uint32_t g, float dx, float dy, bool hinted,
                 std::vector<std::uint8_t>& out, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                 std::int32_t& rows, Glyph* snapInfo) {
    out.clear();
    left = top = width = rows = 0;
    FT_Face face = world.face;
    if (face == nullptr)
        return false;
    // The face holds one size at a time; it changes only when an atlas of another size renders.
    if (world.currentPx != atlas.px) {
        // A size in 26.6 points at 72 dpi is the same number of pixels: units_per_EM 2048 × 0.005
        // × 64 = 655.36 gives 655, an em of about 10.24 pixels.
        FT_F26Dot6 size = std::lround(double(face->units_per_EM) * double(atlas.unitScale) * 64.0);
        // A size FreeType refuses must not leave the previous size in force for this atlas.
        if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) {
            world.currentPx = -1;
            return false;
        }
        world.currentPx = atlas.px;
    }
    float penX = dx;
    std::int32_t xMin = 0, xMax = 0;
    // An unscaled, unhinted load gives horiBearingX in font units. Shifting the pen by xMin minus
    // the bearing puts the outline's left edge where the raw xMin says.
    if (!world.glyf.empty() &&
        FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        glyphXRange(world, g, xMin, xMax);
        std::int32_t bearing = std::int32_t(face->glyph->metrics.horiBearingX);
        penX = float(xMin - bearing) * atlas.unitScale + dx;
    }
    FT_Int32 flags =
        hinted ? FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP : FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, g, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline* outline = &face->glyph->outline;

    // Width snapping at small hinted sizes: G is the ideal ink width in pixels and H the
    // horizontal factor that makes it whole. For example, G = 5.6 gives H = 6 / 5.6 ≈ 1.071. Inks
    // under 2 pixels and factors outside 0.88 to 1.15 stay unscaled.
    if (hinted && snapInfo != nullptr && atlas.px <= kSnapMaxPx && !world.glyf.empty()) {
        glyphXRange(world, g, xMin, xMax);
        double us = atlas.unitScale;
        double B = double(xMin) * us + double(dx);
        double G = double(xMax - xMin) * us;
        double H = 1.0;
        if (G >= 2) {
            H = roundHalfAway(G) / G;
            if (H < 0.88 || H > 1.15)
                H = 1.0;
        }
        // The box is read before scaling, so cbox.xMin × H is the scaled left edge; penX then
        // lands that edge on B rounded.
        FT_BBox cbox;
        FT_Outline_Get_CBox(outline, &cbox);
        if (H != 1.0) {
            // FreeType matrices are 16.16 fixed point, so 0x10000 is 1.
            FT_Matrix m{FT_Fixed(std::lround(H * 65536.0)), 0, 0, 0x10000};
            FT_Outline_Transform(outline, &m);
        }
        penX = float(double(cbox.xMin) * (-1.0 / 64.0) * H + roundHalfAway(B));
        snapInfo->snapped = true;
        snapInfo->snapLeft = std::int32_t(std::lround(B));
        snapInfo->idealLeft = float(B);
        snapInfo->idealWidth = float(G);
        snapInfo->snappedWidth = float(G * H);
    }

    // The shift is in 26.6 units. dy is negated because FreeType's y axis points up while dy moves
    // the glyph down.
    long tx = std::lroundf(penX * 64.0f), ty = std::lroundf(dy * -64.0f);
    if (tx != 0 || ty != 0)
        FT_Outline_Translate(outline, tx, ty);
    // An outline larger than an atlas could never be packed; rendering it would only cost memory.
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    constexpr FT_Pos kLimit = FT_Pos(World::kAtlasSize) * 64;
    if (box.xMax - box.xMin > kLimit || box.yMax - box.yMin > kLimit)
        return false;
    if (FT_Render_Glyph(face->glyph, hinted ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    left = face->glyph->bitmap_left;
    // top is negated so that it counts downward from the baseline, as screen y does.
    top = -face->glyph->bitmap_top;
    width = std::int32_t(bm.width);
    rows = std::int32_t(bm.rows);
    std::size_t w = std::size_t(std::max(0, width)), h = std::size_t(std::max(0, rows));
    out.assign(w * h, 0);
    // A negative pitch stores the rows bottom-up from the buffer start.
    const std::uint8_t* top0 = bm.buffer;
    if (bm.pitch < 0 && h > 0)
        top0 -= std::ptrdiff_t(bm.pitch) * std::ptrdiff_t(h - 1);
    for (std::size_t r = 0; r < h; ++r)
        std::memcpy(out.data() + r * w, top0 + std::ptrdiff_t(r) * bm.pitch, w);
    return true;
}

Glyph& getGlyph(World& world, Atlas& atlas, std::int32_t c, std::int32_t phase) {
    // Phases outside 0 to kUnsnappedPhase bypass the quick table and use only the map.
    const bool quickPhase = phase >= 0 && phase <= World::kUnsnappedPhase;
    if (Glyph** quick = atlas.quick.find(c); quickPhase && quick != nullptr && quick[phase] != nullptr)
        return *quick[phase];
    // Unsnapped phase-0 glyphs are kept apart from the quarter-pixel phases, below zero.
    const bool unsnapped = phase == World::kUnsnappedPhase;
    // For 'A' (65), phase 2 gives key 262, and the unsnapped phase gives -66.
    std::int64_t key = unsnapped ? -1 - std::int64_t(c) : std::int64_t(c) * 4 + phase;
    auto found = atlas.glyphs.find(key);
    if (found != atlas.glyphs.end())
        return found->second;
    Glyph& entry = atlas.glyphs[key];
    // Map entries never move, so the table may point at them for the atlas's life.
    if (Glyph** quick = atlas.quick.make(c); quickPhase && quick != nullptr)
        quick[phase] = &entry;
    // Without a face, or for an unmapped code point, glyph index 0 is rendered.
    std::uint32_t g = world.face ? FT_Get_Char_Index(world.face, FT_ULong(std::uint32_t(c))) : 0;
    float dx = unsnapped ? 0.0f : float(phase) * 0.25f;

    std::vector<std::uint8_t> buf;
    std::int32_t left = 0, top = 0, width = 0, rows = 0;
    // This plain render only sizes the glyph for the smallness test; buf is filled again by the
    // hinted pass or by the final plain render.
    rasterGlyph(world, atlas, g, dx, 0, false, buf, left, top, width, rows, nullptr);
    // A tiny ink box is 1 to 3 pixels on each side but not a full 3 × 3, at sizes below 15 px.
    bool small =
        atlas.px < kSmallPx && width >= 1 && width <= 3 && rows >= 1 && rows <= 3 && width * rows < 9;

    bool hintedDone = false;
    // Only the phase-0 entry receives snap information, so other phases are never marked snapped.
    if (atlas.hinted && !small)
        hintedDone = rasterGlyph(world, atlas, g, dx, 0, true, buf, left, top, width, rows,
                                 phase == 0 ? &entry : nullptr);
    float bestDy = 0;
    if (small) {
        std::vector<std::uint8_t> scratch;
        std::int32_t l, t, w, r;
        double best = -1;
        for (double off : kTrialOffsets) {
            rasterGlyph(world, atlas, g, dx, float(off), false, scratch, l, t, w, r, nullptr);
            double score = coverageScore(scratch);
            if (score > best * 1.02) {
                best = score;
                bestDy = float(off);
            }
        }
    }
    if (!hintedDone)
        rasterGlyph(world, atlas, g, dx, small ? bestDy : 0.0f, false, buf, left, top, width, rows, nullptr);

    entry.left = float(left);
    entry.top = float(top);
    // A snapped entry already has its ideal ink from rasterGlyph; any other entry takes it from
    // the raw tables.
    if (!entry.snapped)
        setIdealInk(world, atlas, g, dx, entry);
    // A blank glyph is marked ready with zero area, so later look-ups skip drawing it and never
    // render it again.
    if (width <= 0 || rows <= 0) {
        entry.ready = true;
        return entry;
    }
    if (small && !buf.empty()) {
        std::uint8_t m = *std::max_element(buf.begin(), buf.end());
        // Blank (0) and full (255) peaks are left as they are. A peak of 100 gives a gain of 2.55.
        if (m >= 1 && m <= 254) {
            float gain = std::min(255.0f / float(m), kMaxGain);
            for (std::uint8_t& v : buf)
                v = std::uint8_t(std::min(float(v) * gain + 0.5f, 255.0f));
        }
    }
    constexpr int kSize = World::kAtlasSize;
    // Glyphs that cannot be packed stay ready with zero area, so they are not rendered again.
    if (width > kSize || rows > kSize || atlas.image.empty()) {
        entry.ready = true;
        return entry;
    }
    // Shelf packing: glyphs go left to right with a one-pixel gap. When the next glyph would pass
    // column 1022, a new shelf starts one pixel below the current shelf's tallest glyph.
    if (atlas.cursorX + width > kSize - 1) {
        atlas.cursorX = 0;
        atlas.shelfY = atlas.shelfY + atlas.shelfHeight + 1;
        atlas.shelfHeight = 0;
    }
    // A full atlas is never cleared; later glyphs get zero area.
    if (atlas.shelfY + rows >= kSize) {
        entry.ready = true;
        return entry;
    }
    entry.x = atlas.cursorX;
    entry.y = atlas.shelfY;
    entry.w = width;
    entry.h = rows;
    atlas.cursorX += width + 1;
    atlas.shelfHeight = std::max(atlas.shelfHeight, rows);
    {
        auto pixels = atlas.image.pixels();
        for (std::int32_t r = 0; r < rows; ++r)
            std::memcpy(pixels.data + std::ptrdiff_t(entry.y + r) * pixels.stride + entry.x,
                        buf.data() + std::size_t(r) * std::size_t(width), std::size_t(width));
    }
    entry.ready = true;
    return entry;
}

// ---- Layout queries --------------------------------------------------------------------------------------

namespace detail {

std::int32_t glyphAdvance(const World& world, std::int32_t c) {
    // A stored 0 from a failed FreeType query is cached too, so a failure is not asked again.
    if (std::int32_t* known = world.advances.find(c); known != nullptr && *known != World::kNoAdvance)
        return *known;
    std::int32_t advance = 0;
    FT_Fixed adv = 0;
    if (world.face != nullptr &&
        FT_Get_Advance(world.face, FT_Get_Char_Index(world.face, FT_ULong(std::uint32_t(c))),
                       FT_LOAD_NO_SCALE, &adv) == 0)
        advance = std::int32_t(adv);
    if (std::int32_t* slot = world.advances.make(c); slot != nullptr)
        *slot = advance;
    return advance;
}

bool hasKerning(const World& world) {
    return world.face != nullptr && FT_HAS_KERNING(world.face);
}

// The kerning is unscaled, in font units; Advancer multiplies it by the atlas's unit scale.
bool kerning(const World& world, std::int32_t previous, std::int32_t c, std::int32_t& x) {
    FT_Vector k{0, 0};
    FT_UInt a = FT_Get_Char_Index(world.face, FT_ULong(std::uint32_t(previous)));
    FT_UInt b = FT_Get_Char_Index(world.face, FT_ULong(std::uint32_t(c)));
    if (FT_Get_Kerning(world.face, a, b, FT_KERNING_UNSCALED, &k) != 0)
        return false;
    x = std::int32_t(k.x);
    return true;
}

bool hintingFlag() {
    // Unset means on; "0" or any text atoi reads as 0 turns hinting off.
    const char* v = std::getenv("KEL_FONT_HINT");
    return v == nullptr || std::atoi(v) != 0;
}

} // namespace detail

// ---- Hinting switch and house fonts
// ------------------------------------------------------------------------

namespace {
bool& hintingStorage() {
    // The environment is read on the first call of either function, and setFontHinting overwrites
    // that value.
    static bool flag = detail::hintingFlag();
    return flag;
}
} // namespace

void setFontHinting(bool on) {
    hintingStorage() = on;
}
bool fontHinting() {
    return hintingStorage();
}

namespace houseFont {

Font* regular() {
    // Built on first call from the embedded bytes without copying them, and destroyed at exit.
    static Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    return &font;
}

Font* bold() {
    static Font font(kvGuiHouseFontBoldData, kvGuiHouseFontBoldData_length);
    return &font;
}

} // namespace houseFont

} // namespace kel
