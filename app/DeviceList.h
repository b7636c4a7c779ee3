#pragma once
// kelspende::ui::DeviceList: the device page's scrollable list of MIDI device names, one 30-unit row each,
// hardware devices drawn brighter, with an optional hint band at the bottom. Main thread.

#include "ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace kelspende::ui {

class DeviceList : public kel::Widget {
public:
    DeviceList();
    ~DeviceList() override;

    std::vector<std::string> names;
    std::vector<bool> hardware; // per row; a missing flag counts as false
    std::string selected;       // compared byte for byte with names
    std::string emptyText;      // wrapped, while names is empty
    std::string hint;           // one line in a band at the bottom, while not empty
    std::function<void(const std::string&)> onChoose;
    float scroll = 0; // 0 .. maxScroll()

    // Selects name, tells onChoose and repaints.
    void choose(const std::string& name);
    // Takes over the rows; a selection no longer listed is cleared without telling onChoose.
    void setItems(std::vector<std::string> newNames, std::vector<bool> newHardware);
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
};

} // namespace kelspende::ui
