/*
 * Draws the wizard's page tabs side by side in equal widths and turns a primary press on an
 * earlier tab into an onPick call with its index. The owner sets labels and current. Paint marks
 * the current tab with a panel and a bright bar, earlier tabs with an accent bar, and leaves later
 * tabs dim.
 */
#include "app/StepBar.h"

#include "app/Tone.h"
#include "app/UpperCase.h"
#include "draw/Font.h"

#include <algorithm>
#include <cmath>

namespace kelspende::ui {
namespace {

constexpr float kLabelSize = 14.0f;
constexpr std::int32_t kPrimaryButton = 0;

} // namespace

StepBar::StepBar() = default;
StepBar::~StepBar() = default;

std::string StepBar::tabText(std::int32_t index, const std::string& label) {
    // For index 1 and label Capture this is "2", two blanks, then the label in capitals.
    return std::to_string(index + 1) + "  " + upperCase(label);
}

void StepBar::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h;
    const float x0 = canvas.originX, y0 = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(theme.line));
    ctx.fillRect(x0, y0 + h - 1, w, 1);

    // Uses at least one tab, so an empty label list never divides by zero.
    const std::size_t n = std::max<std::size_t>(1, labels.size());
    const float tw = w / static_cast<float>(n);
    kel::Font* font = theme.boldFont != nullptr ? theme.boldFont : theme.font;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const auto i = static_cast<std::int32_t>(k);
        const float tx = static_cast<float>(k) * tw;
        std::uint32_t bar = 0, ink = theme.textDim;
        if (i == current) {
            ctx.setFillStyle(kel::raster::Style(theme.panel));
            ctx.fillRoundRect(x0 + tx + 4, y0 + 3, tw - 8, h - 8, theme.radius, theme.radius);
            bar = kBrightGreen;
            ink = theme.text;
        } else if (i < current) {
            bar = theme.accent;
            ink = theme.accent;
        }
        // A bar of 0 marks a tab after the current one, which gets no bar.
        if (bar != 0) {
            ctx.setFillStyle(kel::raster::Style(bar));
            ctx.fillRect(x0 + tx + 14, y0 + h - 6, tw - 28, 2);
        }
        if (font != nullptr)
            font->drawTextCentered(canvas, tabText(i, labels[k]), (static_cast<float>(k) + 0.5f) * tw,
                                   h / 2 + 4, kLabelSize, ink);
    }
}

bool StepBar::onPointer(const kel::PointerEvent& e) {
    if (e.action != kel::PointerAction::Press && e.action != kel::PointerAction::DoublePress)
        return false;
    if (e.button != kPrimaryButton)
        return false;
    if (labels.empty() || !(bounds.w > 0))
        return false;
    // Compared as a float first: a press far outside would not fit an int.
    const float at = std::trunc(e.x / (bounds.w / static_cast<float>(labels.size())));
    // Example: a bar 600 wide with three labels makes tabs 200 wide, so a press at x 450 gives 2,
    // which passes only while current is above 2. A NaN fails the first test.
    if (!(at >= 0.0f) || at >= static_cast<float>(current) || at >= static_cast<float>(labels.size()))
        return false;
    if (!onPick)
        return false;
    // Only reports the pick; current stays until the owner moves it.
    onPick(static_cast<std::int32_t>(at));
    return true;
}

kel::AccessInfo StepBar::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::Group;
    info.name = "Steps";
    if (current >= 0 && static_cast<std::size_t>(current) < labels.size())
        info.value = labels[static_cast<std::size_t>(current)];
    return info;
}

} // namespace kelspende::ui
