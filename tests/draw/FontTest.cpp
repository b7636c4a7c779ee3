/*
 * Checks the Font renderer from the outside. FreeType, through Oracle, supplies independent tables
 * and metrics for the two embedded house faces. Most layout tests compare Font against itself:
 * drawText must return exactly what width measures, drawing twice or through clipped pieces must
 * give identical pixels, and the textProbe hook must report consistent bounds. Glyph tests reach
 * into the AtlasWorld directly: atlasFor picks an atlas by pixel size and hinting, and getGlyph
 * caches one entry per code point and pen phase inside it, rasterising and packing on first use.
 * Hinting is a process-wide setting, so tests that turn it off turn it back on before they end.
 * ProbeLog and the marquee test likewise clear the globals they set.
 */
#include "draw/Font.h"
#include "draw/Canvas.h"
#include "draw/HouseFontData.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// FreeType is the independent oracle for the house fonts' tables and metrics.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace kel;
using kel::test::PixelFrame;
using World = Font::AtlasWorld;

namespace {

constexpr int kLineW = 400, kLineH = 120; // a frame that holds a line of text

// Every code point the interface may draw, and the pseudo-locale's letters.
std::vector<std::uint32_t> requiredCodePoints() {
    // Ranges are inclusive at both ends. The letters added after them are decoded with
    // codepointsFrom, the decoder the Utf8 tests check, and a letter already inside a range is
    // simply listed twice.
    const std::pair<std::uint32_t, std::uint32_t> ranges[] = {
        {0x20, 0x7E},     {0xA0, 0xA1},     {0xA7, 0xA9},     {0xAB, 0xAB},     {0xAD, 0xAD},
        {0xAF, 0xB1},     {0xB4, 0xB8},     {0xBA, 0xBB},     {0xBF, 0xCF},     {0xD1, 0xDD},
        {0xDF, 0xEF},     {0xF1, 0xF6},     {0xF8, 0xFD},     {0xFF, 0x107},    {0x10A, 0x113},
        {0x116, 0x11B},   {0x120, 0x123},   {0x126, 0x127},   {0x12A, 0x12B},   {0x12E, 0x12F},
        {0x131, 0x131},   {0x136, 0x137},   {0x139, 0x13E},   {0x141, 0x148},   {0x14D, 0x14D},
        {0x150, 0x155},   {0x158, 0x15B},   {0x160, 0x161},   {0x163, 0x165},   {0x16A, 0x16B},
        {0x16E, 0x173},   {0x178, 0x17E},   {0x218, 0x21B},   {0x2C7, 0x2C7},   {0x2D8, 0x2DB},
        {0x2DD, 0x2DD},   {0x301, 0x301},   {0x308, 0x308},   {0x386, 0x386},   {0x388, 0x38A},
        {0x38C, 0x38C},   {0x38E, 0x3A1},   {0x3A3, 0x3CE},   {0x410, 0x42A},   {0x42C, 0x42C},
        {0x42E, 0x44A},   {0x44C, 0x44C},   {0x44E, 0x44F},   {0x45D, 0x45D},   {0x1E9E, 0x1E9E},
        {0x2011, 0x2011}, {0x2013, 0x2014}, {0x2018, 0x2019}, {0x201C, 0x201E}, {0x2022, 0x2022},
        {0x2026, 0x2026}, {0x2030, 0x2030}, {0x2039, 0x203A}, {0x20AC, 0x20AC}, {0x2116, 0x2116},
        {0x2190, 0x2193}, {0x21E2, 0x21E2}, {0x2212, 0x2212}, {0x221E, 0x221E}, {0x2265, 0x2265},
        {0x2605, 0x2605}, {0x266F, 0x266F}};
    std::vector<std::uint32_t> cps;
    for (auto [lo, hi] : ranges)
        for (std::uint32_t c = lo; c <= hi; ++c)
            cps.push_back(c);
    for (std::int32_t c : codepointsFrom("áâƀƁçÇðÐéÉƒƑĝĜħĦíÎĵĴķĶłŁṁṀñÑóÖþÞŕŔšŠţŢúÛṽṼŵŴжЖýÝžŽÂ"))
        cps.push_back(std::uint32_t(c));
    return cps;
}

struct HouseFace {
    const char* name;
    const unsigned char* data;
    std::size_t length;
    // This is the expected hhea ascender in font units. The two faces differ here, and
    // HasStatedMetrics uses it to choose between houseFont::regular and bold.
    int ascender;
};

const HouseFace kHouseFaces[] = {
    {"regular", kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length, 966},
    {"bold", kvGuiHouseFontBoldData, kvGuiHouseFontBoldData_length, 992},
};

// A FreeType face of its own, independent of the Font under test.
struct Oracle {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    Oracle(const unsigned char* data, std::size_t length) {
        EXPECT_EQ(FT_Init_FreeType(&lib), 0);
        EXPECT_EQ(FT_New_Memory_Face(lib, data, FT_Long(length), 0, &face), 0);
    }
    // The face is released before the library that owns it.
    ~Oracle() {
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    // With FT_LOAD_NO_SCALE the advance comes in font units, and callers scale it themselves.
    long advance(std::uint32_t c) {
        EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE), 0);
        return face->glyph->metrics.horiAdvance;
    }
    // Returns the control box of the unhinted outline in font units; the box stays all zero when
    // the load fails.
    FT_BBox unscaledBox(FT_UInt g) {
        FT_BBox box{0, 0, 0, 0};
        if (FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
        return box;
    }
};

// `bytes` written to `name` in `folder`; the file goes with the folder.
std::filesystem::path tempFile(const kel::test::TempFolder& folder, const std::string& name,
                               const std::vector<unsigned char>& bytes) {
    // A failed write is only reported through EXPECT; the path is returned either way.
    const std::filesystem::path path = folder / name;
    EXPECT_TRUE(kel::test::writeFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    return path;
}

// Makes a mutable copy of the embedded face.
std::vector<unsigned char> houseBytes(const HouseFace& f) {
    return {f.data, f.data + f.length};
}

// Offset of an SFNT table in a font file, or 0.
std::size_t tableOffset(const std::vector<unsigned char>& font, const char* tag) {
    // Reads the big-endian numTables at byte 4, then walks the 16-byte table records from byte 12:
    // tag, checksum, offset, length. The bytes must hold the whole table directory.
    int count = font[4] << 8 | font[5];
    for (int i = 0; i < count; ++i) {
        const unsigned char* rec = &font[12 + 16 * i];
        if (std::equal(tag, tag + 4, rec))
            return std::size_t(rec[8]) << 24 | std::size_t(rec[9]) << 16 | std::size_t(rec[10]) << 8 |
                   rec[11];
    }
    return 0;
}

// Records the probe's reports for the life of the object.
struct ProbeLog {
    std::vector<TextProbe> records;
    ProbeLog() {
        // The hook is a single global, so only one ProbeLog should be alive at a time; the
        // destructor clears the hook whatever is installed.
        textProbe = [this](const TextProbe& p) { records.push_back(p); };
    }
    ~ProbeLog() { textProbe = nullptr; }
};

} // namespace

// ---- House fonts -----------------------------------------------------------------------------------------

TEST(HouseFont, CoversEveryListedCodePointAndPseudoLetter) {
    auto cps = requiredCodePoints();
    for (const HouseFace& f : kHouseFaces) {
        SCOPED_TRACE(f.name);
        Oracle o(f.data, f.length);
        // A zero glyph index means the face maps the code point to nothing.
        for (std::uint32_t c : cps)
            EXPECT_NE(FT_Get_Char_Index(o.face, c), 0u) << "U+" << std::hex << c;
    }
}

TEST(HouseFont, HasStatedMetricsAndNoKerningOrLayoutTables) {
    for (const HouseFace& f : kHouseFaces) {
        SCOPED_TRACE(f.name);
        Oracle o(f.data, f.length);
        EXPECT_EQ(o.face->units_per_EM, 1000);
        EXPECT_EQ(o.face->ascender, f.ascender);
        EXPECT_EQ(o.face->descender, -255);
        EXPECT_FALSE(FT_HAS_KERNING(o.face));
        EXPECT_TRUE(FT_IS_SFNT(o.face));
        // With a null buffer, FT_Load_Sfnt_Table only reports the length, so a nonzero error means
        // the table is absent.
        for (FT_ULong tag : {TTAG_kern, TTAG_GPOS, TTAG_GSUB, TTAG_GDEF}) {
            FT_ULong length = 0;
            EXPECT_NE(FT_Load_Sfnt_Table(o.face, tag, 0, nullptr, &length), 0);
        }
        FT_ULong length = 0;
        // The glyf table must exist because the faces carry TrueType outlines, which the raw-box
        // test reads.
        EXPECT_EQ(FT_Load_Sfnt_Table(o.face, TTAG_glyf, 0, nullptr, &length), 0);
        // The ascender is what tells the two faces apart.
        Font* font = f.ascender == 966 ? houseFont::regular() : houseFont::bold();
        ASSERT_TRUE(font->valid);
        EXPECT_EQ(font->world->ascender, f.ascender);
        EXPECT_EQ(font->world->descender, -255);
    }
    // The accessors hand out one shared Font per face.
    EXPECT_EQ(houseFont::regular(), houseFont::regular());
    EXPECT_NE(houseFont::regular(), houseFont::bold());
}

TEST(HouseFont, RawGlyphBoxesEqualFreeTypeOutlineBoxes) {
    for (const HouseFace& f : kHouseFaces) {
        SCOPED_TRACE(f.name);
        Font font(f.data, f.length);
        ASSERT_TRUE(font.valid);
        const World& w = *font.world;
        ASSERT_FALSE(w.loca.empty());
        ASSERT_FALSE(w.glyf.empty());
        Oracle o(f.data, f.length);
        // Short loca entries store the offset divided by 2 in 16 bits, and long entries store the
        // offset in 32 bits. There are num_glyphs + 1 entries, so each glyph ends where the next
        // one starts. For example, the short entry 0x0012 means byte 36.
        std::size_t entry = w.longLoca ? 4 : 2;
        ASSERT_EQ(w.loca.size() / entry, std::size_t(o.face->num_glyphs) + 1);
        auto at = [&](std::size_t i) -> std::size_t {
            const auto* p = &w.loca[i * entry];
            return w.longLoca
                       ? std::size_t(p[0]) << 24 | std::size_t(p[1]) << 16 | std::size_t(p[2]) << 8 | p[3]
                       : (std::size_t(p[0]) << 8 | p[1]) * 2;
        };
        int checked = 0;
        for (FT_UInt g = 0; g < FT_UInt(o.face->num_glyphs); ++g) {
            std::size_t start = at(g), end = at(g + 1);
            // A glyph with no outline, such as a space, has no header and is skipped.
            if (start >= end)
                continue;
            // Each glyph header holds int16 values for the contour count, xMin, yMin, xMax and
            // yMax; only the x extents at bytes 2 and 6 are compared.
            auto i16 = [&](std::size_t off) { return int(std::int16_t(w.glyf[off] << 8 | w.glyf[off + 1])); };
            FT_BBox box = o.unscaledBox(g);
            EXPECT_EQ(i16(start + 2), box.xMin) << "glyph " << g;
            EXPECT_EQ(i16(start + 6), box.xMax) << "glyph " << g;
            ++checked;
        }
        // Guards against a loop that skipped nearly every glyph.
        EXPECT_GT(checked, 400);
    }
}

// ---- Opening -------------------------------------------------------------------------------------------

TEST(Font, InvalidSourcesGiveInvalidFontsThatDrawAndMeasureNothing) {
    std::vector<unsigned char> house = houseBytes(kHouseFaces[0]);
    std::vector<unsigned char> truncated(house.begin(), house.begin() + 1000);
    std::vector<unsigned char> garbage(4096);
    // Uses a fixed byte pattern so that a failure reproduces.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 131 + 7);
    // The ascender made equal to the descender (in both places a renderer may read it).
    std::vector<unsigned char> flat = house;
    std::size_t hhea = tableOffset(flat, "hhea");
    ASSERT_NE(hhea, 0u);
    // In hhea the ascender sits at byte 4 and the descender at byte 6; in OS/2, sTypoAscender sits
    // at 68 and sTypoDescender at 70. Each is a big-endian int16, so copying two bytes makes the
    // line height zero.
    flat[hhea + 4] = flat[hhea + 6];
    flat[hhea + 5] = flat[hhea + 7];
    std::size_t os2 = tableOffset(flat, "OS/2");
    ASSERT_NE(os2, 0u);
    flat[os2 + 68] = flat[os2 + 70];
    flat[os2 + 69] = flat[os2 + 71];
    // A valid bitmap font that is not an SFNT face.
    std::string bdf = "STARTFONT 2.1\nFONT -x-y-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
                      "FONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\n"
                      "BBX 8 8 0 0\nBITMAP\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n";
    std::vector<unsigned char> bdfBytes(bdf.begin(), bdf.end());

    const kel::test::TempFolder folder("font");
    ASSERT_FALSE(folder.path().empty());
    // The sources, in order: a missing path, an empty file, a truncated file, a folder, a null
    // pointer with a nonzero length, a zero length, garbage, truncated bytes in memory, the
    // flat-metric face and the BDF font.
    std::vector<std::unique_ptr<Font>> fonts;
    fonts.push_back(std::make_unique<Font>((folder / "does-not-exist.ttf").string()));
    fonts.push_back(std::make_unique<Font>(tempFile(folder, "empty.ttf", {}).string()));
    fonts.push_back(std::make_unique<Font>(tempFile(folder, "short.ttf", truncated).string()));
    fonts.push_back(std::make_unique<Font>(folder.path().string()));
    fonts.push_back(std::make_unique<Font>(nullptr, 10));
    fonts.push_back(std::make_unique<Font>(house.data(), 0));
    fonts.push_back(std::make_unique<Font>(garbage.data(), garbage.size()));
    fonts.push_back(std::make_unique<Font>(truncated.data(), truncated.size()));
    fonts.push_back(std::make_unique<Font>(flat.data(), flat.size()));
    fonts.push_back(std::make_unique<Font>(bdfBytes.data(), bdfBytes.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(fonts[i]->valid);
        EXPECT_EQ(fonts[i]->width("Hello", 12, 1), 0.0f);
        PixelFrame s(kLineW, kLineH, 1);
        EXPECT_EQ(fonts[i]->drawText(s.canvas, "Hello", 10, 20, 12, 0xffffffffu), 0.0f);
        s.ctx.end();
        EXPECT_TRUE(s.blank());
    }
}

TEST(Font, PathConstructorKeepsItsOwnCopy) {
    const kel::test::TempFolder folder("font");
    ASSERT_FALSE(folder.path().empty());
    const auto path = tempFile(folder, "copy.ttf", houseBytes(kHouseFaces[1]));
    Font font(path.string());
    // Removing the file before any use shows that the Font works from bytes, its own copy, which
    // data points into.
    std::filesystem::remove(path);
    ASSERT_TRUE(font.valid);
    EXPECT_EQ(font.bytes.size(), kHouseFaces[1].length);
    EXPECT_EQ(font.data, font.bytes.data());
    EXPECT_EQ(font.width("Weiter", 14, 1), houseFont::bold()->width("Weiter", 14, 1));
}

// ---- Glyph cache ---------------------------------------------------------------------------------------

TEST(Glyph, EntriesAreCachedPerPhase) {
    Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    World& w = *font.world;
    // Atlases are kept per pixel size and hinting. Inside one atlas, getGlyph keeps an entry per
    // code point and phase, and returns the same reference on a repeat call.
    auto& atlas = w.atlasFor(20, false);
    Glyph& a = getGlyph(w, atlas, 'H', 0);
    EXPECT_TRUE(a.ready);
    EXPECT_GT(a.w, 0);
    EXPECT_EQ(&getGlyph(w, atlas, 'H', 0), &a);
    Glyph& b = getGlyph(w, atlas, 'H', 1);
    EXPECT_NE(&b, &a);
    EXPECT_NE(b.x, a.x); // a render of its own, packed beside the first
    // Only the two H entries exist at this point; the space and missing-glyph entries come later.
    EXPECT_EQ(atlas.glyphs.size(), 2u);
    Glyph& space = getGlyph(w, atlas, ' ', 0);
    EXPECT_TRUE(space.ready);
    EXPECT_EQ(space.w, 0);
    EXPECT_EQ(space.h, 0);
    // A code point the face lacks draws its missing-glyph outline.
    EXPECT_GT(getGlyph(w, atlas, 0x4E00, 0).w, 0);
}

TEST(Glyph, TinyGlyphsTakeTheBestVerticalOffsetAndGain) {
    Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    World& w = *font.world;
    auto& atlas = w.atlasFor(10, false);
    int tested = 0;
    // These candidates may rasterise to tiny bitmaps at 10 px. Glyphs that turn out larger are
    // skipped, but at least one must qualify.
    for (std::int32_t c : std::vector<std::int32_t>{'.', '\'', ',', '-', 0xB7, 0x2D9}) {
        std::uint32_t gi = FT_Get_Char_Index(w.face, FT_ULong(c));
        std::vector<std::uint8_t> buf;
        std::int32_t l, t, bw, br;
        // bw and br are the bitmap's columns and rows, as the indexing buf[y * bw + x] below
        // shows. The fifth argument is the vertical offset being tried.
        ASSERT_TRUE(rasterGlyph(w, atlas, gi, 0, 0, false, buf, l, t, bw, br, nullptr));
        // A glyph counts as tiny when it is 1 to 3 px each way and covers fewer than 9 px, so a
        // full 3×3 box does not count.
        bool small = bw >= 1 && bw <= 3 && br >= 1 && br <= 3 && bw * br < 9;
        if (!small)
            continue;
        SCOPED_TRACE(c);
        ++tested;
        // The independent expectation: the offset whose coverage is most concentrated, then the gain.
        double best = -1, bestDy = 0;
        // best starts at -1, so the first offset, 0, always takes the lead. A later offset must
        // beat the current best by more than 2%, so near ties keep the earlier offset, which has
        // the smaller magnitude.
        for (double dy : {0.0, 0.25, -0.25, 0.5, -0.5}) {
            ASSERT_TRUE(rasterGlyph(w, atlas, gi, 0, float(dy), false, buf, l, t, bw, br, nullptr));
            double score = 0;
            for (auto v : buf)
                score += double(v) * v;
            if (score > best * 1.02) {
                best = score;
                bestDy = dy;
            }
        }
        ASSERT_TRUE(rasterGlyph(w, atlas, gi, 0, float(bestDy), false, buf, l, t, bw, br, nullptr));
        int m = *std::max_element(buf.begin(), buf.end());
        // The gain lifts the peak toward full coverage, capped at 2.6. A peak of 100 gives a gain
        // of 2.55, so coverage 40 becomes int(40 × 2.55 + 0.5) = 102. A peak of 0 or 255 leaves
        // the bitmap unchanged.
        float gain = m >= 1 && m <= 254 ? std::min(255.0f / float(m), 2.6f) : 1.0f;
        Glyph& g = getGlyph(w, atlas, c, 0);
        ASSERT_EQ(g.w, bw);
        ASSERT_EQ(g.h, br);
        EXPECT_EQ(g.top, float(t));
        for (int y = 0; y < br; ++y)
            for (int x = 0; x < bw; ++x) {
                int v = buf[std::size_t(y * bw + x)];
                int expect = gain == 1.0f ? v : int(std::min(float(v) * gain + 0.5f, 255.0f));
                // The atlas keeps coverage in the alpha byte.
                EXPECT_EQ(int(atlas.image.pixelAt(g.x + x, g.y + y) >> 24), expect);
            }
    }
    EXPECT_GT(tested, 0);
}

TEST(Glyph, SmallHintedGlyphsAreWidthSnappedAtPhaseZeroOnly) {
    Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    World& w = *font.world;
    Oracle o(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    // Uses a hinted atlas at 13 px, where phase-0 glyphs are expected to be snapped.
    auto& atlas = w.atlasFor(13, true);
    int narrowed = 0, kept = 0;
    for (std::int32_t c :
         std::vector<std::int32_t>{'m', 'n', 'o', 'H', 'W', 'l', 'i', 'e', 'M', 0x416, '0', '1'}) {
        SCOPED_TRACE(c);
        Glyph& g = getGlyph(w, atlas, c, 0);
        ASSERT_TRUE(g.snapped);
        FT_BBox box = o.unscaledBox(FT_Get_Char_Index(o.face, FT_ULong(c)));
        // unitScale converts font units to pixels for this atlas.
        double us = atlas.unitScale;
        EXPECT_NEAR(g.idealLeft, box.xMin * us, 1e-4);
        EXPECT_NEAR(g.idealWidth, (box.xMax - box.xMin) * us, 1e-4);
        EXPECT_EQ(g.snapLeft, std::lround(g.idealLeft));
        // An ink width G of 2 px or more is rounded when rounding scales it by a factor between
        // 0.88 and 1.15. G = 6.6 becomes 7 (ratio 1.06), while G = 2.4 would shrink to 2 (ratio
        // 0.83) and is kept as it is. narrowed counts the widths that rounding made smaller.
        double G = g.idealWidth, H = G >= 2 ? std::round(G) / G : 1.0;
        if (H >= 0.88 && H <= 1.15 && G >= 2) {
            EXPECT_NEAR(g.snappedWidth, std::round(G), 1e-4);
            narrowed += H < 1;
        } else {
            EXPECT_FLOAT_EQ(g.snappedWidth, g.idealWidth);
            ++kept;
        }
        // The left ink edge sits on the snapped pixel: its first inked column is that pixel.
        int first = -1;
        for (int x = 0; x < g.w && first < 0; ++x)
            for (int y = 0; y < g.h; ++y)
                if ((atlas.image.pixelAt(g.x + x, g.y + y) >> 24) > 0) {
                    first = x;
                    break;
                }
        EXPECT_EQ(int(g.left) + first, g.snapLeft);
        // Only phase 0 snaps; phase 2 of the same letter must not.
        EXPECT_FALSE(getGlyph(w, atlas, c, 2).snapped);
    }
    EXPECT_GT(narrowed, 0);
    // Snapping does not apply at 15 px or in unhinted atlases.
    auto& at15 = w.atlasFor(15, true);
    auto& unhinted = w.atlasFor(13, false);
    EXPECT_FALSE(getGlyph(w, at15, 'm', 0).snapped);
    EXPECT_FALSE(getGlyph(w, unhinted, 'm', 0).snapped);
    (void)kept;
}

// Layout keeps small letters clear of each other by their ideal ink, so every glyph carries it, snapped or
// not; phase 0 without snapping is an entry of its own whose ink starts where that ideal ink starts.
TEST(Glyph, EveryGlyphCarriesItsIdealInkAndPhaseZeroComesUnsnappedToo) {
    Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    World& w = *font.world;
    Oracle o(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    auto& atlas = w.atlasFor(13, true);
    const double us = atlas.unitScale;
    for (std::int32_t c : std::vector<std::int32_t>{'m', 'y', 'W', 0x416, 0x391, ',', '-', '.'}) {
        SCOPED_TRACE(c);
        FT_BBox box = o.unscaledBox(FT_Get_Char_Index(o.face, FT_ULong(c)));
        Glyph& snapped = getGlyph(w, atlas, c, 0);
        Glyph& unsnapped = getGlyph(w, atlas, c, World::kUnsnappedPhase);
        EXPECT_NE(&unsnapped, &snapped);
        EXPECT_EQ(&getGlyph(w, atlas, c, World::kUnsnappedPhase), &unsnapped);
        EXPECT_FALSE(unsnapped.snapped);
        ASSERT_GT(unsnapped.w, 0);
        struct Phase {
            const Glyph& glyph;
            double dx;
        } phases[] = {{snapped, 0}, {unsnapped, 0}, {getGlyph(w, atlas, c, 2), 0.5}};
        for (const Phase& p : phases) {
            EXPECT_NEAR(p.glyph.idealLeft, box.xMin * us + p.dx, 1e-4);
            EXPECT_NEAR(p.glyph.idealWidth, (box.xMax - box.xMin) * us, 1e-4);
            if (!p.glyph.snapped) {
                // An unsnapped glyph starts at the column that holds its ideal left edge; for
                // example, an idealLeft of 1.7 gives a left of 1.
                EXPECT_EQ(p.glyph.left, std::floor(p.glyph.idealLeft)); // the column the ink starts in
            }
        }
    }
}

TEST(Glyph, ShelfPackerBoundaries) {
    Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    World& w = *font.world;
    // Learn the glyph's size from a fresh atlas first.
    auto& probe = w.atlasFor(40, false);
    Glyph& sample = getGlyph(w, probe, 'W', 0);
    const int gw = sample.w, gh = sample.h;
    ASSERT_GT(gw, 0);
    // Each case seeds an empty 40 px atlas of a fresh Font with a cursor, shelf top and shelf
    // height, then packs W; px serves only as a trace label. The cases place the usable area at
    // columns and rows 0 to 1022. A glyph stays on its shelf while cursorX + gw ≤ 1023; otherwise
    // a new shelf opens at shelfY + shelfHeight + 1, which is 11 in the second case. A glyph that
    // would pass row 1022 comes back ready but zero-sized.
    struct Case {
        std::int32_t px;
        int cursorX, shelfY, shelfHeight;
        bool drawn;
        int x, y;
    } cases[] = {
        {41, 1023 - gw, 0, 10, true, 1023 - gw, 0},  // ends exactly at column 1022: same shelf
        {42, 1024 - gw, 0, 10, true, 0, 11},         // one column more: new shelf below
        {43, 0, 1023 - gh, 0, true, 0, 1023 - gh},   // last row 1022
        {44, 0, 1024 - gh, 0, false, 0, 0},          // would reach row 1023 and beyond: full
        {45, 1024 - gw, 1010 - gh, 20, false, 0, 0}, // the new shelf does not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        // Same glyph size at a fresh key: use the same px through a second Font world instead.
        Font other(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
        auto& atlas = other.world->atlasFor(40, false);
        atlas.cursorX = c.cursorX;
        atlas.shelfY = c.shelfY;
        atlas.shelfHeight = c.shelfHeight;
        Glyph& g = getGlyph(*other.world, atlas, 'W', 0);
        EXPECT_TRUE(g.ready);
        if (c.drawn) {
            EXPECT_EQ(g.w, gw);
            EXPECT_EQ(g.x, c.x);
            EXPECT_EQ(g.y, c.y);
        } else {
            EXPECT_EQ(g.w, 0);
            EXPECT_EQ(g.h, 0);
        }
    }
}

TEST(Glyph, OutlinesLargerThanAnAtlasAreNotRendered) {
    Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    World& w = *font.world;
    // At 3000 px, a W is larger than an atlas, so it comes back ready with no bitmap.
    auto& atlas = w.atlasFor(3000, false);
    Glyph& g = getGlyph(w, atlas, 'W', 0);
    EXPECT_TRUE(g.ready);
    EXPECT_EQ(g.w, 0);
    // atlasFor clamps the size to kMaxPx.
    auto& huge = w.atlasFor(World::kMaxPx + 100, false);
    EXPECT_EQ(huge.px, World::kMaxPx);
    EXPECT_EQ(getGlyph(w, huge, 'W', 0).w, 0);
    // The face still renders normally afterwards.
    EXPECT_GT(getGlyph(w, w.atlasFor(12, false), 'W', 0).w, 0);
}

// ---- Hinting switch ------------------------------------------------------------------------------------

TEST(FontHinting, EnvironmentValues) {
    // The cases expect an unset variable to mean on. Among set values, only the nonzero numbers
    // "1" and "2" mean on, while empty, "0", "00" and "no" mean off.
    struct Case {
        const char* value;
        bool hinted;
    } cases[] = {{nullptr, true}, {"1", true},   {"0", false}, {"", false},
                 {"2", true},     {"no", false}, {"00", false}};
    // Starts with the variable unset; set() changes it in place for each case.
    const kel::test::ScopedEnv hint("KEL_FONT_HINT", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        hint.set(c.value);
        EXPECT_EQ(detail::hintingFlag(), c.hinted);
    }
}

TEST(FontHinting, SettingWinsOverEnvironment) {
    {
        const kel::test::ScopedEnv hint("KEL_FONT_HINT", "1");
        // An explicit setting wins over the variable in both directions: off against "1" and on
        // against "0".
        setFontHinting(false);
        EXPECT_FALSE(fontHinting());
        hint.set("0");
        setFontHinting(true);
        EXPECT_TRUE(fontHinting());
    }
    Font* font = houseFont::regular();
    PixelFrame s(kLineW, kLineH, 1);
    font->drawText(s.canvas, "Ab", 0, 20, 12, 0xffffffffu);
    // The hinting state at draw time picks the atlas, so each state leaves an atlas under its own
    // key.
    EXPECT_EQ(font->world->atlases.count(World::atlasKey(12, true)), 1u);
    setFontHinting(false);
    font->drawText(s.canvas, "Ab", 0, 20, 12, 0xffffffffu);
    EXPECT_EQ(font->world->atlases.count(World::atlasKey(12, false)), 1u);
    // Turns hinting back on for the tests that follow.
    setFontHinting(true);
}

// ---- UTF-8 ---------------------------------------------------------------------------------------------

TEST(Utf8, DecodesLenientlyWithoutReadingPastTheEnd) {
    // Continuation bytes are taken as they are: a lead byte's payload bits are followed by the low
    // 6 bits of as many following bytes as the lead calls for, or as many as remain. So E2 82
    // gives 2 × 64 + 2 = 0x82, a stray 0x80 or 0xFF consumes three more bytes, and a NUL byte
    // decodes as code point 0.
    struct Case {
        std::string bytes;
        std::vector<std::int32_t> cps;
    } cases[] = {
        {"", {}},
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE2\x82", {0x82}}, // cut sequence: the value so far
        {"a\xC3", {'a', 3}},
        {"\x80"
         "abc"
         "d",
         {((0 * 64 + ('a' & 0x3F)) * 64 + ('b' & 0x3F)) * 64 + ('c' & 0x3F), 'd'}},
        {"\x80", {0}},
        {"\xC3"
         "A",
         {3 * 64 + 1}}, // continuation bits taken whatever they are
        {"\xFF\xFF\xFF\xFF", {7 * 64 * 64 * 64 + 63 * 64 * 64 + 63 * 64 + 63}},
        {std::string("\0x", 2), {0, 'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(codepointsFrom(c.bytes), c.cps);
    }
}

TEST(Utf8, MalformedTextDrawsAndMeasuresConsistently) {
    // The samples cover a cut sequence, a stray continuation byte, a five-byte form, an overlong
    // slash, a surrogate, a value above U+10FFFF, a run of 0xFF bytes, a cut lead byte before a
    // newline, and a cut sequence at the end.
    const std::string samples[] = {"\xE2\x82",
                                   "\x80",
                                   "\xF8\x88\x80\x80\x80",
                                   "a\xC0\xAFz",
                                   "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80",
                                   std::string(7, '\xFF'),
                                   "\xC3\n\xE2",
                                   "ok\xE2\x82\xAC\xE2"};
    Font* font = houseFont::regular();
    for (const std::string& s : samples) {
        SCOPED_TRACE(testing::PrintToString(s));
        // Heap copies of exactly the text's size, so a read past the end is caught by AddressSanitizer.
        auto heap = std::make_unique<std::string>(s);
        PixelFrame surface(kLineW, kLineH, 1.5f);
        float drawn = font->drawText(surface.canvas, *heap, 2, 20, 13, 0xffffffffu);
        // Each sample must measure exactly what it draws at the fractional scale 1.5, and the
        // result must stay finite.
        EXPECT_EQ(drawn, font->width(*heap, 13, 1.5f));
        EXPECT_TRUE(std::isfinite(drawn));
    }
}

// ---- Text layout ---------------------------------------------------------------------------------------

TEST(Text, WidthEqualsWhatDrawTextReturns) {
    const std::string texts[] = {"",
                                 "Hello, world.",
                                 "a,b",
                                 "Gerät wählen: Übergröße; façade - Łódź",
                                 "Επιλέξτε συσκευή",
                                 "Изберете устройство",
                                 "A\nBC",
                                 "\n",
                                 "long line\nshort",
                                 "  spaced   out  ",
                                 "← → ★ ♯ ⇢ … ‰ €",
                                 "iiii.llll,mmmm-WWWW"};
    const float sizes[] = {9, 11.5f, 13, 15, 24};
    const float scales[] = {1, 1.25f, 2};
    // Tests every pairing of face, scale, text and size. The pen starts at x = 3.25, so a
    // fractional start must not change the returned width.
    for (Font* font : {houseFont::regular(), houseFont::bold()}) {
        for (float scale : scales) {
            PixelFrame s(2000, 200, scale);
            for (const std::string& t : texts)
                for (float size : sizes) {
                    SCOPED_TRACE(testing::Message() << t << " size " << size << " scale " << scale);
                    EXPECT_EQ(font->drawText(s.canvas, t, 3.25f, 40, size, 0xffffffffu),
                              font->width(t, size, scale));
                }
        }
    }
}

TEST(Text, LinesStackOneLineHeightApartAndWidestWins) {
    Font* font = houseFont::regular();
    ProbeLog log;
    PixelFrame s(kLineW, kLineH, 1);
    float w = font->drawText(s.canvas, "A\nBC", 10, 30, 20, 0xffffffffu);
    EXPECT_EQ(w, font->width("BC", 20, 1));
    EXPECT_GT(w, font->width("A", 20, 1));
    font->drawText(s.canvas, "BC", 10, 30, 20, 0xffffffffu);
    // One probe record is reported per drawText call, however many lines it draws.
    ASSERT_EQ(log.records.size(), 2u);
    const auto& atlas = font->world->atlases.at(World::atlasKey(20, false));
    // The line height ascentPx minus descentPx equals the size: the ascender 966 plus the
    // descender 255 gives 1221 units, and 1221 × 20 / 1221 is 20.
    float lineH = atlas.ascentPx - atlas.descentPx;
    EXPECT_NEAR(lineH, 20, 1e-4);
    // The "A" above and "BC" one line lower: the bottom of the two-line text is the bottom of BC plus lineH.
    EXPECT_EQ(log.records[0].y + log.records[0].h, log.records[1].y + log.records[1].h + lineH);

    log.records.clear();
    PixelFrame blank(kLineW, kLineH, 1);
    // An empty line or empty text draws nothing, returns 0 and reports no probe record.
    EXPECT_EQ(font->drawText(blank.canvas, "\n", 10, 30, 20, 0xffffffffu), 0.0f);
    EXPECT_EQ(font->drawText(blank.canvas, "", 10, 30, 20, 0xffffffffu), 0.0f);
    blank.ctx.end();
    EXPECT_TRUE(blank.blank());
    EXPECT_TRUE(log.records.empty());
}

TEST(Text, SmallSizesAddRoomAfterPunctuationAndSpaces) {
    Oracle o(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    Font* font = houseFont::regular();
    // The expected extra grows per space: 0.8 px for one space at 14 px or 12 px, 1.6 px for two
    // spaces at 10 px, and nothing at 15 px or for a letter.
    struct Case {
        const char* text;
        float size;
        float extra; // beyond the advances, in pixels
    } cases[] = {{" ", 14, 0.8f}, {" ", 15, 0}, {"a b", 12, 0.8f}, {"  ", 10, 1.6f}, {"x", 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" size " << c.size);
        // Pixels per font unit as the test derives it: the size over 1221, which is the regular
        // face's ascender 966 plus its descender 255.
        float us = c.size / 1221.0f;
        double advances = 0;
        for (const char* p = c.text; *p; ++p)
            advances += double(o.advance(std::uint32_t(*p))) * us;
        EXPECT_NEAR(font->width(c.text, c.size, 1), advances + c.extra, 1e-3);
    }
    // Punctuation gets at least 2.4 px and a hyphen 3.6 px up to 14 px, nothing at 16 px.
    float us12 = 12 / 1221.0f, us16 = 16 / 1221.0f;
    double comma = double(o.advance(',')) * us12, hyphen = double(o.advance('-')) * us12;
    EXPECT_NEAR(font->width(",", 12, 1), std::max(comma, 2.4), 1e-3);
    EXPECT_NEAR(font->width("-", 12, 1), std::max(hyphen, 3.6), 1e-3);
    EXPECT_NEAR(font->width(",", 16, 1), double(o.advance(',')) * us16, 1e-3);
}

TEST(Text, CentredAndRightAlignedTextIsPlacedByItsAdvance) {
    Font* font = houseFont::regular();
    ProbeLog log;
    PixelFrame s(kLineW, kLineH, 1);
    float w = font->width("Weiter", 16, 1);
    // Right-aligned text must start at x minus the width, and centred text at x minus half the
    // width, both read from the probe's x.
    font->drawText(s.canvas, "Weiter", 100 - w, 40, 16, 0xffffffffu);
    font->drawTextRight(s.canvas, "Weiter", 100, 40, 16, 0xffffffffu);
    font->drawText(s.canvas, "Weiter", 100 - w * 0.5f, 40, 16, 0xffffffffu);
    font->drawTextCentered(s.canvas, "Weiter", 100, 40, 16, 0xffffffffu);
    ASSERT_EQ(log.records.size(), 4u);
    EXPECT_EQ(log.records[0].x, log.records[1].x);
    EXPECT_EQ(log.records[2].x, log.records[3].x);
}

TEST(Text, DrawingLeavesTheContextAsItWas) {
    Font* font = houseFont::regular();
    PixelFrame s(kLineW, kLineH, 2);
    s.ctx.setFillStyle(raster::Style(0xff123456u));
    int depth = s.ctx.savedDepth();
    raster::Matrix before = s.ctx.userTransform();
    font->drawText(s.canvas, "Text", 0, 20, 12, 0xffffffffu);
    EXPECT_EQ(s.ctx.savedDepth(), depth);
    EXPECT_EQ(s.ctx.userTransform(), before);
    EXPECT_EQ(s.ctx.fillStyle().argb(), 0xff123456u);
}

TEST(Text, NonsenseSizesAndPositionsDrawNothingHarmful) {
    Font* font = houseFont::regular();
    PixelFrame s(kLineW, kLineH, 1);
    const float nan = std::nanf("");
    struct Case {
        float x, y, size;
    } cases[] = {{0, 20, 1e30f}, {0, 20, nan},        {0, 20, -12}, {1e30f, 20, 12},
                 {0, nan, 12},   {-1e12f, 1e12f, 12}, {0, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " size " << c.size);
        // Huge, NaN, negative and zero sizes, and far-off or NaN positions, must still agree with
        // width, and no atlas may exceed kMaxPx.
        float drawn = font->drawText(s.canvas, "Wm", c.x, c.y, c.size, 0xffffffffu);
        EXPECT_EQ(drawn, font->width("Wm", c.size, 1));
    }
    for (const auto& [key, atlas] : font->world->atlases)
        EXPECT_LE(atlas.px, World::kMaxPx);
}

TEST(TextProbe, ReportsLayerRelativeBoundsAndLayerAlpha) {
    Font* font = houseFont::regular();
    ProbeLog log;
    PixelFrame s(kLineW, kLineH, 2);
    s.canvas.originX = 10;
    s.canvas.originY = 5;
    font->drawText(s.canvas, "Probe", 20, 30, 16, 0xff102030u);
    // Two nested layers at 0.5 alpha make the probe report 0.25. Positions become layer-relative:
    // origin (10, 5) plus layer offset (10, 10), times scale 2, gives layerX 40 and layerY 30.
    s.canvas.beginLayer({10, 10, 100, 40}, 0.5f);
    s.canvas.beginLayer({10, 10, 100, 40}, 0.5f);
    font->drawText(s.canvas, "Probe", 20, 30, 16, 0xff102030u);
    s.canvas.endLayer(1);
    s.canvas.endLayer(1);
    ASSERT_EQ(log.records.size(), 2u);
    const TextProbe& plain = log.records[0];
    const TextProbe& layered = log.records[1];
    EXPECT_EQ(plain.text, "Probe");
    EXPECT_EQ(plain.argb, 0xff102030u);
    EXPECT_EQ(plain.alpha, 1.0f);
    EXPECT_EQ(plain.size, 16.0f);
    EXPECT_EQ(plain.layerX, 0.0f);
    EXPECT_FLOAT_EQ(layered.alpha, 0.25f);
    EXPECT_FLOAT_EQ(layered.layerX, 40.0f); // (10 + 10) · 2
    EXPECT_FLOAT_EQ(layered.layerY, 30.0f);
    EXPECT_FLOAT_EQ(layered.x + layered.layerX, plain.x);
    EXPECT_FLOAT_EQ(layered.y + layered.layerY, plain.y);
    EXPECT_EQ(layered.w, plain.w);
}

TEST(TextProbe, MarqueeBoundsStayInsideTheClipBox) {
    Font* font = houseFont::regular();
    ProbeLog log;
    PixelFrame s(kLineW, kLineH, 2);
    // At scale 2, clipRect(10, 0, 30, 50) spans device x from 20 to 80.
    s.canvas.clipRect(10, 0, 30, 50);
    // The marquee flag narrows the reported bounds to the clip; it is a global and is cleared
    // right after the draw.
    marqueeTextActive = true;
    font->drawText(s.canvas, "A long scrolling line", 0, 30, 14, 0xffffffffu);
    marqueeTextActive = false;
    font->drawText(s.canvas, "A long scrolling line", 0, 30, 14, 0xffffffffu);
    // Text entirely outside the clip reports nothing, so only two records arrive.
    font->drawText(s.canvas, "Outside", 100, 30, 14, 0xffffffffu);
    s.canvas.unclip();
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_GE(log.records[0].x, 20.0f);
    EXPECT_LE(log.records[0].x + log.records[0].w, 80.0f);
    EXPECT_LT(log.records[1].x, 20.0f); // without the marquee flag the bounds are the ink's
    EXPECT_GT(log.records[1].x + log.records[1].w, 80.0f);
}

TEST(Text, SnappedLettersKeepWholePixelGaps) {
    setFontHinting(true);
    struct Case {
        const char* text;
        int runs;
        int minGap; // clear columns between letters
    } cases[] = {{"HHH", 3, 1}, {"H H", 2, 3}, {"HH  H", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh Font per case means no cached glyph carries over.
        Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
        PixelFrame s(100, 30, 1);
        font.drawText(s.canvas, c.text, 0.3f, 20, 13, 0xffffffffu);
        s.ctx.end();
        std::vector<int> ink(100, 0);
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 30; ++y)
                ink[x] = std::max<int>(ink[x], int(s.image.pixelAt(x, y) >> 24));
        std::vector<int> gaps;
        // A column counts as ink when its strongest alpha exceeds 60. gap starts at -1, so blank
        // columns before the first letter are ignored. Ink resets gap to 0 and counts a new run
        // when it follows a blank column. A gap is recorded only when a run came before it, so "H
        // H" yields two runs with one gap.
        int runs = 0, gap = -1;
        for (int x = 0; x < 100; ++x) {
            if (ink[x] > 60) {
                if (gap > 0 && runs > 0)
                    gaps.push_back(gap);
                if (gap != 0)
                    ++runs;
                gap = 0;
            } else if (gap >= 0) {
                ++gap;
            }
        }
        EXPECT_EQ(runs, c.runs);
        for (int g : gaps)
            EXPECT_GE(g, c.minGap);
    }
}

TEST(Text, SmallPunctuationSitsOnWholePixels) {
    setFontHinting(false);
    Font font(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    PixelFrame s(kLineW, kLineH, 1);
    // Glyph keys pack the code point times 4 plus the phase, giving four phases per code point.
    auto phasesOf = [&](std::int32_t px, std::int32_t c) {
        std::set<std::int64_t> phases;
        for (const auto& [key, glyph] : font.world->atlases.at(World::atlasKey(px, false)).glyphs)
            if (key / 4 == c)
                phases.insert(key % 4);
        return phases;
    };
    // Pen starts at quarter and off-quarter positions, so a glyph that followed the pen would need
    // several phases.
    for (float x : {0.0f, 0.25f, 0.5f, 0.75f, 0.3f, 0.9f}) {
        font.drawText(s.canvas, "a,b-c", x, 30, 12, 0xffffffffu);
        font.drawText(s.canvas, "a,b-c", x, 60, 16, 0xffffffffu);
    }
    // Unhinted at 12 px, the comma and hyphen always land on phase 0, while b takes several
    // phases, and at 16 px the comma does too.
    EXPECT_EQ(phasesOf(12, ','), std::set<std::int64_t>{0});
    EXPECT_EQ(phasesOf(12, '-'), std::set<std::int64_t>{0});
    EXPECT_GT(phasesOf(12, 'b').size(), 1u);
    EXPECT_GT(phasesOf(16, ',').size(), 1u);
    setFontHinting(true);
}

// A damaged frame is painted piece by piece, each piece clipped to whole device pixels: text drawn that way
// must come out exactly as text drawn whole, at every scale the wizard uses and in both faces.
TEST(Text, ClippedPiecesPaintExactlyTheWholeText) {
    setFontHinting(true);
    const char* texts[] = {"Move each knob, fader and pad once.", "Wählen Sie Ihr Gerät.",
                           "Επιλέξτε συσκευή · Изберете устройство", "iiii.llll,mmmm-WWWW ← → ★"};
    const float sizes[] = {10, 12, 13.5f, 16, 22};
    const std::uint32_t colours[] = {0xffe8e6dfu, 0x99ffd080u};
    // Device-pixel cuts of the frame, so glyphs straddle piece edges in both directions.
    const int cutsX[] = {0, 7, 61, 62, 150, 333, 401, 760}, cutsY[] = {0, 9, 23, 24, 50, 90};
    for (float scale : {1.0f, 1.25f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const int w = 760, h = 90;
        raster::Image whole, pieces;
        ASSERT_TRUE(whole.create(w, h, raster::Format::PRGB32));
        ASSERT_TRUE(pieces.create(w, h, raster::Format::PRGB32));
        // paint clears and redraws the whole scene. For the pieces image it runs once per
        // rectangle, 7 × 5 = 35 times, each run clipped to one rectangle.
        auto paint = [&](raster::Context& ctx) {
            ctx.setTransform(raster::Matrix::scaling(scale, scale));
            Canvas canvas(&ctx, scale);
            canvas.clear(0xff1b1f24u);
            float y = 14;
            int i = 0;
            // Texts alternate faces and colours, the second colour being translucent. Pens sit at
            // fractional x, and y steps from 14 by 6.5, returning to 14 once past 60.
            for (const char* t : texts)
                for (float size : sizes) {
                    Font* font = i % 2 ? houseFont::bold() : houseFont::regular();
                    font->drawText(canvas, t, 2.3f + float(i % 5) * 97.1f, y, size, colours[i % 2]);
                    y = y > 60 ? 14 : y + 6.5f;
                    ++i;
                }
        };
        {
            raster::Context ctx(whole);
            paint(ctx);
        }
        {
            raster::Context ctx(pieces);
            for (std::size_t i = 0; i + 1 < std::size(cutsX); ++i)
                for (std::size_t j = 0; j + 1 < std::size(cutsY); ++j) {
                    ctx.save();
                    ctx.clipToRect(cutsX[i], cutsY[j], cutsX[i + 1] - cutsX[i], cutsY[j + 1] - cutsY[j]);
                    paint(ctx);
                    ctx.restore();
                }
        }
        auto a = whole.pixels();
        auto b = pieces.pixels();
        int differing = 0;
        for (int y = 0; y < h; ++y)
            differing += std::memcmp(a.data + y * a.stride, b.data + y * b.stride, std::size_t(w) * 4) != 0;
        EXPECT_EQ(differing, 0);
    }
}

// Layouts are kept between calls: every call, the first or a repeated one, draws, returns and reports exactly
// what a Font that has never drawn before does for it.
TEST(Text, KeptLayoutsDrawAsFreshOnes) {
    // The text is built until it passes 1200 bytes and is drawn from x −200.5, so most of it lies
    // off the frame.
    std::string longText;
    while (longText.size() <= 1200)
        longText += "Wählen Sie Ihr Gerät. ";
    const float nan = std::nanf("");
    // The cases vary one thing at a time from the first: an exact repeat, the pen x or y, the
    // size, or hinting. One case uses scale 2 at half the size, which gives the same 12 device
    // pixels from the same device pen start.
    struct Case {
        std::string text;
        float x, y, size, scale;
        bool hinted;
    } cases[] = {
        {"Move each knob, fader and pad once.", 3.3f, 20, 12, 1, true},
        {"Move each knob, fader and pad once.", 3.3f, 20, 12, 1, true},
        {"Move each knob, fader and pad once.", 3.55f, 20, 12, 1, true},
        {"Move each knob, fader and pad once.", 3.3f, 20.6f, 12, 1, true},
        {"Move each knob, fader and pad once.", 3.3f, 20, 16, 1, true},
        {"Move each knob, fader and pad once.", 3.3f, 20, 12, 1, false},
        // The same device pixel size and pen start at another scale: the same glyphs, another advance.
        {"Move each knob, fader and pad once.", 1.65f, 10, 6, 2, true},
        {"Επιλέξτε συσκευή · Изберете устройство", 7, 30, 13.5f, 1.25f, true},
        {"A\nBC 12 345,67", 2, 14, 11, 1, true},
        {longText, -200.5f, 40, 12, 1, true},
        {"Move each knob", nan, 20, 12, 1, true},
    };
    Font kept(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    ProbeLog log;
    // Runs two passes, so in the second pass every case meets layouts the kept Font made in the
    // first.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "pass " << pass << ": " << c.text.substr(0, 20) << " at " << c.x << ", " << c.y
                         << " size " << c.size << " scale " << c.scale);
            setFontHinting(c.hinted);
            // The fresh Font has never drawn, so its result serves as the reference.
            Font fresh(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
            PixelFrame a(kLineW, kLineH, c.scale), b(kLineW, kLineH, c.scale);
            log.records.clear();
            float fromKept = kept.drawText(a.canvas, c.text, c.x, c.y, c.size, 0xffe8e6dfu);
            float fromFresh = fresh.drawText(b.canvas, c.text, c.x, c.y, c.size, 0xffe8e6dfu);
            EXPECT_EQ(fromKept, fromFresh);
            a.ctx.end();
            b.ctx.end();
            auto pa = a.image.pixels();
            auto pb = b.image.pixels();
            int differing = 0;
            for (int y = 0; y < pa.height; ++y)
                differing += std::memcmp(pa.data + y * pa.stride, pb.data + y * pb.stride,
                                         std::size_t(pa.width) * 4) != 0;
            EXPECT_EQ(differing, 0);
            // The kept Font draws first and the fresh one second, so records come in pairs.
            ASSERT_EQ(log.records.size() % 2, 0u);
            if (log.records.size() == 2) {
                const TextProbe &k = log.records[0], &f = log.records[1];
                EXPECT_EQ(k.x, f.x);
                EXPECT_EQ(k.y, f.y);
                EXPECT_EQ(k.w, f.w);
                EXPECT_EQ(k.h, f.h);
            }
            // Only the NaN pen position reports nothing; every other case must produce its pair.
            EXPECT_EQ(log.records.empty(), std::isnan(c.x));
        }
    setFontHinting(true);
}
