/*
 * Checks kel::png::decode against libpng and against files assembled by hand. A parameterised
 * corpus test builds every legal colour type and depth with makeRecipe, has libpng encode it under
 * each filter and interlace choice, and requires our RGBA bytes to equal libpng's exactly. The
 * other tests assemble files chunk by chunk through chunk, ihdr, zlibOf, file and paletteFile, so
 * each file carries a single defect or feature. They cover refusal, sample expansion,
 * transparency, the pixel limit and the memory used. A refused file shows as an image of width 0,
 * height 0 and no pixels, which ours returns unchanged.
 */
#include "draw/Png.h"

#include "tests/draw/AllocationProbe.h"
#include "tests/support/PngOracle.h"
#include "tests/support/Rng.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>

namespace {

using kel::test::PngRecipe;
using kel::test::putSample;
using kel::test::RgbaImage;
using Bytes = std::vector<uint8_t>;
using kel::test::Rng;

// Samples per pixel for a PNG colour type: RGB 3, grey with alpha 2, RGBA 4. Grey (0) and palette
// (3) fall to the default of 1.
int channelsOf(int colourType) {
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// Smooth gradients with sprinkled noise, so that every filter has something to gain and lose.
PngRecipe makeRecipe(int colourType, int depth, uint32_t w, uint32_t h, bool transparency, uint32_t seed) {
    PngRecipe recipe;
    recipe.width = w;
    recipe.height = h;
    recipe.bitDepth = depth;
    recipe.colourType = colourType;
    Rng rng(seed);
    // Largest sample value for the depth, used as a mask below; for example, depth 4 gives 15.
    const uint32_t top = depth == 16 ? 0xFFFF : (1u << depth) - 1;
    uint32_t paletteSize = 0;
    if (colourType == 3) {
        // Depth 8 stops at 200 entries, so indices 200 to 255 never occur; lower depths use every
        // index they can hold, for example 4 at depth 2.
        paletteSize = std::min<uint32_t>(1u << depth, depth == 8 ? 200 : 1u << depth);
        for (uint32_t i = 0; i < paletteSize; ++i)
            recipe.palette.push_back({uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
        // tRNS covers only the first half of the palette plus one entry, so the decoder must give
        // the remaining entries opaque alpha.
        if (transparency)
            for (uint32_t i = 0; i < paletteSize / 2 + 1; ++i)
                recipe.paletteAlpha.push_back(uint8_t(rng()));
    }
    const int channels = channelsOf(colourType);
    // rows holds the packed samples without filter bytes; libpng adds those when it encodes.
    const size_t rowBytes = kel::test::packedRowBytes(recipe);
    recipe.rows.assign(rowBytes * h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                // A diagonal gradient that differs per channel. For example, x 2, y 1 and channel
                // 0 at depth 4 give 6 + 5 = 11, and 11 & 15 stays 11.
                uint32_t v = x * 3 + y * 5 + uint32_t(c) * 7;
                // At depth 16, multiplying by 257 spreads the gradient over both bytes, and x & 3
                // makes the low byte differ between neighbours.
                if (depth == 16)
                    v = v * 257 + (x & 3);
                // About one sample in five is replaced by a random value, which keeps any filter
                // from predicting every byte.
                if (rng() % 5 == 0)
                    v = rng();
                // A palette sample becomes an index below paletteSize, and any other is masked to
                // the depth. At depth 2 with four entries, 11 becomes 11 % 4 = 3.
                v = colourType == 3 ? v % paletteSize : v & top;
                putSample(&recipe.rows[y * rowBytes], size_t(x) * size_t(channels) + size_t(c), depth, v);
            }
    if (transparency && (colourType == 0 || colourType == 2)) {
        // The key is the first pixel's colour, which the gradient repeats elsewhere.
        recipe.hasKey = true;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* row = recipe.rows.data();
            uint32_t v = 0;
            // The key is read back from the packed first row: two big-endian bytes at depth 16,
            // one byte at depth 8, and for sub-byte grey the top bits of the first byte.
            if (depth == 16)
                v = uint32_t(row[2 * c]) << 8 | row[2 * c + 1];
            else if (depth == 8)
                v = row[c];
            else
                v = uint32_t(row[0] >> (8 - depth)) & top;
            recipe.key[size_t(c)] = uint16_t(v);
        }
    }
    return recipe;
}

// Decodes with a default limit of 2^26 pixels; tests that probe the limit pass their own.
kel::png::Image ours(const Bytes& file, uint64_t maxPixels = uint64_t(1) << 26) {
    return kel::png::decode(file.data(), file.size(), maxPixels);
}

struct Format {
    int colourType;
    int depth;
};

// Every combination of colour type and bit depth that PNG allows, 15 in all.
const Format kFormats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                           {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

class PngCorpus : public ::testing::TestWithParam<int> {};

// libpng writes the corpus; libpng, expanding palettes and small greys, turning tRNS into alpha, keeping the
// high byte of 16-bit samples and adding opaque alpha, gives the pixels ours must match exactly.
TEST_P(PngCorpus, DecodesToLibpngPixelsForEveryDepthFilterAndInterlace) {
    const int colourType = GetParam();
    struct Shape {
        uint32_t w, h;
        bool allFiltersOnly;
    } shapes[] = {{1, 1, false},    {3, 2, false},  {7, 9, false}, {33, 17, false},
                  {257, 257, true}, {257, 1, true}, {1, 257, true}};
    // Each single filter is tried alone, and PNG_ALL_FILTERS lets libpng choose per row.
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    // Counts the decodes, so that a colour type absent from kFormats cannot pass by testing
    // nothing.
    size_t decoded = 0;
    for (const Format& format : kFormats) {
        if (format.colourType != colourType)
            continue;
        // Only grey, RGB and palette images can carry tRNS; the alpha types are tested without it.
        const bool canKey = colourType == 0 || colourType == 2 || colourType == 3;
        for (bool transparency : {false, true}) {
            if (transparency && !canKey)
                continue;
            for (const Shape& shape : shapes)
                for (int filter : filters) {
                    // The three large shapes run only with the adaptive filter choice, which keeps
                    // the loop short.
                    if (shape.allFiltersOnly && filter != PNG_ALL_FILTERS)
                        continue;
                    // The seed depends on shape and filter, so each file gets its own noise while
                    // reruns stay repeatable.
                    PngRecipe recipe = makeRecipe(colourType, format.depth, shape.w, shape.h, transparency,
                                                  shape.w * 131 + shape.h + uint32_t(filter));
                    recipe.filters = filter;
                    recipe.idatSize = shape.w == 257 && shape.h == 257 ? 4096 : 0; // several IDAT chunks
                    // Holds the non-interlaced decode, which the interlaced file of the same
                    // recipe must reproduce exactly.
                    kel::png::Image twin;
                    for (bool interlaced : {false, true}) {
                        SCOPED_TRACE("depth " + std::to_string(format.depth) + " tRNS " +
                                     std::to_string(transparency) + " size " + std::to_string(shape.w) + "x" +
                                     std::to_string(shape.h) + " filter " + std::to_string(filter) +
                                     " interlaced " + std::to_string(interlaced));
                        recipe.interlaced = interlaced;
                        const Bytes file = kel::test::encodeWithLibpng(recipe);
                        ASSERT_FALSE(file.empty());
                        RgbaImage expected;
                        ASSERT_TRUE(kel::test::decodeWithLibpng(file.data(), file.size(), 1 << 26, expected));
                        const kel::png::Image image = ours(file);
                        ASSERT_EQ(image.width, shape.w);
                        ASSERT_EQ(image.height, shape.h);
                        ASSERT_TRUE(image.pixels == expected.pixels);
                        // The order of the interlace loop matters here: false comes first, so twin
                        // is always set before it is compared.
                        if (interlaced)
                            EXPECT_TRUE(image.pixels == twin.pixels);
                        else
                            twin = image;
                        ++decoded;
                    }
                }
        }
    }
    // A value outside the instantiated list would match no format and leave decoded at 0.
    EXPECT_GT(decoded, 0u);
}

std::string colourTypeName(const ::testing::TestParamInfo<int>& info) {
    // Indexed by colour type; the empty entries sit at 1 and 5, which the instantiation never
    // passes.
    static const char* names[] = {"Grey", "", "Rgb", "Palette", "GreyAlpha", "", "Rgba"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Png, PngCorpus, ::testing::Values(0, 2, 3, 4, 6), colourTypeName);

// Files built chunk by chunk with correct CRCs (computed by zlib), so each refusal has one cause.
Bytes chunk(const char* type, const Bytes& data) {
    Bytes out;
    // PNG chunk layout: a four-byte big-endian data length, the type, the data, then a CRC.
    const uint32_t n = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(n >> shift));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the offset of 4. crc32(0,
    // nullptr, 0) yields zlib's starting value.
    const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + 4, uInt(data.size() + 4));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(crc >> shift));
    return out;
}

// Width and height are written big-endian, followed by the five single-byte fields in PNG order,
// even though interlace comes before compression in the parameter list.
Bytes ihdr(uint32_t w, uint32_t h, int depth, int colourType, int interlace = 0, int compression = 0,
           int filter = 0) {
    Bytes d;
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            d.push_back(uint8_t(v >> shift));
    d.insert(d.end(), {uint8_t(depth), uint8_t(colourType), uint8_t(compression), uint8_t(filter),
                       uint8_t(interlace)});
    return chunk("IHDR", d);
}

Bytes zlibOf(const Bytes& raw) {
    uLongf n = compressBound(uLong(raw.size()));
    Bytes out(n);
    // Level 9 at the best of zlib's levels; n comes back as the real compressed size and trims the
    // buffer.
    compress2(out.data(), &n, raw.data(), uLong(raw.size()), 9);
    out.resize(n);
    return out;
}

Bytes file(std::initializer_list<Bytes> chunks) {
    // Writes the signature and the given chunks only; callers add IEND themselves, which lets the
    // NoIend case leave it out.
    Bytes out(kel::png::detail::signature, kel::png::detail::signature + 8);
    for (const Bytes& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A 4 x 2 palette image, depth 8: each row a filter byte 0 and four indices.
const Bytes kRaw = {0, 0, 1, 2, 3, 0, 3, 2, 1, 0};
// Four RGB entries: red, green, blue and a dark grey of 9, 9, 9.
const Bytes kPlte = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};

Bytes paletteFile(std::initializer_list<Bytes> middle) {
    // Always IHDR of a 4 x 2 palette image at depth 8, then the caller's chunks, then an empty
    // IEND.
    Bytes out = file({ihdr(4, 2, 8, 3)});
    for (const Bytes& c : middle)
        out.insert(out.end(), c.begin(), c.end());
    const Bytes end = chunk("IEND", {});
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

TEST(Png, DecodesAHandBuiltPaletteFileWithAncillaryChunksAndSplitData) {
    const Bytes z = zlibOf(kRaw);
    // Splitting the zlib stream after 3 bytes, with an empty IDAT between the halves, requires the
    // decoder to join consecutive IDAT data before inflating it.
    const Bytes a(z.begin(), z.begin() + 3), b(z.begin() + 3, z.end());
    const Bytes f =
        paletteFile({chunk("tEXt", {'k', 0, 'v'}), chunk("PLTE", kPlte), chunk("tRNS", {128}),
                     chunk("IDAT", a), chunk("IDAT", {}), chunk("IDAT", b), chunk("zzZz", {1, 2})});
    const kel::png::Image image = ours(f);
    ASSERT_EQ(image.width, 4u);
    ASSERT_EQ(image.height, 2u);
    // Straight RGBA, with no premultiplication. Row 0 has indices 0 to 3, so red carries tRNS
    // alpha 128 and the rest are opaque; row 1 holds the same entries reversed.
    const Bytes expected = {255, 0, 0, 128, 0, 255, 0,   255, 0, 0,   255, 255, 9,   9, 9, 255,
                            9,   9, 9, 255, 0, 0,   255, 255, 0, 255, 0,   255, 255, 0, 0, 128};
    EXPECT_TRUE(image.pixels == expected);
}

TEST(Png, RefusesEachMalformedOrMisplacedChunk) {
    const Bytes z = zlibOf(kRaw);
    const Bytes idat = chunk("IDAT", z);
    const Bytes plte = chunk("PLTE", kPlte);
    // shortRaw is one byte short of the 10 inflated bytes and longRaw one byte over. In badFilter,
    // byte 5 is the second row's filter byte, which is set to 5, past the highest filter type, 4.
    Bytes shortRaw(kRaw.begin(), kRaw.end() - 1), longRaw = kRaw, badFilter = kRaw;
    longRaw.push_back(0);
    badFilter[5] = 5;
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"PlteAfterIdat", paletteFile({plte, idat, plte})},
        {"SecondPlte", paletteFile({plte, plte, idat})},
        {"PlteNotMultipleOf3", paletteFile({chunk("PLTE", {1, 2, 3, 4}), idat})},
        {"PlteEmpty", paletteFile({chunk("PLTE", {}), idat})},
        {"PlteAbove256Entries", paletteFile({chunk("PLTE", Bytes(771, 1)), idat})},
        {"PlteMoreEntriesThanDepthAllows", file({ihdr(4, 2, 1, 3), chunk("PLTE", Bytes(9, 1)),
                                                 chunk("IDAT", zlibOf({0, 0, 0, 0})), chunk("IEND", {})})},
        {"PlteInGreyImage", file({ihdr(4, 2, 8, 0), plte, idat, chunk("IEND", {})})},
        {"PlteInGreyAlphaImage", file({ihdr(2, 2, 8, 4), plte, idat, chunk("IEND", {})})},
        {"TrnsAfterIdat", paletteFile({plte, idat, chunk("tRNS", {1})})},
        {"SecondTrns", paletteFile({plte, chunk("tRNS", {1}), chunk("tRNS", {1}), idat})},
        {"TrnsBeforePlte", paletteFile({chunk("tRNS", {1}), plte, idat})},
        {"TrnsLongerThanPalette", paletteFile({plte, chunk("tRNS", {1, 2, 3, 4, 5}), idat})},
        {"TrnsInRgbaImage", file({ihdr(1, 2, 8, 6), chunk("tRNS", {0, 0, 0, 0, 0, 0}),
                                  chunk("IDAT", zlibOf(Bytes(10, 0))), chunk("IEND", {})})},
        {"TrnsInGreyAlphaImage", file({ihdr(2, 2, 8, 4), chunk("tRNS", {0, 0}),
                                       chunk("IDAT", zlibOf(Bytes(10, 0))), chunk("IEND", {})})},
        {"GreyTrnsOfWrongLength",
         file({ihdr(4, 2, 8, 0), chunk("tRNS", {0, 0, 0, 0}), idat, chunk("IEND", {})})},
        {"RgbTrnsOfWrongLength", file({ihdr(1, 2, 8, 2), chunk("tRNS", {0, 0}),
                                       chunk("IDAT", zlibOf(Bytes(8, 0))), chunk("IEND", {})})},
        {"IdatNotConsecutive",
         paletteFile({plte, chunk("IDAT", Bytes(z.begin(), z.begin() + 4)), chunk("tEXt", {'k', 0}),
                      chunk("IDAT", Bytes(z.begin() + 4, z.end()))})},
        {"UnknownCriticalChunk", paletteFile({plte, chunk("CRIT", {1}), idat})},
        {"SecondIhdr", paletteFile({plte, ihdr(4, 2, 8, 3), idat})},
        {"NoPlteForPaletteImage", paletteFile({idat})},
        {"NoIdat", paletteFile({plte})},
        {"NoIend", file({ihdr(4, 2, 8, 3), plte, idat})},
        {"IendWithData", file({ihdr(4, 2, 8, 3), plte, idat, chunk("IEND", {0})})},
        {"InflatedDataOneShort", paletteFile({plte, chunk("IDAT", zlibOf(shortRaw))})},
        {"InflatedDataOneLong", paletteFile({plte, chunk("IDAT", zlibOf(longRaw))})},
        {"UnknownFilterByte", paletteFile({plte, chunk("IDAT", zlibOf(badFilter))})},
        {"IdatNotZlib", paletteFile({plte, chunk("IDAT", kRaw)})},
        {"CompressionMethod1", file({ihdr(4, 2, 8, 3, 0, 1), plte, idat, chunk("IEND", {})})},
        {"FilterMethod1", file({ihdr(4, 2, 8, 3, 0, 0, 1), plte, idat, chunk("IEND", {})})},
        {"InterlaceMethod2", file({ihdr(4, 2, 8, 3, 2), plte, idat, chunk("IEND", {})})},
        {"RgbOfDepth4", file({ihdr(4, 2, 4, 2), idat, chunk("IEND", {})})},
        {"PaletteOfDepth16", file({ihdr(4, 2, 16, 3), plte, idat, chunk("IEND", {})})},
        {"ColourType5", file({ihdr(4, 2, 8, 5), idat, chunk("IEND", {})})},
        {"WidthZero", file({ihdr(0, 2, 8, 3), plte, idat, chunk("IEND", {})})},
        {"Width2Pow31", file({ihdr(0x80000000u, 2, 8, 3), plte, idat, chunk("IEND", {})})},
    };
    // Any refusal must give the empty image in full: zero width and height and no pixel bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kel::png::Image image = ours(c.file);
        EXPECT_EQ(image.width, 0u);
        EXPECT_EQ(image.height, 0u);
        EXPECT_TRUE(image.pixels.empty());
    }
    // The pieces themselves are sound: put together in order they decode.
    EXPECT_EQ(ours(paletteFile({plte, idat})).width, 4u);
}

TEST(Png, RefusesTheFileWhenAnySingleByteIsCorrupted) {
    const Bytes z = zlibOf(kRaw);
    const Bytes good = paletteFile({chunk("tEXt", {'k', 0, 'v'}), chunk("PLTE", kPlte), chunk("tRNS", {7}),
                                    chunk("IDAT", Bytes(z.begin(), z.begin() + 5)),
                                    chunk("IDAT", Bytes(z.begin() + 5, z.end()))});
    ASSERT_EQ(ours(good).width, 4u);
    // Flipping the lowest and the highest bit of every byte touches the signature, the length
    // fields and the CRC-covered bytes; each change must lead to refusal.
    for (size_t i = 0; i < good.size(); ++i)
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80)}) {
            SCOPED_TRACE("byte " + std::to_string(i) + " flip " + std::to_string(flip));
            Bytes bad = good;
            bad[i] ^= flip;
            EXPECT_TRUE(ours(bad).pixels.empty());
        }
    // Every truncation, from one byte up to one short of the whole, must be refused as well.
    for (size_t cut = 1; cut < good.size(); ++cut) {
        SCOPED_TRACE("cut to " + std::to_string(cut));
        EXPECT_TRUE(ours(Bytes(good.begin(), good.begin() + long(cut))).pixels.empty());
    }
}

