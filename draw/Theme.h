#pragma once
// The colours (straight-alpha ARGB) and metrics every widget paints with. A Theme points at its fonts but
// never owns them; the house fonts live for the whole process.

#include <cstdint>

namespace kel {

class Font;

class Theme {
public:
    Theme() = default;
    Theme(const Theme&) = default;
    Theme& operator=(const Theme&) = default;
    virtual ~Theme() = default;

    std::uint32_t ground = 0xff1b1e24;
    std::uint32_t panel = 0xff23262e;
    std::uint32_t line = 0xff3a3f4b;
    std::uint32_t accent = 0xff79c7a3;
    std::uint32_t text = 0xffe8e6df;
    std::uint32_t textDim = 0xffb9b6ad;
    std::uint32_t focusRing = 0xff79c7a3;
    std::uint32_t shadow = 0x80000000;
    float radius = 4.0f;
    float extra = 2.0f;
    float focusWidth = 2.0f;
    float focusGap = 2.0f;
    Font* font = nullptr;
    Font* boldFont = nullptr;
};

} // namespace kel
