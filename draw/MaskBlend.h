#pragma once
// The blend behind glyph-mask fills: one solid premultiplied colour, source-over, through blocks of 8-bit
// coverage straight into 32-bit premultiplied pixels. Plain memory only: the caller finds the pixels, keeps
// the blocks inside them and tells the renderer what changed.

#include <cstddef>
#include <cstdint>

namespace kel::raster {

// A block of pixels under a block of coverage, for direct mask fills.
struct MaskBlock {
    std::uint8_t* target;
    std::ptrdiff_t targetStride;
    const std::uint8_t* mask;
    std::ptrdiff_t maskStride;
    // room: how many pixels each target row holds from the block's left edge on; maskRoom: how many mask
    // bytes each mask row holds from there (both the block's width or more).
    int w, h, room, maskRoom;
};

// a·b/255 rounded, for 8-bit channel values.
inline std::uint32_t mulUn8(std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Blends the blocks in order: each pixel d under coverage c becomes s + d·(255 − alpha of s)/255 with
// s = solid·c/255, channel by channel with mulUn8 rounding; four or eight pixels at a time where the
// processor allows, with the same result.
void blendMaskBlocks(const MaskBlock* blocks, int count, std::uint32_t solid);

} // namespace kel::raster
