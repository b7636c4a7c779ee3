#pragma once
// kelspende::ui::Check: a check box with its label, toggled by a primary press, Enter or Space. A double
// click toggles once (its second press is not taken), and so does a held key. Main thread.

#include "ui/Widget.h"

#include <functional>
#include <string>

namespace kelspende::ui {

class Check : public kel::Widget {
public:
    Check(std::string label, bool on, std::function<void(bool)> onChange);
    ~Check() override;

    std::string label;
    bool on;
    std::function<void(bool)> onChange; // with the new state, after every toggle

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    bool onKey(const kel::KeyEvent& e) override;
    kel::AccessInfo access() const override;

private:
    void toggle();
};

} // namespace kelspende::ui
