/*
 * Decodes a PNG held in memory into 8-bit RGBA. parseHeader reads IHDR, walkChunks checks every
 * CRC and the chunk order while collecting PLTE, tRNS and the IDAT spans, and filteredSize fixes
 * the exact inflated size. inflateRows then inflates the IDAT data, and writePixels unfilters each
 * pass in place before convertLine spreads its pixels into the image. Every stage returns false or
 * 0 to refuse, and decodeChecked turns any refusal into an empty Image. decode also turns a thrown
 * std::exception into one. Sizes are checked against kMaxBufferBytes before the row and pixel
 * buffers are allocated.
 */
#include "draw/Png.h"

#include "draw/Crc32.h"
#include "draw/Inflate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::png {
namespace detail {

// The PNG file signature, compared by parseHeader against the first eight bytes.
const uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Adam7 passes as first column, first row, column step and row step; every image pixel falls in
// exactly one pass.
const Pass adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

namespace {

// PNG stores lengths, sizes and CRCs big-endian.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool isType(const uint8_t* type, const char (&name)[5]) {
    return std::memcmp(type, name, 4) == 0;
}

// Samples per pixel: RGB (2) has 3, grey with alpha (4) has 2 and RGBA (6) has 4; grey (0),
// palette (3) and any other value have 1.
int channelsOf(int colourType) {
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// a is left, b above and c upper-left; the pick is whichever of them is nearest a+b−c, with ties
// going to a, then b. Example: a 10, b 20, c 15 gives pa 5, pb 5, pc 0, so c.
inline uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

#if defined(__SSE2__)
// Copies Bpp bytes (3 or 4) into the low word and widens each to a 16-bit lane, so the sums and
// differences below cannot wrap; for 3 bytes the fourth lane is 0.
template <size_t Bpp> inline __m128i loadPixel(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

// Writes back only Bpp bytes, so a 3-byte store never overwrites the next pixel.
template <size_t Bpp> inline void storePixel(uint8_t* p, __m128i x) {
    const uint32_t v = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
    std::memcpy(p, &v, Bpp);
}

// Computes |x| as max(x, −x); the inputs stay within ±510, so the negation fits 16 bits.
inline __m128i abs16(__m128i x) {
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

// Paeth for 3 or 4 bytes per pixel: one pixel's bytes in 16-bit lanes at a time, same choices as the scalar
// rule.
template <size_t Bpp> void paethPixels(uint8_t* row, const uint8_t* prior, size_t rowBytes) {
    // Keeps each lane to its low byte, giving the modulo-256 add of the filter.
    const __m128i mask = _mm_set1_epi16(0xFF);
    // The left and upper-left pixels of the first pixel count as zero, as in the scalar rule.
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (size_t i = 0; i < rowBytes; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(prior + i);
        const __m128i x = loadPixel<Bpp>(row + i);
        // These match paeth: pa = |b−c|, pb = |a−c| and pc = |(b−c)+(a−c)|.
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // useA where pa is smallest, useB only where pa is not but pb is; elsewhere c remains,
        // which gives the scalar tie order.
        const __m128i useA = _mm_cmpeq_epi16(smallest, pa);
        const __m128i useB = _mm_andnot_si128(useA, _mm_cmpeq_epi16(smallest, pb));
        // Bitwise select: start from c, take b under useB, then a under useA.
        __m128i pred = _mm_xor_si128(c, _mm_and_si128(_mm_xor_si128(c, b), useB));
        pred = _mm_xor_si128(pred, _mm_and_si128(_mm_xor_si128(pred, a), useA));
        const __m128i result = _mm_and_si128(_mm_add_epi16(x, pred), mask);
        storePixel<Bpp>(row + i, result);
        // The reconstructed pixel becomes the next left neighbour, and this prior pixel becomes
        // the next upper-left.
        a = result;
        c = b;
    }
}
#endif

template <size_t Bpp> void paethRow(uint8_t* row, const uint8_t* prior, size_t rowBytes) {
#if defined(__SSE2__)
    if constexpr (Bpp == 3 || Bpp == 4) {
        paethPixels<Bpp>(row, prior, rowBytes);
        return;
    }
#endif
    // The first Bpp bytes have no left neighbour, so the predictor reduces to the byte above.
    const size_t head = std::min(Bpp, rowBytes);
    for (size_t i = 0; i < head; ++i)
        row[i] = uint8_t(row[i] + prior[i]);
    for (size_t i = Bpp; i < rowBytes; ++i)
        row[i] = uint8_t(row[i] + paeth(row[i - Bpp], prior[i], prior[i - Bpp]));
}

template <size_t Bpp>
bool unfilterRows(uint8_t* rows, size_t rowCount, size_t rowBytes, const uint8_t* zeros) {
    // The row above the first counts as all zeros.
    const uint8_t* prior = zeros;
    for (size_t r = 0; r < rowCount; ++r) {
        // Each row is stored behind its filter byte, hence the stride of rowBytes + 1.
        uint8_t* line = rows + r * (rowBytes + 1);
        // Only filter types 0 to 4 exist; a higher byte refuses the image.
        if (line[0] > 4)
            return false;
        unfilterRow<Bpp>(line[0], line + 1, prior, rowBytes);
        // The next row predicts from this row after unfiltering, so rows must go top to bottom.
        prior = line + 1;
    }
    return true;
}

// Sub-byte samples are packed from the most significant bit. Example: depth 2, i 5 gives bit 10,
// byte 1, shift 4, so (s[1] >> 4) & 3.
inline uint32_t sampleAt(const uint8_t* samples, uint32_t i, int depth) {
    const uint32_t bit = i * uint32_t(depth);
    const int shift = 8 - depth - int(bit & 7);
    return (samples[bit >> 3] >> shift) & ((1u << depth) - 1);
}

inline void put(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// 16-bit samples keep their high byte but match the key on the full value. Lower depths scale to
// 0–255, e.g. depth 2 with v 2 gives 2·255/3 = 170. Only a keyed sample gets alpha 0; all others
// get 255.
void convertGrey(const Colour& colour, const uint8_t* s, uint32_t count, uint8_t* out, size_t step) {
    const int depth = colour.bitDepth;
    if (depth == 16) {
        for (uint32_t i = 0; i < count; ++i, out += step) {
            const uint32_t v = uint32_t(s[2 * i]) << 8 | s[2 * i + 1];
            put(out, s[2 * i], s[2 * i], s[2 * i], colour.hasKey && v == colour.key[0] ? 0 : 255);
        }
    } else if (depth == 8) {
        for (uint32_t i = 0; i < count; ++i, out += step)
            put(out, s[i], s[i], s[i], colour.hasKey && s[i] == colour.key[0] ? 0 : 255);
    } else {
        const uint32_t top = (1u << depth) - 1;
        for (uint32_t i = 0; i < count; ++i, out += step) {
            const uint32_t v = sampleAt(s, i, depth);
            const uint8_t g = uint8_t(v * 255 / top);
            put(out, g, g, g, colour.hasKey && v == colour.key[0] ? 0 : 255);
        }
    }
}

// 16-bit samples are matched against the three keys on full values but written as high bytes;
// 8-bit samples without a key skip the comparison.
void convertRgb(const Colour& colour, const uint8_t* s, uint32_t count, uint8_t* out, size_t step) {
    if (colour.bitDepth == 16) {
        for (uint32_t i = 0; i < count; ++i, out += step, s += 6) {
            const bool keyed = colour.hasKey && (uint32_t(s[0]) << 8 | s[1]) == colour.key[0] &&
                               (uint32_t(s[2]) << 8 | s[3]) == colour.key[1] &&
                               (uint32_t(s[4]) << 8 | s[5]) == colour.key[2];
            put(out, s[0], s[2], s[4], keyed ? 0 : 255);
        }
    } else if (!colour.hasKey) {
        for (uint32_t i = 0; i < count; ++i, out += step, s += 3)
            put(out, s[0], s[1], s[2], 255);
    } else {
        for (uint32_t i = 0; i < count; ++i, out += step, s += 3) {
            const bool keyed = s[0] == colour.key[0] && s[1] == colour.key[1] && s[2] == colour.key[2];
            put(out, s[0], s[1], s[2], keyed ? 0 : 255);
        }
    }
}

// An index at or past the palette size gives opaque black.
void convertPalette(const Colour& colour, const uint8_t* s, uint32_t count, uint8_t* out, size_t step) {
    static const uint8_t black[4] = {0, 0, 0, 255};
    for (uint32_t i = 0; i < count; ++i, out += step) {
        const uint32_t index = colour.bitDepth == 8 ? s[i] : sampleAt(s, i, colour.bitDepth);
        std::memcpy(out, int32_t(index) < colour.paletteSize ? colour.palette[index] : black, 4);
    }
}

// Checked sizes: false when the product leaves 64 bits or passes the buffer ceiling.
bool checkedMul(uint64_t a, uint64_t b, uint64_t& result) {
    // __builtin_mul_overflow is the GCC/Clang overflow check; a true return also needs the product
    // within kMaxBufferBytes.
    return !__builtin_mul_overflow(a, b, &result) && result <= kMaxBufferBytes;
}

// Rounds up to whole bytes, e.g. width 5 at 2 bits is 10 bits, so 2 bytes.
uint64_t rowBytesOf(uint64_t width, uint64_t bitsPerPixel) {
    return (width * bitsPerPixel + 7) / 8;
}

// Counts columns or rows start, start+delta, ... below size. Example: size 10, start 4, delta 8
// gives 1; a start at or past size gives 0.
uint32_t passSize(uint32_t size, uint32_t start, uint32_t delta) {
    return start < size ? (size - start + delta - 1) / delta : 0;
}

// What the chunk walk collects: the colour rules and where the compressed rows lie.
struct Chunks {
    Colour colour;
    std::vector<std::pair<size_t, size_t>> idat; // offset and length of each IDAT chunk's data
    uint64_t idatTotal = 0;
    const uint8_t* trns = nullptr;
    size_t trnsLength = 0;
};

// A palette holds 1 to 256 three-byte entries and is refused for grey types. For palette images it
// is also limited to 2^bitDepth entries; every alpha starts at 255 until tRNS changes it.
bool readPalette(const Info& info, const uint8_t* body, uint32_t len, Colour& colour) {
    const int ct = info.colourType;
    if (len % 3 != 0 || len < 3 || len > 768 || ct == 0 || ct == 4)
        return false;
    if (ct == 3 && len / 3 > (1u << info.bitDepth))
        return false;
    colour.paletteSize = int32_t(len / 3);
    for (int32_t i = 0; i < colour.paletteSize; ++i) {
        std::memcpy(colour.palette[i], body + 3 * i, 3);
        colour.palette[i][3] = 255;
    }
    return true;
}

// Walks the chunks after IHDR up to IEND, checking every CRC and the order the format requires.
bool walkChunks(const uint8_t* p, size_t length, const Info& info, Chunks& chunks) {
    bool idatEnded = false, seenPlte = false;
    // 33 is the signature (8) plus IHDR (length, type, 13 bytes, CRC), which parseHeader has
    // checked.
    for (size_t at = 33;;) {
        // Every chunk needs 12 bytes for its length, type and CRC; at never passes length, because
        // each step was bounds-checked.
        if (length - at < 12)
            return false;
        const uint32_t len = be32(p + at);
        // Lengths of 2^31 or more are refused, and the body plus its CRC must fit in what remains.
        if (len >= 0x80000000u || len > length - at - 12)
            return false;
        const uint8_t* type = p + at + 4;
        const uint8_t* body = p + at + 8;
        // The CRC covers the type and body and is stored right after the body.
        if (kel::detail::crc::crc32(type, size_t(len) + 4) != be32(body + len))
            return false;
        const bool seenIdat = !chunks.idat.empty();
        if (isType(type, "IDAT")) {
            if (idatEnded)
                return false;
            chunks.idat.emplace_back(at + 8, len);
            chunks.idatTotal += len;
        } else if (isType(type, "IEND")) {
            return len == 0 && seenIdat;
        } else {
            // Any other chunk after an IDAT ends the IDAT run, so a later IDAT is refused.
            idatEnded = seenIdat;
            if (isType(type, "PLTE")) {
                // The format puts tRNS after PLTE; a palette that comes later would change what tRNS meant.
                if (seenIdat || seenPlte || chunks.trns != nullptr ||
                    !readPalette(info, body, len, chunks.colour))
                    return false;
                seenPlte = true;
            } else if (isType(type, "tRNS")) {
                if (seenIdat || chunks.trns != nullptr)
                    return false;
                chunks.trns = body;
                chunks.trnsLength = len;
            } else if (isType(type, "IHDR") || (type[0] & 0x20) == 0) {
                return false;
            }
        }
        at += 12 + size_t(len);
    }
}

// Grey takes one 16-bit key and RGB takes three. A palette image takes one alpha per entry, up to
// paletteSize, and the rest stay 255. Alpha colour types refuse tRNS.
bool applyTransparency(const Info& info, const uint8_t* t, size_t length, Colour& colour) {
    switch (info.colourType) {
    case 0:
        if (length != 2)
            return false;
        colour.key[0] = uint32_t(t[0]) << 8 | t[1];
        colour.hasKey = true;
        return true;
    case 2:
        if (length != 6)
            return false;
        for (int i = 0; i < 3; ++i)
            colour.key[i] = uint32_t(t[2 * i]) << 8 | t[2 * i + 1];
        colour.hasKey = true;
        return true;
    case 3:
        if (length > size_t(colour.paletteSize))
            return false;
        for (size_t i = 0; i < length; ++i)
            colour.palette[i][3] = t[i];
        return true;
    default:
        return false;
    }
}

// The size of the filtered rows, or 0 when it passes the ceiling.
uint64_t filteredSize(const Info& info, uint64_t bitsPerPixel) {
    // Each row is one filter byte plus its data. Interlaced images sum only their non-empty
    // passes; for example, a 1×1 image has only the first pass.
    const uint32_t width = uint32_t(info.width), height = uint32_t(info.height);
    if (!info.interlaced) {
        uint64_t size = 0;
        return checkedMul(height, rowBytesOf(width, bitsPerPixel) + 1, size) ? size : 0;
    }
    uint64_t total = 0;
    for (const Pass& pass : adam7) {
        const uint32_t pw = passSize(width, pass.x0, pass.dx), ph = passSize(height, pass.y0, pass.dy);
        uint64_t size = 0;
        if (pw == 0 || ph == 0)
            continue;
        if (!checkedMul(ph, rowBytesOf(pw, bitsPerPixel) + 1, size))
            return 0;
        total += size;
    }
    return total <= kMaxBufferBytes ? total : 0;
}

// A single IDAT is inflated straight from the file. Several are joined first, because one zlib
// stream runs across them. decodeChecked still requires exactly expected bytes back.
flate::Output inflateRows(const uint8_t* p, const Chunks& chunks, uint64_t expected) {
    // Deflate expands at most about 1032 times; the hint never reserves more than the data can produce.
    const uint64_t hint = std::min<uint64_t>(expected, chunks.idatTotal * 1032);
    if (chunks.idat.size() == 1)
        return flate::inflateZlib(p + chunks.idat[0].first, chunks.idat[0].second, size_t(expected),
                                  size_t(hint));
    std::vector<uint8_t> joined;
    joined.reserve(size_t(chunks.idatTotal));
    for (const auto& [offset, size] : chunks.idat)
        joined.insert(joined.end(), p + offset, p + offset + size);
    return flate::inflateZlib(joined.data(), joined.size(), size_t(expected), size_t(hint));
}

// Unfilters the rows (pass by pass when interlaced) and converts them into the image.
bool writePixels(const Info& info, const Colour& colour, uint64_t bitsPerPixel, uint8_t* data, Image& image) {
    const uint64_t width = uint32_t(info.width);
    // Filters work on whole bytes per pixel, and sub-byte depths use 1. For example, 16-bit grey
    // with alpha has 32 bits, so 4.
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8);
    // A non-interlaced image is one pass covering every pixel.
    const Pass whole = {0, 0, 1, 1};
    const Pass* passes = info.interlaced ? adam7 : &whole;
    const size_t passCount = info.interlaced ? 7 : 1;
    for (size_t k = 0; k < passCount; ++k) {
        const Pass& pass = passes[k];
        const uint32_t pw = passSize(uint32_t(width), pass.x0, pass.dx);
        const uint32_t ph = passSize(uint32_t(info.height), pass.y0, pass.dy);
        // An empty pass has no rows in the data, so it is skipped without moving data.
        if (pw == 0 || ph == 0)
            continue;
        const size_t rowBytes = size_t(rowBytesOf(pw, bitsPerPixel));
        if (!unfilter(data, ph, rowBytes, bpp))
            return false;
        for (uint32_t r = 0; r < ph; ++r) {
            const uint64_t y = pass.y0 + uint64_t(r) * pass.dy;
            // Row r of the pass is image row y0 + r·dy, starting at column x0 and stepping dx
            // pixels.
            convertLine(colour, data + r * (rowBytes + 1) + 1, pw, &image.pixels[(y * width + pass.x0) * 4],
                        size_t(pass.dx) * 4);
        }
        // The passes' filtered rows follow one another in the data.
        data += ph * (rowBytes + 1);
    }
    return true;
}

// Runs the stages in order and returns an empty Image at the first refusal; the pixel buffer is
// sized only after the chunks, colour rules and inflated size have been checked.
Image decodeChecked(const uint8_t* p, size_t length, uint64_t maxPixels) {
    Info info;
    if (p == nullptr || !parseHeader(p, length, info))
        return {};
    const uint64_t width = uint32_t(info.width), height = uint32_t(info.height);
    uint64_t pixelBytes = 0;
    // Width and height are positive int32 values, so their product fits in 64 bits; it must stay
    // within maxPixels, and its 4-byte RGBA size within the ceiling.
    if (width * height > maxPixels || !checkedMul(width * height, 4, pixelBytes))
        return {};
    // The IHDR CRC covers bytes 12 to 28 (type and 13-byte body) and is stored at 29.
    if (kel::detail::crc::crc32(p + 12, 17) != be32(p + 29))
        return {};

    Chunks chunks;
    chunks.colour.colourType = info.colourType;
    chunks.colour.bitDepth = info.bitDepth;
    // Palette images need a PLTE chunk.
    if (!walkChunks(p, length, info, chunks) || (info.colourType == 3 && chunks.colour.paletteSize == 0))
        return {};
    // tRNS is applied after the walk, once the palette is known.
    if (chunks.trns != nullptr && !applyTransparency(info, chunks.trns, chunks.trnsLength, chunks.colour))
        return {};

    const uint64_t bitsPerPixel = uint64_t(info.bitDepth) * uint64_t(channelsOf(info.colourType));
    const uint64_t expected = filteredSize(info, bitsPerPixel);
    if (expected == 0)
        return {};
    flate::Output rows = inflateRows(p, chunks, expected);
    // A stream that inflates to fewer or more bytes than the header implies is refused.
    if (!rows.ok || rows.bytes.size() != expected)
        return {};

    Image image;
    // Starts zero-filled; every pixel is then written by exactly one pass.
    image.pixels.assign(size_t(pixelBytes), 0);
    if (!writePixels(info, chunks.colour, bitsPerPixel, rows.bytes.data(), image))
        return {};
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    return image;
}

} // namespace

// Each colour type allows only certain bit depths, and any other type is refused.
bool headerValid(const Info& info) {
    if (info.width <= 0 || info.height <= 0)
        return false;
    const int d = info.bitDepth;
    switch (info.colourType) {
    case 0:
        return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
    case 3:
        return d == 1 || d == 2 || d == 4 || d == 8;
    case 2:
    case 4:
    case 6:
        return d == 8 || d == 16;
    default:
        return false;
    }
}

// Bytes 16 and 20 hold width and height, 24 the depth and 25 the colour type. Bytes 26 and 27
// (compression and filter method) must be 0 and byte 28 (interlace) 0 or 1. A size of 2^31 or more
// turns negative in int32, and headerValid refuses it.
bool parseHeader(const uint8_t* data, size_t length, Info& info) {
    if (length < 33 || std::memcmp(data, signature, 8) != 0)
        return false;
    if (be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    if (data[26] != 0 || data[27] != 0 || data[28] > 1)
        return false;
    info.width = int32_t(be32(data + 16));
    info.height = int32_t(be32(data + 20));
    info.bitDepth = data[24];
    info.colourType = data[25];
    info.interlaced = data[28] == 1;
    return headerValid(info);
}

// Filter 1 adds the byte Bpp to the left, leaving the first Bpp bytes as they are. Filter 2 adds
// the byte above. Filter 3 adds the floored mean of left and above, with left as 0 at the head.
// Filter 4 uses Paeth. Filter 0 and other values change nothing.
template <size_t Bpp> void unfilterRow(int filter, uint8_t* row, const uint8_t* prior, size_t rowBytes) {
    const size_t head = std::min(Bpp, rowBytes);
    switch (filter) {
    case 1:
        for (size_t i = Bpp; i < rowBytes; ++i)
            row[i] = uint8_t(row[i] + row[i - Bpp]);
        break;
    case 2:
        for (size_t i = 0; i < rowBytes; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        break;
    case 3:
        for (size_t i = 0; i < head; ++i)
            row[i] = uint8_t(row[i] + (prior[i] >> 1));
        for (size_t i = Bpp; i < rowBytes; ++i)
            row[i] = uint8_t(row[i] + ((row[i - Bpp] + prior[i]) >> 1));
        break;
    case 4:
        paethRow<Bpp>(row, prior, rowBytes);
        break;
    default:
        break;
    }
}

// One instance for each byte count that unfilter dispatches to.
template void unfilterRow<1>(int, uint8_t*, const uint8_t*, size_t);
template void unfilterRow<2>(int, uint8_t*, const uint8_t*, size_t);
template void unfilterRow<3>(int, uint8_t*, const uint8_t*, size_t);
template void unfilterRow<4>(int, uint8_t*, const uint8_t*, size_t);
template void unfilterRow<6>(int, uint8_t*, const uint8_t*, size_t);
template void unfilterRow<8>(int, uint8_t*, const uint8_t*, size_t);

bool unfilter(uint8_t* rows, size_t rowCount, size_t rowBytes, size_t bytesPerPixel) {
    // Stands in for the row above the first row.
    const std::vector<uint8_t> zeros(rowBytes, 0);
    switch (bytesPerPixel) {
    case 1:
        return unfilterRows<1>(rows, rowCount, rowBytes, zeros.data());
    case 2:
        return unfilterRows<2>(rows, rowCount, rowBytes, zeros.data());
    case 3:
        return unfilterRows<3>(rows, rowCount, rowBytes, zeros.data());
    case 4:
        return unfilterRows<4>(rows, rowCount, rowBytes, zeros.data());
    case 6:
        return unfilterRows<6>(rows, rowCount, rowBytes, zeros.data());
    case 8:
        return unfilterRows<8>(rows, rowCount, rowBytes, zeros.data());
    default:
        // Other byte counts are refused.
        return false;
    }
}

void convertLine(const Colour& colour, const uint8_t* samples, uint32_t count, uint8_t* out, size_t outStep) {
    const uint8_t* s = samples;
    // Grey with alpha and RGBA keep the high byte of 16-bit samples. 8-bit RGBA written to
    // adjacent pixels is already in output order, so it is copied whole. Unknown types leave out
    // untouched.
    switch (colour.colourType) {
    case 0:
        convertGrey(colour, s, count, out, outStep);
        break;
    case 2:
        convertRgb(colour, s, count, out, outStep);
        break;
    case 3:
        convertPalette(colour, s, count, out, outStep);
        break;
    case 4: {
        const size_t w = colour.bitDepth == 16 ? 2 : 1;
        for (uint32_t i = 0; i < count; ++i, out += outStep, s += 2 * w)
            put(out, s[0], s[0], s[0], s[w]);
        break;
    }
    case 6:
        if (colour.bitDepth == 8 && outStep == 4) {
            std::memcpy(out, s, size_t(count) * 4);
        } else {
            const size_t w = colour.bitDepth == 16 ? 2 : 1;
            for (uint32_t i = 0; i < count; ++i, out += outStep, s += 4 * w)
                put(out, s[0], s[w], s[2 * w], s[3 * w]);
        }
        break;
    default:
        break;
    }
}

} // namespace detail

// std::exception from the decoder, such as a failed allocation, becomes an empty Image.
Image decode(const void* data, size_t length, uint64_t maxPixels) {
    try {
        return detail::decodeChecked(static_cast<const uint8_t*>(data), length, maxPixels);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kel::png
