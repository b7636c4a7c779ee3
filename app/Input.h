#pragma once
// kelspende::ui::Input: the wizard's one-line text field. It edits UTF-8 by code points with a caret and an
// optional selection (byte positions), takes mouse placement, drag selection, double-press select-all, the
// usual editing keys, the clipboard and dropped text. What it inserts is always valid UTF-8 without control
// characters: line breaks and tabs become blanks, other controls are dropped, broken sequences become U+FFFD.
// It does not scroll; measuring walks only as far as a position needs, so long texts stay cheap. Main thread.

#include "ui/Widget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kel {
class Font;
}

namespace kelspende::ui {

// The UTF-8 bytes of one code point (1 to 4 bytes, no range check).
std::string utf8(char32_t cp);

class Input : public kel::Widget {
public:
    static constexpr std::size_t npos = std::string::npos;

    Input();
    ~Input() override;

    std::string text;
    std::string placeholder;       // drawn dimmed while text is empty; the accessible name
    std::function<int()> validity; // border: negative error, zero neutral, positive good
    std::function<void()> onEnter;
    std::function<void()> onChange;        // after every editing key, paste, cut and drop
    std::size_t caret = 0;                 // byte position
    std::size_t anchor = npos;             // the selection's other end; npos: none
    bool dragging = false;                 // a primary-button drag is selecting
    const kel::Theme* lastTheme = nullptr; // of the last paint, to measure outside painting
    float lastScale = 1.0f;

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    bool onKey(const kel::KeyEvent& e) override;
    bool wantsTextInput() const override { return true; }
    bool wantsTextDrop() const override { return true; }
    void textDropped(const std::string& dropped, kel::Point) override;
    kel::AccessInfo access() const override;

    // 10 + the width of the first min(i, L) bytes in the theme's font at size 14 and this scale.
    float xAt(std::size_t i, float scale, const kel::Theme& theme) const;
    // The code point boundary nearest to x as last painted; the text's length before the first paint.
    std::size_t indexAt(float x) const;
    // The next code point boundary after p; the length when p is at or past the end.
    std::size_t next(std::size_t p) const;
    // Replaces the selection (if any) with the cleaned s and puts the caret after it.
    void insert(const std::string& s);
    void removeSelection();
    std::string selectedText() const;
    void selectAll();
    // Clipboard through the Root's host callbacks; nothing happens outside a Root's tree.
    void copy();
    void cut();
    void paste();

    // What the field accepts of s: valid UTF-8 with CR, LF and TAB as blanks, other control characters (C0,
    // DEL, C1) dropped and each broken sequence replaced by one U+FFFD.
    static std::string cleanText(std::string_view s);

private:
    struct Span {
        std::size_t from, to;
    };
    // Caret and anchor clamped to the text and to the start of the code point they point into.
    std::size_t clampedCaret() const;
    std::size_t clampedAnchor() const;
    std::size_t clamp(std::size_t p) const;
    bool hasSelection() const;
    Span selection() const;
    std::size_t previous(std::size_t p) const;
    void insertClean(const std::string& clean);
    // x of position i, walking no further than the first boundary beyond `limit`.
    float xUpTo(std::size_t i, float limit, float scale, const kel::Theme& theme) const;
    // End of the prefix that reaches the field's clip edge.
    std::size_t visibleEnd(float limit, float scale, const kel::Theme& theme) const;
    // Device-pixel advance of the code point at [from, to), cached per font and scale.
    float advance(std::size_t from, std::size_t to, const kel::Font& font, float scale) const;
    void moveCaret(std::size_t to, bool extend);
    bool onEditingKey(const kel::KeyEvent& e);
    void changed();
    void repaintAll() const;

    mutable const kel::Font* measuredFont_ = nullptr;
    mutable float measuredScale_ = 0;
    mutable float measuredTypeScale_ = 0;
    mutable std::unordered_map<std::uint64_t, float> advances_;

    friend class PenWalk;
};

} // namespace kelspende::ui
