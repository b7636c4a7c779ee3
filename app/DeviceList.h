#pragma once
// kelspende::ui::DeviceList: the device page's scrollable list of MIDI devices, one 30-unit row each,
// hardware devices drawn brighter, with an optional hint band at the bottom. A chosen device that is gone
// stays chosen as a grey row of its own. Main thread.

#include "session/MidiPort.h"
#include "ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace kelspende::ui {

class DeviceList : public kel::Widget {
public:
    DeviceList();
    ~DeviceList() override;

    std::vector<MidiDevice> rows; // the listed devices, in order
    DeviceKey selected;           // the chosen device; an empty name is none
    // The chosen device is gone but stays chosen: drawn as a row of its own after the listed ones, in the
    // disabled grey; a press on that row does nothing.
    bool selectedGone = false;
    std::string emptyText; // wrapped, while there is no row
    std::string hint;      // one line in a band at the bottom, while not empty
    std::function<void(const DeviceKey&)> onChoose;
    float scroll = 0; // 0 .. maxScroll()

    // Selects a listed device, tells onChoose and repaints.
    void choose(const DeviceKey& key);
    // Takes over the rows; a selection no longer listed is cleared without telling onChoose, unless it is
    // kept as gone. A listed one follows its source to the row it has now.
    void setItems(std::vector<MidiDevice> newRows);
    // Keeps the selection as a gone row, or lists it among the rows again; repaints.
    void setSelectedGone(bool gone);
    // The listed rows and the gone one.
    std::size_t rowCount() const;
    // How far the rows can scroll: the last row always ends above the hint band when there is one.
    float maxScroll() const;

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    bool onKey(const kel::KeyEvent& e) override;
    kel::AccessInfo access() const override;

    static constexpr float kRowHeight = 30;
    static constexpr float kHintRoom = 26; // the band's height and its margin below

private:
    void clampScroll();
    void chooseRow(std::size_t row);
    bool showsGoneRow() const { return selectedGone && !selected.name.empty(); }
    void paintRow(kel::Canvas& canvas, const kel::Theme& theme, std::size_t index, const DeviceKey& key,
                  std::uint32_t ink, bool chosen);
};

} // namespace kelspende::ui
