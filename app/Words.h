#pragma once
// kelspende::ui::Words: one line or a wrapped paragraph of the wizard, its text asked for on every paint.
// Main thread.

#include "app/Tone.h"
#include "ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kel {
class Font;
}

namespace kelspende::ui {

class Words : public kel::Widget {
public:
    Words();
    ~Words() override;

    // Called on every paint and accessibility query; an empty function throws std::bad_function_call there.
    std::function<std::string()> text;
    float size = 14.0f;
    Tone tone = Tone::Normal;
    bool bold = false;
    bool wrap = false;

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    kel::AccessInfo access() const override;

    // The greedy wrap at this block's size: blanks separate words (runs of them count once), a line feed
    // ends a line (an empty one too), and a word wider than maxWidth stands alone, never split.
    std::vector<std::string> lines(const kel::Font& font, const std::string& content, float maxWidth,
                                   float scale) const;

    // Draws content wrapped to `width` in the regular font without a widget: first baseline at top + size, no
    // height limit. Sizes below 13 are wrapped as if 13. Returns the number of lines.
    static std::int32_t wrapInto(kel::Canvas& canvas, const kel::Theme& theme, const std::string& content,
                                 float size, float top, float left, float width, std::uint32_t argb);

    // The distance between baselines, per unit of size.
    static constexpr float kLineSpacing = 1.4f;
};

} // namespace kelspende::ui
