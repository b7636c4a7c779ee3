#pragma once
// kelspende::ui::Header: the wizard's top band with the product mark, the spaced title, the maker's logo and
// the link to the maker's website, opened by a primary press on it or by Enter or Space (once per keystroke).
// Main thread.

#include "ui/Widget.h"

#include <string>

namespace kelspende::ui {

class Header : public kel::Widget {
public:
    Header();
    ~Header() override;

    // The clickable link (its text, the gap and the logo), local; set by every paint, empty before the first.
    kel::Rect linkRect;

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    bool onKey(const kel::KeyEvent& e) override;
    kel::AccessInfo access() const override;

    // "built on Kelvara → " and the website's domain.
    static std::string linkText();
    // Hands the maker's website to the system's browser; a failure shows nothing.
    static void openWebsite();
};

} // namespace kelspende::ui
