#pragma once
// kel::brand: the maker's logo (a filled vector outline in a 897 × 722 frame) and the product's display name
// and word mark in the bold house font. Painting thread only.

#include <cstdint>
#include <string>
#include <string_view>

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

namespace detail {
// The logo's outline in its frame units.
std::string_view logoOutline();
// Reads an outline of absolute M, L, C and Z commands (numbers after M continue as lines), every coordinate
// times `scale`. Reading stops at any other letter, at anything that is neither a command nor a number, and
// at a number where none can follow; what was read until then is kept.
raster::Path readOutline(std::string_view text, float scale);
} // namespace detail

} // namespace kel::brand
