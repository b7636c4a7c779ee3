#pragma once
// kel::Label: one line of text with alignment, size and weight. A left-aligned marquee label scrolls a text
// wider than itself (kel::Marquee), pausing while hovered, held or in an inactive window; with reduced motion
// it cuts the text with "…" instead and offers the whole text as its tooltip. Main thread.

#include "base/Text.h"
#include "ui/Marquee.h"
#include "ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kel {

class Label : public Widget {
public:
    enum class Align : std::int32_t { Left = 0, Center = 1, Right = 2 };

    Label(const Text& text, Align align, float size);
    ~Label() override;

    Text text;
    std::function<std::string()> textProvider; // when set, replaces `text` everywhere
    Align align;
    float size;
    bool bold = false;
    bool marquee = false;         // scroll a text that does not fit (left alignment only)
    bool held = false;            // a press on the scrolling label is held
    bool ellipsised = false;      // the last paint cut the text
    std::uint32_t fadeColour = 0; // 0: the theme's panel colour
    Marquee scroller;

    void tick(double dtMs) override;
    void paint(Canvas& canvas, const Theme& theme) override;
    bool onPointer(const PointerEvent& e) override;
    AccessInfo access() const override;
    std::string tooltip() const override;

    // The text shown: the provider's when set, else `text`.
    std::string shown() const;

private:
    bool scrolls() const;
    bool paused() const;
};

} // namespace kel
