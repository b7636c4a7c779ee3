/*
 * A scrollable device list whose state lives in public fields: rows, selected, selectedGone and
 * scroll. The device page feeds it through setItems and setSelectedGone. Presses and the arrow
 * keys pick a row through chooseRow and choose, which store the key and hand it to onChoose. paint
 * draws the listed rows, then the gone row, then the hint band, all clipped to the bounds and
 * shifted by scroll.
 */
#include "app/DeviceList.h"

#include "app/DeviceChoice.h"
#include "app/Tone.h"
#include "app/Words.h"
#include "draw/Font.h"

#include <algorithm>
#include <cmath>

namespace kelspende::ui {

namespace {
constexpr float kNameSize = 14, kHintSize = 13, kTextLeft = 16;
constexpr std::int32_t kPrimaryButton = 0;
} // namespace

DeviceList::DeviceList() {
    focusable = true;
}

DeviceList::~DeviceList() = default;

std::size_t DeviceList::rowCount() const {
    return rows.size() + (showsGoneRow() ? 1 : 0);
}

float DeviceList::maxScroll() const {
    const float height = static_cast<float>(rowCount()) * kRowHeight;
    // With 5 rows (150 units), a hint (26) and a height of 120, the list scrolls up to 56; when
    // everything fits, the result is 0.
    return std::max(0.0f, height + (hint.empty() ? 0.0f : kHintRoom) - bounds.h);
}

void DeviceList::clampScroll() {
    // Written as !(scroll > 0) so that NaN, like a negative value, ends up at 0.
    if (!(scroll > 0))
        scroll = 0;
    else
        scroll = std::min(scroll, maxScroll());
}

void DeviceList::choose(const DeviceKey& key) {
    selected = key;
    selectedGone = false;
    if (onChoose)
        onChoose(key);
    repaint({0, 0, bounds.w, bounds.h});
}

void DeviceList::chooseRow(std::size_t row) {
    // A copy: the callback may replace the list.
    const DeviceKey key = rows[row].key();
    choose(key);
}

void DeviceList::setItems(std::vector<MidiDevice> newRows) {
    rows = std::move(newRows);
    // A listed choice follows its source to the row it has now, which may read another occurrence.
    if (!selectedGone)
        selected = isListed(rows, selected) ? currentKey(rows, selected) : DeviceKey{};
    // Fewer rows can lower maxScroll, so the offset is clamped again.
    clampScroll();
    repaint({0, 0, bounds.w, bounds.h});
}

void DeviceList::setSelectedGone(bool gone) {
    if (selectedGone == gone)
        return;
    selectedGone = gone;
    // The gone row adds or removes one row from rowCount, which changes maxScroll.
    clampScroll();
    repaint({0, 0, bounds.w, bounds.h});
}

void DeviceList::paintRow(kel::Canvas& canvas, const kel::Theme& theme, std::size_t index,
                          const DeviceKey& key, std::uint32_t ink, bool chosen) {
    const float w = bounds.w, h = bounds.h;
    // t is the row's top in widget units after scrolling; rows wholly above or below the view are
    // skipped.
    const float t = static_cast<float>(index) * kRowHeight - scroll;
    if (t > h || t + kRowHeight < 0)
        return;
    kel::raster::Context& ctx = canvas.current();
    const float ox = canvas.originX, oy = canvas.originY;
    if (chosen) {
        ctx.setFillStyle(kel::raster::Style(kRaisedGreenGrey));
        // The chosen band is 28 units tall in the 30-unit row, with a 3-unit accent bar at its
        // left edge.
        ctx.fillRect(ox + 2, oy + t + 1, w - 4, 28);
        ctx.setFillStyle(kel::raster::Style(theme.accent));
        ctx.fillRect(ox + 2, oy + t + 1, 3, 28);
    }
    if (theme.font != nullptr)
        theme.font->drawText(canvas, rowLabel(key), kTextLeft, t + 20, kNameSize, ink);
}

void DeviceList::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const float w = bounds.w, h = bounds.h;
    const float ox = canvas.originX, oy = canvas.originY;
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(theme.panel));
    ctx.fillRoundRect(ox, oy, w, h, theme.radius, theme.radius);
    canvas.clipRect(0, 0, w, h);
    // emptyText shows only when there is neither a listed row nor a gone row.
    if (rowCount() == 0)
        Words::wrapInto(canvas, theme, emptyText, kNameSize, 14, 10, w - 28, theme.textDim);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // While the selection is gone, no listed row is marked, not even one with an equal key.
        const bool chosen = !selectedGone && rows[i].key() == selected;
        paintRow(canvas, theme, i, rows[i].key(), rows[i].hardware ? theme.text : theme.textDim, chosen);
    }
    if (showsGoneRow())
        paintRow(canvas, theme, rows.size(), selected, kDisabledGrey, true);
    if (!hint.empty()) {
        kel::raster::Context& inner = canvas.current();
        inner.setFillStyle(kel::raster::Style(kHintBand));
        // The band stays at the bottom whatever the scroll, covering the rows behind it.
        inner.fillRect(ox + 2, oy + h - 26, w - 4, 24);
        if (theme.font != nullptr)
            theme.font->drawText(canvas, hint, kTextLeft, h - 9, kHintSize, theme.accent);
    }
    canvas.unclip();
}

bool DeviceList::onPointer(const kel::PointerEvent& e) {
    if (e.action == kel::PointerAction::Press) {
        if (e.button != kPrimaryButton)
            return false;
        // The band covers the rows below it: a press there is the band's, which picks nothing.
        const bool onBand = !hint.empty() && e.y >= bounds.h - kHintRoom;
        // A press at y 45 with scroll 20 lands on row 65 / 30 = 2. The gone row's index equals
        // rows.size(), so the bound below keeps it from being chosen.
        const float row = std::trunc((e.y + scroll) / kRowHeight);
        if (!onBand && row >= 0 && row < static_cast<float>(rows.size()))
            chooseRow(static_cast<std::size_t>(row));
        // Every primary press is consumed, including one that picks nothing.
        return true;
    }
    if (e.action == kel::PointerAction::Wheel) {
        // One wheel unit moves one row; a positive delta scrolls towards the top.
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
    if (rows.empty())
        return true;
    // With no chosen listed row, n becomes rows.size(), so both Up and Down pick the last row (4
    // rows give row 3). Up on row 0 and Down on the last row stay put, but each still calls
    // onChoose.
    const auto found = std::find_if(
        rows.begin(), rows.end(), [&](const MidiDevice& d) { return !selectedGone && d.key() == selected; });
    const auto n = static_cast<std::size_t>(found - rows.begin());
    if (e.key == kel::Key::Up)
        chooseRow(std::max<std::size_t>(n, 1) - 1);
    else
        chooseRow(std::min(n + 1, rows.size() - 1));
    return true;
}

kel::AccessInfo DeviceList::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::List;
    info.name = "MIDI device";
    // Reads the selection's label whether it is listed or gone.
    info.value = rowLabel(selected);
    return info;
}

} // namespace kelspende::ui
