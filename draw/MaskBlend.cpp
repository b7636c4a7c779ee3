// The glyph-mask blend: plain pixel arithmetic, with SSE2 and AVX2 forms of it chosen by what the processor
// has.

#include "draw/MaskBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <cstring>

namespace kel::raster {

namespace {

// All four channels of a premultiplied pixel times a/255, two channels per multiplication.
std::uint32_t mulPixel(std::uint32_t p, std::uint32_t a) {
    std::uint32_t rb = (p & 0x00ff00ffu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((p >> 8) & 0x00ff00ffu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// Source-over of a solid premultiplied colour through one coverage byte. No channel can carry into the next:
// each channel of the source is at most its alpha, and the faded destination at most 255 minus that alpha.
std::uint32_t blendPixel(std::uint32_t d, std::uint32_t solid, std::uint32_t cov) {
    std::uint32_t src = mulPixel(solid, cov);
    return src + mulPixel(d, 255 - (src >> 24));
}

#if defined(__SSE2__)
// a·b/255 rounded, in each 16-bit lane holding one 8-bit channel; the same value as mulUn8, since for every t
// below 65536, (t + (t >> 8)) >> 8 equals (t · 257) >> 16.
__m128i mulUn8x8(__m128i a, __m128i b) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// blendPixel for two pixels spread over 16-bit lanes, their coverage repeated in each pixel's four lanes.
// With an opaque colour the source alpha is the coverage itself.
template <bool Opaque> __m128i blendTwo(__m128i d, __m128i solid, __m128i cov) {
    __m128i src = mulUn8x8(solid, cov);
    __m128i alpha = cov;
    if constexpr (!Opaque)
        alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(src, mulUn8x8(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// Four pixels at p with the coverage bytes of `four`.
template <bool Opaque>
void blendFour(std::uint32_t* p, std::uint32_t four, __m128i solid16, std::uint32_t solid) {
    if (four == 0)
        return;
    if (Opaque && four == 0xffffffffu) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_set1_epi32(int(solid)));
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    __m128i cov = _mm_cvtsi32_si128(int(four));
    cov = _mm_unpacklo_epi8(cov, cov);
    cov = _mm_unpacklo_epi16(cov, cov);
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i lo = blendTwo<Opaque>(_mm_unpacklo_epi8(px, zero), solid16, _mm_unpacklo_epi8(cov, zero));
    __m128i hi = blendTwo<Opaque>(_mm_unpackhi_epi8(px, zero), solid16, _mm_unpackhi_epi8(cov, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
}

// The last pixels of a row, from `from` on, in groups of four; the last group goes padded with no coverage
// (keeping the pixels past the row's end as they are) when the row has room for it.
template <bool Opaque>
void blendTailFour(std::uint32_t* d, const std::uint8_t* m, int from, int w, int room, int maskRoom,
                   __m128i solid16, std::uint32_t solid) {
    int i = from;
    for (; i + 4 <= w; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, m + i, 4);
        blendFour<Opaque>(d + i, four, solid16, solid);
    }
    if (i < w && i + 4 <= room && i + 4 <= maskRoom) {
        // The mask bytes past the block belong to other glyphs: they are read, then cleared.
        std::uint32_t four;
        std::memcpy(&four, m + i, 4);
        four &= ~std::uint32_t(0) >> (8 * (4 - (w - i)));
        blendFour<Opaque>(d + i, four, solid16, solid);
        return;
    }
    for (; i < w; ++i)
        if (m[i] != 0)
            d[i] = blendPixel(d[i], solid, m[i]);
}

template <bool Opaque> void blendBlocksFour(const MaskBlock* blocks, int count, std::uint32_t solid) {
    const __m128i solid16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(solid)), _mm_setzero_si128());
    for (const MaskBlock* k = blocks; k != blocks + count; ++k)
        for (int row = 0; row < k->h; ++row)
            blendTailFour<Opaque>(reinterpret_cast<std::uint32_t*>(k->target + row * k->targetStride),
                                  k->mask + row * k->maskStride, 0, k->w, k->room, k->maskRoom, solid16,
                                  solid);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KEL_WIDE_BLEND 1
// The same arithmetic eight pixels at a time, for processors with 256-bit integer vectors.
[[gnu::target("avx2")]] inline __m256i mulUn8x16(__m256i a, __m256i b) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

template <bool Opaque>
[[gnu::target("avx2")]] inline __m256i blendFourWide(__m256i d, __m256i solid, __m256i cov) {
    __m256i src = mulUn8x16(solid, cov);
    __m256i alpha = cov;
    if constexpr (!Opaque)
        alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                       _MM_SHUFFLE(3, 3, 3, 3));
    return _mm256_add_epi16(src, mulUn8x16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// Byte shuffles that spread coverage bytes over the 16-bit channel lanes of the pixels that the unpacking of
// eight destination pixels puts side by side: pixels 0, 1 and 4, 5 for the low half, 2, 3 and 6, 7 for the
// high half (each 128-bit lane holds a copy of the eight coverage bytes; -1 clears the high byte).
[[gnu::target("avx2")]] inline __m256i coverageSpread(int first) {
    const char a = char(first), b = char(first + 1), c = char(first + 4), d = char(first + 5);
    return _mm256_setr_epi8(a, -1, a, -1, a, -1, a, -1, b, -1, b, -1, b, -1, b, -1, //
                            c, -1, c, -1, c, -1, c, -1, d, -1, d, -1, d, -1, d, -1);
}

struct WideConstants {
    __m256i solid16, spreadLow, spreadHigh, solid8;
};

// Eight pixels at p with the coverage bytes of `eight`. Unpacking the pixels within each 128-bit lane and
// packing them again keeps them in order, so the halves need no permutation.
template <bool Opaque>
[[gnu::target("avx2")]] inline void blendEight(std::uint32_t* p, std::uint64_t eight,
                                               const WideConstants& k) {
    if (eight == 0)
        return;
    if (Opaque && eight == ~std::uint64_t(0)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), k.solid8);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    __m256i c = _mm256_set1_epi64x((long long)eight);
    __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i lo =
        blendFourWide<Opaque>(_mm256_unpacklo_epi8(px, zero), k.solid16, _mm256_shuffle_epi8(c, k.spreadLow));
    __m256i hi = blendFourWide<Opaque>(_mm256_unpackhi_epi8(px, zero), k.solid16,
                                       _mm256_shuffle_epi8(c, k.spreadHigh));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_packus_epi16(lo, hi));
}

template <bool Opaque>
[[gnu::target("avx2")]] inline void blendBlockEight(const MaskBlock& k, const WideConstants& wide,
                                                    __m128i solid16, std::uint32_t solid) {
    // The same for every row: whole groups of eight, then the rest as one group padded with no coverage when
    // both rows have room for it (the mask bytes past the block belong to other glyphs: they are read, then
    // cleared), else in fours and singles.
    const int whole = k.w & ~7, rest = k.w - whole;
    const bool padded = rest > 0 && whole + 8 <= k.room && whole + 8 <= k.maskRoom;
    const std::uint64_t restMask = padded ? ~std::uint64_t(0) >> (8 * (8 - rest)) : 0;
    std::uint8_t* target = k.target;
    const std::uint8_t* mask = k.mask;
    for (int row = 0; row < k.h; ++row, target += k.targetStride, mask += k.maskStride) {
        auto* d = reinterpret_cast<std::uint32_t*>(target);
        for (int i = 0; i < whole; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, mask + i, 8);
            blendEight<Opaque>(d + i, eight, wide);
        }
        if (padded) {
            std::uint64_t eight;
            std::memcpy(&eight, mask + whole, 8);
            blendEight<Opaque>(d + whole, eight & restMask, wide);
        } else if (rest > 0) {
            blendTailFour<Opaque>(d, mask, whole, k.w, k.room, k.maskRoom, solid16, solid);
        }
    }
}

template <bool Opaque>
[[gnu::target("avx2")]] void blendBlocksEight(const MaskBlock* blocks, int count, std::uint32_t solid) {
    const WideConstants wide{_mm256_cvtepu8_epi16(_mm_set1_epi32(int(solid))), coverageSpread(0),
                             coverageSpread(2), _mm256_set1_epi32(int(solid))};
    const __m128i solid16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(solid)), _mm_setzero_si128());
    for (const MaskBlock* k = blocks; k != blocks + count; ++k)
        blendBlockEight<Opaque>(*k, wide, solid16, solid);
}

bool wideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif
#endif

} // namespace

void blendMaskBlocks(const MaskBlock* blocks, int count, std::uint32_t solid) {
    const bool opaque = solid >> 24 == 255;
#if defined(KEL_WIDE_BLEND)
    if (wideVectors()) {
        if (opaque)
            blendBlocksEight<true>(blocks, count, solid);
        else
            blendBlocksEight<false>(blocks, count, solid);
        return;
    }
#endif
#if defined(__SSE2__)
    if (opaque)
        blendBlocksFour<true>(blocks, count, solid);
    else
        blendBlocksFour<false>(blocks, count, solid);
#else
    (void)opaque;
    for (const MaskBlock* k = blocks; k != blocks + count; ++k)
        for (int row = 0; row < k->h; ++row) {
            auto* d = reinterpret_cast<std::uint32_t*>(k->target + row * k->targetStride);
            const std::uint8_t* m = k->mask + row * k->maskStride;
            for (int i = 0; i < k->w; ++i)
                if (m[i] != 0)
                    d[i] = blendPixel(d[i], solid, m[i]);
        }
#endif
}

} // namespace kel::raster
