#pragma once
// kel::brand: the maker's logo (a filled vector outline in a 897 × 722 frame) and the product's display name
// and word mark in the bold house font, painting thread only; and the application icon pixels, from any
// thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "draw/Canvas.h"
#include "draw/Raster.h"

namespace kel::brand {

inline constexpr float kLogoFrameWidth = 897.0f;
inline constexpr float kLogoFrameHeight = 722.0f;
// Width of the logo per unit of height.
inline constexpr float kLogoAspect = kLogoFrameWidth / kLogoFrameHeight;

// Fills the logo, top-left of its frame at (x, y) relative to the canvas origin, `height` units tall, with
// the even-odd rule. Nothing for a height of 0 or less.
void paintLogo(kel::Canvas& canvas, float x, float y, float height, std::uint32_t argb);

// The product's name for a program name: "-" and "_" become blanks, and "Kelvara " leads unless it already
// does.
std::string displayName(const std::string& name);
// The display name in capitals, bold, baseline at y; returns its width.
float paintWordmark(kel::Canvas& canvas, const std::string& name, float x, float y, float size,
                    std::uint32_t argb);
float wordmarkWidth(const kel::Canvas& canvas, const std::string& name, float size);

// An icon the application supplies: n × n opaque ARGB pixels row by row, or the bytes of a PNG file.
struct RawIcon {
    std::int32_t size = 0;
    const std::uint32_t* pixels = nullptr;
};
struct PngIcon {
    std::int32_t size = 0;
    const void* data = nullptr;
    std::size_t length = 0;
};
// The product icon the application may register; it and its arrays must stay valid while registered.
struct ProductIcon {
    const RawIcon* rawIcons = nullptr;
    std::int32_t rawCount = 0;
    const PngIcon* pngIcons = nullptr;
    std::int32_t pngCount = 0;
};

inline constexpr std::uint32_t kIconGround = 0xff0b120e;
inline constexpr std::uint32_t kIconLogo = 0xfff0f0ee;
// Larger icons are refused: no size can make n × n overflow or allocate without bound.
inline constexpr std::int32_t kMaxIconSize = 4096;

// Replaces the registered product icon (null: none).
void setProductIcon(const ProductIcon* icon);
bool hasProductIcon();
// Opaque ARGB pixels of the application icon at n × n, row by row: the product icon's pixels of that size
// (PNG ones composed over the icon ground, decoded once per size), else a built-in array, else the logo
// rendered on the icon ground. Empty for n below 1 or above kMaxIconSize.
std::vector<std::uint32_t> iconPixels(std::int32_t n);

// The built-in icons, drawn from the logo by tools/icon-data.
namespace icondata {
extern const std::uint32_t k16[16 * 16];
extern const std::uint32_t k22[22 * 22];
extern const std::uint32_t k24[24 * 24];
extern const std::uint32_t k32[32 * 32];
extern const std::uint32_t k48[48 * 48];
extern const std::uint32_t k64[64 * 64];
} // namespace icondata

namespace detail {
// The logo's outline in its frame units.
std::string_view logoOutline();
// Reads an outline of absolute M, L, C and Z commands (numbers after M continue as lines), every coordinate
// times `scale`. Reading stops at any other letter, at anything that is neither a command nor a number, and
// at a number where none can follow; what was read until then is kept.
raster::Path readOutline(std::string_view text, float scale);
} // namespace detail

} // namespace kel::brand
