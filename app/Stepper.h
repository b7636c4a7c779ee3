#pragma once
// kelspende::ui::Stepper: minus button, value well, plus button; sets how many controls a capture step
// expects. Every primary press counts, the second of a quick pair too; held arrow keys keep stepping. Main
// thread.

#include "ui/Widget.h"

#include <cstdint>
#include <functional>

namespace kelspende::ui {

class Stepper : public kel::Widget {
public:
    Stepper();
    ~Stepper() override;

    std::int32_t value = 8;
    std::int32_t minValue = 0;
    std::int32_t maxValue = 64;
    std::function<void(int)> onChange; // with the new value, only when it changed

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    bool onKey(const kel::KeyEvent& e) override;
    kel::AccessInfo access() const override;

private:
    // Moves the value by one step within the limits; repaints also at a limit.
    void stepBy(int direction);
};

} // namespace kelspende::ui