TEST(Png, SmallGreyDepthsScaleToTheFullRange) {
    struct Case {
        int depth;
        Bytes raw; // one row: filter byte, packed samples of 0 .. 2^depth - 1
        Bytes greys;
    } cases[] = {
        {1, {0, 0x40}, {0, 255}}, {2, {0, 0x1B}, {0, 85, 170, 255}}, {4, {0, 0x01, 0x7F}, {0, 17, 119, 255}}};
    // Samples are scaled to 255 / (2^depth - 1): depth 2 packs 0x1B as 0, 1, 2, 3 and gives steps
    // of 85; depth 4 takes 0x01 and 0x7F as 0, 1, 7, 15 and gives steps of 17.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const uint32_t w = uint32_t(c.greys.size());
        const kel::png::Image image =
            ours(file({ihdr(w, 1, c.depth, 0), chunk("IDAT", zlibOf(c.raw)), chunk("IEND", {})}));
        ASSERT_EQ(image.width, w);
        for (uint32_t x = 0; x < w; ++x) {
            const Bytes px(image.pixels.begin() + 4 * x, image.pixels.begin() + 4 * x + 4);
            EXPECT_EQ(px, (Bytes{c.greys[x], c.greys[x], c.greys[x], 255}));
        }
    }
}

TEST(Png, PaletteIndexBeyondThePaletteGivesOpaqueBlack) {
    // A palette of two entries, both with alpha 0. Row 0 indexes 0, 1, 2 and 255, so the last two
    // indices fall outside the palette.
    const kel::png::Image image =
        ours(paletteFile({chunk("PLTE", {10, 20, 30, 40, 50, 60}), chunk("tRNS", {0, 0}),
                          chunk("IDAT", zlibOf({0, 0, 1, 2, 255, 0, 0, 0, 0, 0}))}));
    ASSERT_EQ(image.width, 4u);
    const Bytes firstRow(image.pixels.begin(), image.pixels.begin() + 16);
    // The first two pixels keep their colour although their alpha is 0, because the output is
    // straight RGBA.
    EXPECT_EQ(firstRow, (Bytes{10, 20, 30, 0, 40, 50, 60, 0, 0, 0, 0, 255, 0, 0, 0, 255}));
}

