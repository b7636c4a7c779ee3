/*
 * Keeps the scroll position of a one-line text that is wider than its box, and draws it.
 * setContent restarts the wait on any change. advance spends elapsed time first on the wait and
 * then on the offset, which wraps every text width plus gap. paint draws two copies one period
 * apart, so the next copy follows the end of the current one, and lays gradient fades over the
 * edges.
 */
#include "ui/Marquee.h"

#include "base/Text.h"
#include "draw/Font.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {

constexpr float kFadeMax = 18;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

void fillFade(raster::Context& ctx, float x, float y, float w, float h, std::uint32_t from,
              std::uint32_t to) {
    raster::LinearGradient g(x, y, x + w, y);
    g.addStop(0, from);
    g.addStop(1, to);
    ctx.setFillStyle(raster::Style(g));
    ctx.fillRect(x, y, w, h);
}

} // namespace

void Marquee::setContent(const std::string& text, float newTextWidth, float newBoxWidth) {
    if (text == content && newTextWidth == textWidth && newBoxWidth == boxWidth)
        return;
    content = text;
    textWidth = newTextWidth;
    boxWidth = newBoxWidth;
    offset = 0;
    waitMs = 0;
    lastStep = 0;
}

bool Marquee::advance(double dtMs) {
    double dt = std::min(dtMs, kMaxStepMs);
    if (waitMs < kWaitMs) {
        waitMs += dt;
        if (waitMs < kWaitMs)
            return false;
        // The time past the wait moves the text in the same step. With 1900 ms already waited and
        // a 250 ms step, 150 ms is scrolled, which is 4.5 units at 30 per second.
        dt = waitMs - kWaitMs;
        waitMs = kWaitMs;
    }
    offset += static_cast<float>(dt / 1000 * kSpeed);
    const float period = textWidth + kGap;
    if (period > 0 && offset >= period)
        offset -= std::floor(offset / period) * period;
    const auto step = static_cast<std::int32_t>(std::floor(offset));
    if (step == lastStep)
        return false;
    lastStep = step;
    return true;
}

std::string Marquee::ellipsise(const std::string& text, float maxWidth,
                               const std::function<float(const std::string&)>& width) {
    if (width(text) <= maxWidth)
        return text;
    std::string rest = text;
    while (!rest.empty()) {
        // Each pass drops one whole code point from the end. A text where nothing fits ends as the
        // ellipsis alone.
        rest.erase(detail::characterStart(rest, rest.size() - 1));
        if (width(rest + kEllipsis) <= maxWidth)
            break;
    }
    return rest + kEllipsis;
}

void Marquee::paint(Canvas& canvas, Font& font, const std::string& text, float x, float baseline, float box,
                    float clipY, float clipHeight, float size, std::uint32_t colour,
                    std::uint32_t fadeColour) const {
    if (!overflowing()) {
        font.drawText(canvas, text, x, baseline, size, colour);
        return;
    }
    canvas.clipRect(x, clipY, box, clipHeight);
    const bool wasActive = marqueeTextActive;
    marqueeTextActive = true;
    font.drawText(canvas, text, x - offset, baseline, size, colour);
    font.drawText(canvas, text, x - offset + textWidth + kGap, baseline, size, colour);
    marqueeTextActive = wasActive;

    // Each fade is a quarter of the box, at most 18 units: a 40-wide box gets fades 10 units wide.
    const float f = std::min(0.25f * box, kFadeMax);
    // The same colour with its top byte cleared, so the gradient fades from the fade colour to
    // transparent.
    const std::uint32_t clear = fadeColour & 0x00ffffffu;
    raster::Context& ctx = canvas.current();
    const float gx = x + canvas.originX, gy = clipY + canvas.originY;
    // The left fade is drawn only once the text has moved, so the start of an unscrolled text
    // stays sharp.
    if (offset > 0.5f)
        fillFade(ctx, gx, gy, f, clipHeight, fadeColour, clear);
    fillFade(ctx, gx + box - f, gy, f, clipHeight, clear, fadeColour);
    canvas.unclip();
}

} // namespace kel
