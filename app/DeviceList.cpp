#include "app/DeviceList.h"

#include "app/Words.h"
#include "draw/Font.h"

#include <algorithm>
#include <cmath>

namespace kelspende::ui {

namespace {
constexpr std::uint32_t kChosenRow = 0xff2c3a33;
constexpr std::uint32_t kHintBand = 0xff1c2622;
constexpr float kNameSize = 14, kHintSize = 13, kTextLeft = 16;
} // namespace

DeviceList::DeviceList() {
    focusable = true;
}

DeviceList::~DeviceList() = default;

float DeviceList::maxScroll() const {
    const float rows = static_cast<float>(names.size()) * kRowHeight;
    return std::max(0.0f, rows + (hint.empty() ? 0.0f : kHintRoom) - bounds.h);
}

void DeviceList::clampScroll() {
    if (!(scroll > 0))
        scroll = 0;
    else
        scroll = std::min(scroll, maxScroll());
}

void DeviceList::choose(const std::string& name) {
    selected = name;
    if (onChoose)
        onChoose(name);
    repaint({0, 0, bounds.w, bounds.h});
}

void DeviceList::chooseRow(std::size_t row) {
    // A copy: the callback may replace the list.
    const std::string name = names[row];
    choose(name);
}

void DeviceList::setItems(std::vector<std::string> newNames, std::vector<bool> newHardware) {
    names = std::move(newNames);
    hardware = std::move(newHardware);
    if (std::find(names.begin(), names.end(), selected) == names.end())
        selected.clear();
    clampScroll();
    repaint({0, 0, bounds.w, bounds.h});
}

void DeviceList::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h;
    const float ox = canvas.originX, oy = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(theme.panel));
    ctx.fillRoundRect(ox, oy, w, h, theme.radius, theme.radius);
    canvas.clipRect(0, 0, w, h);
    if (names.empty())
        Words::wrapInto(canvas, theme, emptyText, kNameSize, 14, 10, w - 28, theme.textDim);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const float t = static_cast<float>(i) * kRowHeight - scroll;
        if (t > h || t + kRowHeight < 0)
            continue;
        kel::raster::Context& inner = canvas.current();
        if (names[i] == selected) {
            inner.setFillStyle(kel::raster::Style(kChosenRow));
            inner.fillRect(ox + 2, oy + t + 1, w - 4, 28);
            inner.setFillStyle(kel::raster::Style(theme.accent));
            inner.fillRect(ox + 2, oy + t + 1, 3, 28);
        }
        const bool bright = i < hardware.size() && hardware[i];
        if (theme.font != nullptr)
            theme.font->drawText(canvas, names[i], kTextLeft, t + 20, kNameSize,
                                 bright ? theme.text : theme.textDim);
    }
    if (!hint.empty()) {
        kel::raster::Context& inner = canvas.current();
        inner.setFillStyle(kel::raster::Style(kHintBand));
        inner.fillRect(ox + 2, oy + h - 26, w - 4, 24);
        if (theme.font != nullptr)
            theme.font->drawText(canvas, hint, kTextLeft, h - 9, kHintSize, theme.accent);
    }
    canvas.unclip();
}

bool DeviceList::onPointer(const kel::PointerEvent& e) {
    if (e.action == kel::PointerAction::Press) {
        const float row = std::trunc((e.y + scroll) / kRowHeight);
        if (row >= 0 && row < static_cast<float>(names.size()))
            chooseRow(static_cast<std::size_t>(row));
        return true;
    }
    if (e.action == kel::PointerAction::Wheel) {
        scroll -= kRowHeight * e.delta;
        clampScroll();
        repaint({0, 0, bounds.w, bounds.h});
        return true;
    }
    return false;
}

bool DeviceList::onKey(const kel::KeyEvent& e) {
    if (e.key != kel::Key::Up && e.key != kel::Key::Down)
        return false;
    if (names.empty())
        return true;
    const auto found = std::find(names.begin(), names.end(), selected);
    const auto n = static_cast<std::size_t>(found - names.begin());
    if (e.key == kel::Key::Up)
        chooseRow(std::max<std::size_t>(n, 1) - 1);
    else
        chooseRow(std::min(n + 1, names.size() - 1));
    return true;
}

kel::AccessInfo DeviceList::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::List;
    info.name = "MIDI device";
    info.value = selected;
    return info;
}

} // namespace kelspende::ui