TEST(Png, GreyKeyMakesExactlyTheMatchingSamplesTransparent) {
    struct Case {
        int depth;
        Bytes raw;
        Bytes key;
        Bytes alphas;
    } cases[] = {{8, {0, 5, 6, 5}, {0, 5}, {0, 255, 0}},
                 {16, {0, 0x12, 0x34, 0x12, 0x35}, {0x12, 0x34}, {0, 255}},
                 {2, {0, 0x1B}, {0, 2}, {255, 255, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const uint32_t w = uint32_t(c.alphas.size());
        const kel::png::Image image = ours(file(
            {ihdr(w, 1, c.depth, 0), chunk("tRNS", c.key), chunk("IDAT", zlibOf(c.raw)), chunk("IEND", {})}));
        ASSERT_EQ(image.width, w);
        for (uint32_t x = 0; x < w; ++x)
            EXPECT_EQ(image.pixels[4 * x + 3], c.alphas[x]) << "pixel " << x;
        // The colour of a keyed pixel is kept.
        EXPECT_EQ(image.pixels[0], c.depth == 2 ? 0 : c.raw[1]);
    }
}

// The palette image has 4 x 2 = 8 pixels, so a limit of 8 passes and a limit of 7 refuses.
TEST(Png, PixelLimitIsInclusive) {
    const Bytes f = paletteFile({chunk("PLTE", kPlte), chunk("IDAT", zlibOf(kRaw))});
    EXPECT_EQ(ours(f, 8).width, 4u);
    EXPECT_TRUE(ours(f, 7).pixels.empty());
}

TEST(Png, HugeDimensionsWithATinyIdatFailAtOnceInBoundedMemory) {
    struct Case {
        const char* name;
        uint32_t w, h;
        int colourType;
    } cases[] = {{"Largest", 0x7FFFFFFF, 0x7FFFFFFF, 6},
                 {"AboveTheCeiling", 20000, 20000, 6},
                 {"JustBelowTheCeiling", 16000, 16000, 6},
                 {"WideRgb16", 0x7FFFFFFF, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Case WideRgb16 uses depth 16 RGB; the rest use RGBA at depth 8. Each file carries just
        // 1000 zero bytes of image data, compressed.
        const Bytes f = file({ihdr(c.w, c.h, c.colourType == 2 ? 16 : 8, c.colourType),
                              chunk("IDAT", zlibOf(Bytes(1000, 0))), chunk("IEND", {})});
        kel::test::resetLargestAllocation();
        // With the pixel limit lifted, refusal has to come from the other checks without reserving
        // a buffer for the declared size.
        const kel::png::Image image = ours(f, UINT64_MAX);
        EXPECT_TRUE(image.pixels.empty());
        // No single allocation may reach 2 MiB, whatever the declared dimensions.
        EXPECT_LT(kel::test::largestAllocation(), size_t(2) << 20);
    }
}

TEST(Png, OneByOneRgbaDecodesToItsFourBytes) {
    // A single RGBA row, made of filter byte 0 and four samples, must come out as those four bytes
    // unchanged.
    const Bytes f = file({ihdr(1, 1, 8, 6), chunk("IDAT", zlibOf({0, 1, 2, 3, 4})), chunk("IEND", {})});
    EXPECT_EQ(ours(f).pixels, (Bytes{1, 2, 3, 4}));
}

} // namespace
