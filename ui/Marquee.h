#pragma once
// kel::Marquee: the scrolling state of a one-line text that is wider than its box, like a news ticker. It
// waits 2 s after every change of text or width, then scrolls at 30 units per second and wraps with a gap of
// 48 units. Main thread.

#include "draw/Canvas.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kel {

class Font;

struct Marquee {
    std::string content;
    float textWidth = 0;
    float boxWidth = 0;
    float offset = 0;          // 0 .. textWidth + kGap
    double waitMs = 0;         // up to kWaitMs
    std::int32_t lastStep = 0; // floor of offset at the last repaint request

    static constexpr double kWaitMs = 2000;
    static constexpr float kSpeed = 30; // units per second
    static constexpr float kGap = 48;   // between the end of the text and its next start
    static constexpr double kMaxStepMs = 250;

    // The text scrolls only when it is wider than the box by more than half a unit.
    bool overflowing() const { return textWidth > boxWidth + 0.5f; }
    // Stores a new text or width and starts over with the wait; the same text and widths change nothing.
    void setContent(const std::string& text, float textWidth, float boxWidth);
    // Advances by dt milliseconds (limited to kMaxStepMs), the wait first. True when the whole-unit step of
    // the offset changed, so the owner repaints at most once per unit moved.
    bool advance(double dtMs);

    // The text cut at its end, code point by code point, until it fits with "…" after it; unchanged when it
    // fits already.
    static std::string ellipsise(const std::string& text, float maxWidth,
                                 const std::function<float(const std::string&)>& width);

    // Draws the text: once when it fits, else twice (the scrolled copy and the next one) clipped to the box,
    // with fades at the edges in fadeColour.
    void paint(Canvas& canvas, Font& font, const std::string& text, float x, float baseline, float boxWidth,
               float clipY, float clipHeight, float size, std::uint32_t colour,
               std::uint32_t fadeColour) const;
};

} // namespace kel
