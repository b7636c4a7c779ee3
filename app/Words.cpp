/*
 * Lays out and paints the wizard's text blocks. paint asks text() for the current string, picks
 * the face and tone colour, then draws either one line or the greedy wrap from lines until the box
 * height is passed. wrapInto reuses lines through a throwaway Words to draw without a widget.
 * access reports the same string as name and value.
 */
#include "app/Words.h"

#include "draw/Font.h"

#include <algorithm>

namespace kelspende::ui {
namespace {

// Sizes below this are measured at 13 but still drawn at their own size, so their lines break
// earlier than the drawn width needs.
constexpr float kMinWrapSize = 13.0f;

// The regular font is used when bold is off or the theme has no bold face; it may itself be null.
kel::Font* faceFor(const kel::Theme& theme, bool bold) {
    return bold && theme.boldFont != nullptr ? theme.boldFont : theme.font;
}

} // namespace

Words::Words() = default;
Words::~Words() = default;

std::vector<std::string> Words::lines(const kel::Font& font, const std::string& content, float maxWidth,
                                      float scale) const {
    std::vector<std::string> result;
    std::string line, word;
    // Only a joined candidate is measured, so the first word of a line is never checked and an
    // overlong word stands alone.
    auto endWord = [&] {
        if (word.empty())
            return;
        if (line.empty()) {
            line = std::move(word);
        } else {
            std::string candidate = line + " " + word;
            if (font.width(candidate, size, scale) > maxWidth) {
                result.push_back(std::move(line));
                line = std::move(word);
            } else {
                line = std::move(candidate);
            }
        }
        word.clear();
    };
    for (const char c : content) {
        if (c == ' ') {
            endWord();
        } else if (c == '\n') {
            endWord();
            // Pushed even when empty, so two line feeds in a row leave an empty line between them.
            result.push_back(std::move(line));
            line.clear();
        } else {
            word += c;
        }
    }
    endWord();
    // A trailing line feed leaves line empty, so no extra empty line is added at the end.
    if (!line.empty())
        result.push_back(std::move(line));
    return result;
}

void Words::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    const std::string shown = text();
    kel::Font* font = faceFor(theme, bold);
    if (font == nullptr)
        return;
    const std::uint32_t colour = toneColour(tone, theme);
    // The first baseline sits one unit below size, leaving room for the first line's ascent.
    float y = size + 1;
    if (!wrap) {
        font->drawText(canvas, shown, 0, y, size, colour);
        return;
    }
    const float step = size * kLineSpacing;
    // With height 40 and size 14, baselines 15 and 34.6 are drawn; 54.2 is past 54 and stops the
    // loop.
    for (const std::string& line : lines(*font, shown, bounds.w, canvas.scale)) {
        // A block may show the descent of its last line below its box, never a line beyond that.
        if (y > bounds.h + size)
            break;
        font->drawText(canvas, line, 0, y, size, colour);
        y += step;
    }
}

kel::AccessInfo Words::access() const {
    const std::string shown = text();
    kel::AccessInfo info;
    info.role = kel::AccessRole::StaticText;
    info.name = shown;
    info.value = shown;
    return info;
}

std::int32_t Words::wrapInto(kel::Canvas& canvas, const kel::Theme& theme, const std::string& content,
                             float size, float top, float left, float width, std::uint32_t argb) {
    if (theme.font == nullptr)
        return 0;
    Words measure;
    measure.size = std::max(kMinWrapSize, size);
    const std::vector<std::string> wrapped = measure.lines(*theme.font, content, width, canvas.scale);
    // Baselines step by the given size, not the clamped measuring size.
    float y = top + size;
    for (const std::string& line : wrapped) {
        theme.font->drawText(canvas, line, left, y, size, argb);
        y += size * kLineSpacing;
    }
    return static_cast<std::int32_t>(wrapped.size());
}

} // namespace kelspende::ui
