#pragma once
// kelspende::ui::Act: the wizard's action button (Start, Next step, Send by e-mail, ...): a kel::Button with
// its own look and a label its owner may change; the tooltip and the accessible name follow that label. Main
// thread.

#include "ui/Button.h"

#include <functional>
#include <string>

namespace kelspende::ui {

class Act : public kel::Button {
public:
    Act(std::string label, std::function<void()> onClick);
    ~Act() override;

    std::string label;        // drawn, announced and shown as the tooltip; owners change this one
    bool pressedLook = false; // from a primary press until its release

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    kel::AccessInfo access() const override;
    std::string tooltip() const override;
};

} // namespace kelspende::ui
