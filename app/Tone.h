#pragma once
// The colour choice of the wizard's text blocks and status lines.

#include "draw/Theme.h"

#include <cstdint>

namespace kelspende::ui {

enum class Tone : std::int32_t { Normal = 0, Dim = 1, Accent = 2, Warning = 3, Error = 4 };

inline constexpr std::uint32_t kWarningInk = 0xffe3b45a;
inline constexpr std::uint32_t kErrorInk = 0xffe58b7a;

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
