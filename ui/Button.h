#pragma once
// kel::Button: a push button that fires when a primary press is released inside it, or on Enter or Space
// while it has the focus, once per keystroke however long the key is held. A hidden or disabled button
// ignores every key and pointer event and its "press" action. Main thread.

#include "base/Text.h"
#include "ui/Widget.h"

#include <functional>
#include <string>

namespace kel {

class Button : public Widget {
public:
    Button(Text label, std::function<void()> onClick);
    ~Button() override;

    Text label; // the caption, tooltip and accessible name
    std::function<void()> onClick;
    bool pressed = false; // armed by a primary press, cleared by the release

    void paint(Canvas& canvas, const Theme& theme) override;
    bool onPointer(const PointerEvent& e) override;
    bool onKey(const KeyEvent& e) override;
    AccessInfo access() const override;
    std::string tooltip() const override;

protected:
    // Runs onClick when it is set.
    void fire() const;
};

} // namespace kel
