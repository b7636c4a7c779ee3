#pragma once
// kelspende::ui::StepBar: the wizard's numbered page tabs. Only tabs left of the current one can be picked,
// by a primary press; the owner moves `current`. Main thread.

#include "ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelspende::ui {

class StepBar : public kel::Widget {
public:
    StepBar();
    ~StepBar() override;

    std::vector<std::string> labels;
    std::int32_t current = 0;
    std::function<void(std::int32_t)> onPick;

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    kel::AccessInfo access() const override;

    // What tab i shows: its number, two blanks and its label in capitals.
    static std::string tabText(std::int32_t index, const std::string& label);
};

} // namespace kelspende::ui
