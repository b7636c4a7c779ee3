/*
 * Paints a group as a rounded panel in the theme's panel colour, with its title in dim text at the
 * top left and a rule beneath it, and reports it for accessibility under its title. An unframed
 * group paints nothing.
 */
#include "ui/Group.h"

#include "draw/Font.h"

namespace kel {

namespace {
constexpr float kTitleX = 10, kTitleBaseline = 16, kTitleSize = 13, kRuleY = 22;
} // namespace

void Group::paint(Canvas& canvas, const Theme& theme) {
    if (!framed)
        return;
    raster::Context& ctx = canvas.current();
    const float ox = canvas.originX, oy = canvas.originY;
    ctx.setFillStyle(raster::Style(theme.panel));
    ctx.fillRoundRect(ox, oy, bounds.w, bounds.h, theme.radius, theme.radius);
    if (title.empty())
        return;
    Font* font = theme.boldFont != nullptr ? theme.boldFont : theme.font;
    if (font != nullptr)
        font->drawText(canvas, title.str(), kTitleX, kTitleBaseline, kTitleSize, theme.textDim);
    ctx.setStrokeWidth(1);
    ctx.setStrokeCaps(raster::StrokeCap::Butt);
    ctx.setStrokeStyle(raster::Style(theme.line));
    // The rule starts kTitleX units in from each side and sits below the title's baseline.
    ctx.strokeLine(ox + kTitleX, oy + kRuleY, ox + bounds.w - kTitleX, oy + kRuleY);
}

AccessInfo Group::access() const {
    AccessInfo info;
    info.role = AccessRole::Group;
    info.name = title;
    return info;
}

} // namespace kel
