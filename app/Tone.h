#pragma once
// The colour choice of the wizard's text blocks and status lines, and the fixed colours its widgets draw
// with besides the theme's: they do not follow the theme.

#include "draw/Theme.h"

#include <cstdint>

namespace kelspende::ui {

enum class Tone : std::int32_t { Normal = 0, Dim = 1, Accent = 2, Warning = 3, Error = 4 };

inline constexpr std::uint32_t kWarningInk = 0xffe3b45a;
inline constexpr std::uint32_t kErrorInk = 0xffe58b7a;

inline constexpr std::uint32_t kBrightGreen = 0xff7dffa8;
inline constexpr std::uint32_t kDarkWell = 0xff0c1210;
inline constexpr std::uint32_t kRaisedGreenGrey = 0xff2c3a33;
inline constexpr std::uint32_t kHintBand = 0xff1c2622;
inline constexpr std::uint32_t kTextSelection = 0x66339977;
inline constexpr std::uint32_t kDisabledGrey = 0xff8e8b83;

// The ARGB colour of a tone in a theme; a value outside the enumeration paints like Normal.
inline std::uint32_t toneColour(Tone tone, const kel::Theme& theme) {
    switch (tone) {
    case Tone::Dim:
        return theme.textDim;
    case Tone::Accent:
        return theme.accent;
    case Tone::Warning:
        return kWarningInk;
    case Tone::Error:
        return kErrorInk;
    case Tone::Normal:
        break;
    }
    return theme.text;
}

} // namespace kelspende::ui
