#pragma once
// kelspende::ui::TextPane: the send page's read-only report view: word-wrapped at blanks, scrolled with the
// wheel, with marks when there is more above or below. Main thread.

#include "ui/Widget.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kelspende::ui {

class TextPane : public kel::Widget {
public:
    TextPane();
    ~TextPane() override;

    std::string text;                  // lines end at LF
    float scroll = 0;                  // 0 .. maxScroll()
    mutable std::size_t lineCount = 0; // of the last wrap

    // The wrapped lines for the current width; also sets lineCount.
    std::vector<std::string> lines(const kel::Theme& theme, float scale) const;
    // How far the last wrap can scroll.
    float maxScroll() const;

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    kel::AccessInfo access() const override;

    static constexpr float kLineHeight = 19;
};

} // namespace kelspende::ui
