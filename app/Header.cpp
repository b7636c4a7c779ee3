#include "app/Header.h"

#include "app/Tone.h"
#include "draw/Font.h"
#include "draw/KelBrand.h"
#include "platform/mac/OpenUrl.h"
#include "session/Maker.h"

#include <algorithm>

namespace kelspende::ui {
namespace {

// The product mark: concentric discs from the rim inwards, then a small highlight.
struct Disc {
    float radius;
    std::uint32_t argb;
};
constexpr Disc kMarkDiscs[] = {
    {20.0f, 0xff9aa1a6}, {18.0f, 0xff4a5054}, {16.0f, kDarkWell}, {9.0f, 0x407dffa8}, {5.5f, kBrightGreen},
};
constexpr float kMarkX = 38.0f;
constexpr std::uint32_t kHighlightInk = 0xffe8fff0;

constexpr const char* kTitle = "Kelvara CONTROLLER DONATION";
constexpr float kTitleX = 72.0f, kTitleSize = 17.0f, kTitleTracking = 4.0f;
constexpr float kLinkSize = 14.0f, kLinkGap = 10.0f;
constexpr float kLogoMaxHeight = 34.0f, kLogoRightMargin = 16.0f;
constexpr std::int32_t kPrimaryButton = 0;

bool inside(const kel::Rect& r, float x, float y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

} // namespace

Header::Header() {
    focusable = true;
}
Header::~Header() = default;

std::string Header::linkText() {
    return std::string("built on Kelvara → ") + maker::kWebsiteDomain;
}

void Header::openWebsite() {
    openUrl(maker::kWebsite);
}

void Header::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h, cy = h / 2;
    const float x0 = canvas.originX, y0 = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(theme.line));
    ctx.fillRect(x0, y0 + h - 1, w, 1);

    for (const Disc& d : kMarkDiscs) {
        ctx.setFillStyle(kel::raster::Style(d.argb));
        ctx.fillCircle(x0 + kMarkX, y0 + cy, d.radius);
    }
    ctx.setFillStyle(kel::raster::Style(kHighlightInk));
    ctx.fillCircle(x0 + kMarkX - 2, y0 + cy - 2, 1.6);

    // The title is spaced out letter by letter; it is ASCII, so a byte is a letter.
    if (kel::Font* titleFont = theme.boldFont != nullptr ? theme.boldFont : theme.font) {
        float x = kTitleX;
        for (const char* c = kTitle; *c != '\0'; ++c) {
            const std::string letter(1, *c);
            titleFont->drawText(canvas, letter, x, cy + 6, kTitleSize, theme.text);
            x += titleFont->width(letter, kTitleSize, canvas.scale) + kTitleTracking;
        }
    }

    const std::string link = linkText();
    const float linkWidth = theme.font != nullptr ? theme.font->width(link, kLinkSize, canvas.scale) : 0.0f;
    const float logoHeight = std::min(h - 12, kLogoMaxHeight);
    const float logoWidth = kel::brand::kLogoAspect * logoHeight;
    const float logoX = w - kLogoRightMargin - logoWidth;
    linkRect = {logoX - kLinkGap - linkWidth, 0, linkWidth + kLinkGap + logoWidth, h};
    kel::brand::paintLogo(canvas, logoX, (h - logoHeight) / 2, logoHeight, theme.text);

    if (theme.font != nullptr) {
        theme.font->drawText(canvas, link, linkRect.x, cy + 5, kLinkSize, theme.accent);
        ctx.setFillStyle(kel::raster::Style(theme.accent));
        ctx.fillRect(x0 + linkRect.x, y0 + cy + 8, linkWidth, 1);
    }
}

bool Header::onPointer(const kel::PointerEvent& e) {
    // Only the first press of a double click opens the site: one click, one browser page. Other buttons than
    // the primary one are left to whatever context handling is around.
    if (e.action != kel::PointerAction::Press || e.button != kPrimaryButton)
        return false;
    if (!inside(linkRect, e.x, e.y))
        return false;
    openWebsite();
    return true;
}

bool Header::onKey(const kel::KeyEvent& e) {
    if (e.key != kel::Key::Enter && e.key != kel::Key::Space)
        return false;
    // A held key opens one page, not one per repeat.
    if (!e.repeat)
        openWebsite();
    return true;
}

kel::AccessInfo Header::access() const {
    const std::string text = "Kelvara Controller Donation - " + linkText();
    kel::AccessInfo info;
    info.role = kel::AccessRole::Button;
    info.name = text;
    info.value = text;
    info.actions.push_back(guardedAction("press", [] { openWebsite(); }));
    return info;
}

} // namespace kelspende::ui
