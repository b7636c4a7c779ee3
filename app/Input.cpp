/*
 * Keeps a one-line UTF-8 field whose caret and anchor are byte positions, clamped to a code point
 * start on every read, so no edit splits a sequence. Text from insert, paste and drops passes
 * cleanText; typed characters are screened by isControl and isScalarValue before insertClean. The
 * editing keys, paste, cut and drops then call changed() and repaintAll(), while navigation only
 * repaints. Positions map to x through PenWalk, which adds per-code-point advances cached by
 * advance() and can stop once a limit is passed. paint records the theme and scale that indexAt
 * reuses, so mouse placement measures only after a first paint.
 */
#include "app/Input.h"

#include "app/Tone.h"
#include "base/Text.h"
#include "draw/Font.h"
#include "ui/Root.h"

#include <algorithm>
#include <cmath>

namespace kelspende::ui {

namespace {

// Point size for every measurement and every draw, so measuring and painting stay in step.
constexpr float kTextSize = 14;
// Left inset of the first glyph in logical pixels; PenWalk::x starts from it, so an empty prefix
// maps to x 10.
constexpr float kInsetX = 10;
// Text, selection and caret are clipped 6 px inside each side, and clipRight = w - 6 is where
// measuring may stop.
constexpr float kClipInset = 6;

// C0, DEL and C1: never stored in the field.
bool isControl(char32_t cp) {
    // Tested on code points, not bytes: C1 controls arrive as two-byte sequences that decode turns
    // into one value.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool isLineBreakOrTab(char32_t cp) {
    return cp == '\r' || cp == '\n' || cp == '\t';
}

} // namespace

std::string utf8(char32_t cp) {
    std::string out;
    kel::detail::encodeUtf8(out, cp);
    return out;
}

std::string Input::cleanText(std::string_view s) {
    // Repairing first lets the loop decode with Reading::WellFormed and advance by each code
    // point's length.
    const std::string repaired = kel::detail::repairUtf8(s, kel::detail::IllFormed::ReplaceEachPart);
    std::string out;
    out.reserve(repaired.size());
    std::size_t kept = 0; // the bytes from here on are copied when a control character ends the run
    for (std::size_t i = 0; i < repaired.size();) {
        const kel::detail::Decoded d = kel::detail::decode(repaired, i, kel::detail::Reading::WellFormed);
        // Runs of kept bytes are appended whole. Example: "a\tb\x01c" appends "a" plus a blank at
        // the tab, "b" at 0x01 with no blank, then "c" after the loop, giving "a bc".
        if (isControl(d.cp)) {
            out.append(repaired, kept, i - kept);
            if (isLineBreakOrTab(d.cp))
                out += ' ';
            kept = i + d.length;
        }
        i += d.length;
    }
    // Copies the tail after the last control, or the whole text when there was none.
    out.append(repaired, kept);
    return out;
}

// Walks the text code point by code point and keeps the pen the way Font::width keeps it, so a position's x
// is the width of the text before it without measuring that text again.
class PenWalk {
public:
    // Holds a reference to the Input, so the text must not change while a walk is under way.
    PenWalk(const Input& input, const kel::Font& font, float scale)
        : input_(input), font_(font), scale_(scale) {}

    std::size_t pos() const { return pos_; }
    bool atEnd() const { return pos_ >= input_.text.size(); }
    // pen_ and widest_ are in device pixels, because advances are multiplied by scale; dividing by
    // scale gives logical pixels back.
    float x() const { return kInsetX + std::max(pen_, widest_) / scale_; }

    // At a line break the pen restarts at zero and widest_ keeps the longest line, so x never
    // decreases along the text, which indexAt's early stop relies on.
    void step() {
        const std::size_t to = input_.next(pos_);
        if (input_.text[pos_] == '\n') {
            widest_ = std::max(widest_, pen_);
            pen_ = 0;
        } else {
            pen_ += input_.advance(pos_, to, font_, scale_);
        }
        pos_ = to;
    }

    // To a position inside the current code point, measured as its cut-off bytes.
    void stepPartly(std::size_t to) {
        // Used only when a position falls inside a code point; the cut-off bytes go to Font::width
        // as they are.
        pen_ += font_.width(input_.text.substr(pos_, to - pos_), kTextSize, scale_) * scale_;
        pos_ = to;
    }

private:
    const Input& input_;
    const kel::Font& font_;
    float scale_;
    std::size_t pos_ = 0;
    float pen_ = 0, widest_ = 0;
};

Input::Input() {
    focusable = true;
}

Input::~Input() = default;

std::size_t Input::next(std::size_t p) const {
    return kel::detail::nextCharacter(text, p);
}

std::size_t Input::previous(std::size_t p) const {
    // Position 0 stays 0; otherwise the result is the start of the code point holding the byte
    // before p.
    return p == 0 ? 0 : kel::detail::characterStart(text, p - 1);
}

std::size_t Input::clamp(std::size_t p) const {
    // A position at or past the end collapses to the length, so a caret left behind after the text
    // shrank lands at the end.
    if (p >= text.size())
        return text.size();
    // A position an owner left inside a code point counts as its start, so no edit can split it.
    return kel::detail::characterStart(text, p);
}

std::size_t Input::clampedCaret() const {
    return clamp(caret);
}

std::size_t Input::clampedAnchor() const {
    return anchor == npos ? npos : clamp(anchor);
}

bool Input::hasSelection() const {
    const std::size_t a = clampedAnchor();
    return a != npos && a != clampedCaret();
}

Input::Span Input::selection() const {
    const std::size_t a = clampedAnchor(), c = clampedCaret();
    return {std::min(a, c), std::max(a, c)};
}

float Input::advance(std::size_t from, std::size_t to, const kel::Font& font, float scale) const {
    // Any change of font, device scale or the global kel::typeScale changes every width, so the
    // cache is dropped and refilled.
    if (measuredFont_ != &font || measuredScale_ != scale || measuredTypeScale_ != kel::typeScale) {
        advances_.clear();
        measuredFont_ = &font;
        measuredScale_ = scale;
        measuredTypeScale_ = kel::typeScale;
    }
    const std::size_t length = to - from;
    // Spans longer than 4 bytes would not fit the key, so they are measured each time without
    // caching.
    if (length > 4)
        return font.width(text.substr(from, length), kTextSize, scale) * scale;
    // The key is the length followed by the bytes, 8 bits each: "é" (C3 A9) gives 0x02C3A9. The
    // length keeps one 0x00 byte apart from two of them.
    std::uint64_t key = length;
    for (std::size_t i = from; i < to; ++i)
        key = (key << 8) | static_cast<unsigned char>(text[i]);
    const auto found = advances_.find(key);
    if (found != advances_.end())
        return found->second;
    const float px = font.width(text.substr(from, length), kTextSize, scale) * scale;
    advances_.emplace(key, px);
    return px;
}

float Input::xUpTo(std::size_t i, float limit, float scale, const kel::Theme& theme) const {
    // Without a font, or with a zero, negative, NaN or infinite scale, nothing can be measured, so
    // every position maps to the inset.
    if (theme.font == nullptr || !(scale > 0) || !std::isfinite(scale))
        return kInsetX;
    const std::size_t end = std::min(i, text.size());
    PenWalk walk(*this, *theme.font, scale);
    // The walk stops at the first boundary past limit, so the result can exceed limit by one
    // advance; the clip hides that part.
    while (walk.pos() < end && walk.x() <= limit) {
        // A position inside a code point is measured as that code point's leading bytes rather
        // than being rounded to a boundary.
        if (next(walk.pos()) > end)
            walk.stepPartly(end);
        else
            walk.step();
    }
    return walk.x();
}

float Input::xAt(std::size_t i, float scale, const kel::Theme& theme) const {
    return xUpTo(i, INFINITY, scale, theme);
}

std::size_t Input::visibleEnd(float limit, float scale, const kel::Theme& theme) const {
    if (theme.font == nullptr || !(scale > 0) || !std::isfinite(scale))
        return text.size();
    PenWalk walk(*this, *theme.font, scale);
    // The code point that crosses the limit is included, so a partly visible last glyph is still
    // drawn and then clipped.
    while (!walk.atEnd() && walk.x() <= limit)
        walk.step();
    return walk.pos();
}

std::size_t Input::indexAt(float x) const {
    // Before the first paint there is no theme, so a click puts the caret at the end.
    if (lastTheme == nullptr)
        return text.size();
    // With a theme but no usable font or scale, or with a NaN x, the answer is the start.
    if (lastTheme->font == nullptr || !(lastScale > 0) || !std::isfinite(lastScale) || std::isnan(x))
        return 0;
    PenWalk walk(*this, *lastTheme->font, lastScale);
    std::size_t best = 0;
    float bestDistance = 1e9f;
    // x only grows along the text, so once a boundary lies right of x no later one is closer.
    while (true) {
        const float at = walk.x();
        const float distance = std::fabs(at - x);
        // The strict comparison keeps the earlier boundary on a tie. Example: boundaries at 10, 18
        // and 26 with x 21 give distances 11, 3 and 5; the walk stops at 26 and returns the
        // boundary at 18.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = walk.pos();
        }
        if (at > x || walk.atEnd())
            break;
        walk.step();
    }
    return best;
}

void Input::repaintAll() const {
    repaint({0, 0, bounds.w, bounds.h});
}

void Input::changed() {
    if (onChange)
        onChange();
}

// Notifying through onChange and repainting are left to the caller.
void Input::insert(const std::string& s) {
    insertClean(cleanText(s));
}

// clean must already be valid and free of controls. The selection goes first, so the caret read
// afterwards marks where the text goes.
void Input::insertClean(const std::string& clean) {
    if (hasSelection())
        removeSelection();
    const std::size_t c = clampedCaret();
    text.insert(c, clean);
    caret = c + clean.size();
    anchor = npos;
}

void Input::removeSelection() {
    const std::size_t a = clampedAnchor(), c = clampedCaret();
    // With no anchor there is nothing to remove; the caret is only normalized to a code point
    // start.
    if (a == npos) {
        caret = c;
        return;
    }
    const Span span{std::min(a, c), std::max(a, c)};
    text.erase(span.from, span.to - span.from);
    caret = span.from;
    anchor = npos;
}

std::string Input::selectedText() const {
    if (!hasSelection())
        return {};
    const Span span = selection();
    return text.substr(span.from, span.to - span.from);
}

void Input::selectAll() {
    anchor = 0;
    caret = text.size();
    repaintAll();
}

void Input::copy() {
    if (!hasSelection())
        return;
    kel::Root* root = findRoot();
    if (root != nullptr && root->setClipboardText)
        root->setClipboardText(selectedText());
}

void Input::cut() {
    if (!hasSelection())
        return;
    // cut neither notifies nor repaints; the Shortcut path does both afterwards.
    copy();
    removeSelection();
}

void Input::paste() {
    kel::Root* root = findRoot();
    if (root == nullptr || !root->clipboardText)
        return;
    const std::string clean = cleanText(root->clipboardText());
    // An empty cleaned clipboard inserts nothing, so an existing selection survives.
    if (!clean.empty())
        insertClean(clean);
}

void Input::textDropped(const std::string& dropped, kel::Point) {
    const std::string clean = cleanText(dropped);
    if (!clean.empty())
        insertClean(clean);
    // onChange fires even when the drop cleaned down to nothing.
    changed();
    repaintAll();
}

void Input::moveCaret(std::size_t to, bool extend) {
    const std::size_t c = clampedCaret();
    if (extend) {
        // Extending starts a selection at the current caret only when there is none; otherwise the
        // old anchor stays fixed.
        if (anchor == npos)
            anchor = c;
    } else {
        anchor = npos;
    }
    // Stored unclamped; every read clamps it.
    caret = to;
}

bool Input::onPointer(const kel::PointerEvent& e) {
    using kel::PointerAction;
    // Other buttons report press and release as handled. Their moves are passed on unless a drag
    // is running, in which case the Move case below still follows the pointer.
    if (e.button != 0) {
        if (e.action == PointerAction::Press || e.action == PointerAction::Release)
            return true;
        if (e.action != PointerAction::Move || !dragging)
            return false;
    }
    switch (e.action) {
    case PointerAction::Press: {
        const std::size_t i = indexAt(e.x);
        // Shift-press extends from the existing anchor, or from the caret when there is none.
        if (e.shift) {
            if (anchor == npos)
                anchor = clampedCaret();
        } else {
            // A plain press puts anchor and caret on the same spot; Release clears the anchor
            // again if no move separated them.
            anchor = i;
        }
        caret = i;
        dragging = true;
        repaintAll();
        return true;
    }
    case PointerAction::Move:
        if (!dragging)
            return false;
        caret = indexAt(e.x);
        repaintAll();
        return true;
    case PointerAction::Release:
        dragging = false;
        // Compares the raw values, as Press and Move stored them.
        if (anchor == caret)
            anchor = npos;
        return true;
    case PointerAction::DoublePress:
        anchor = 0;
        caret = text.size();
        repaintAll();
        return true;
    case PointerAction::Wheel:
        break;
    }
    return false;
}

bool Input::onKey(const kel::KeyEvent& e) {
    using kel::Key;
    const std::size_t c = clampedCaret();
    switch (e.key) {
    case Key::Left:
        // Without shift, an existing selection collapses to its left end instead of moving a
        // further code point; Right does the same to the right end.
        if (!e.shift && hasSelection())
            moveCaret(selection().from, false);
        else
            moveCaret(previous(c), e.shift);
        break;
    case Key::Right:
        if (!e.shift && hasSelection())
            moveCaret(selection().to, false);
        else
            moveCaret(next(c), e.shift);
        break;
    case Key::Home:
        moveCaret(0, e.shift);
        break;
    case Key::End:
        moveCaret(text.size(), e.shift);
        break;
    case Key::Enter:
        if (onEnter)
            onEnter();
        // Enter only calls onEnter: no repaint, and the text is untouched.
        return true;
    default:
        // The navigation keys above repaint but never call onChange; only onEditingKey's paths do.
        return onEditingKey(e);
    }
    repaintAll();
    return true;
}

// The keys that may change the text.
bool Input::onEditingKey(const kel::KeyEvent& e) {
    using kel::Key;
    const std::size_t c = clampedCaret();
    switch (e.key) {
    case Key::Backspace:
        if (hasSelection()) {
            removeSelection();
        } else {
            // Backspace at the start consumes the key without notifying.
            if (c == 0)
                return true;
            // Removes one code point, whatever its byte length.
            const std::size_t from = previous(c);
            text.erase(from, c - from);
            caret = from;
        }
        break;
    case Key::Delete:
        // Shift+Delete cuts the selection; without one it changes nothing, yet still notifies and
        // repaints below.
        if (e.shift) {
            if (hasSelection()) {
                copy();
                removeSelection();
            }
        } else if (hasSelection()) {
            removeSelection();
        } else {
            if (c >= text.size())
                return true;
            text.erase(c, next(c) - c);
            caret = c;
        }
        break;
    case Key::Insert:
        // Ctrl+Insert copies and returns early since the text is unchanged; Shift+Insert pastes;
        // plain Insert stays unhandled.
        if (e.ctrl) {
            copy();
            return true;
        }
        if (!e.shift)
            return false;
        paste();
        break;
    case Key::Space:
        insert(" ");
        break;
    case Key::Character:
        // Controls typed or sent by an input method never reach the text.
        if (isControl(e.character))
            return true;
        // Values that are not Unicode scalar values, such as surrogates, are stored as U+FFFD.
        insertClean(
            utf8(kel::detail::isScalarValue(e.character) ? e.character : kel::detail::kReplacementCharacter));
        break;
    case Key::Shortcut:
        switch (e.character) {
        case 'a':
        case 'A':
            // Select-all and copy return early because they change no text; selectAll repaints by
            // itself.
            selectAll();
            return true;
        case 'c':
        case 'C':
            copy();
            return true;
        case 'v':
        case 'V':
            paste();
            break;
        case 'x':
        case 'X':
            cut();
            break;
        default:
            return false;
        }
        break;
    default:
        return false;
    }
    // Reached after every path that may have edited the text: Backspace, Delete, Shift+Insert,
    // Space, a character, paste and cut.
    changed();
    repaintAll();
    return true;
}

void Input::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    // Kept for indexAt, which runs outside painting, so this theme must stay valid until the next
    // paint replaces it.
    lastTheme = &theme;
    lastScale = canvas.scale;
    const float w = bounds.w, h = bounds.h;
    const float ox = canvas.originX, oy = canvas.originY;
    std::uint32_t border = theme.line;
    if (validity) {
        const int r = validity();
        // validity picks the border: negative uses kErrorInk, positive the accent, zero the plain
        // line.
        border = r < 0 ? kErrorInk : r > 0 ? theme.accent : theme.line;
    }
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(border));
    // The outer shape is in the border colour and the well is inset 2 px on each side, leaving a 2
    // px ring.
    ctx.fillRoundRect(ox, oy, w, h, theme.radius, theme.radius);
    ctx.setFillStyle(kel::raster::Style(kDarkWell));
    ctx.fillRoundRect(ox + 2, oy + 2, w - 4, h - 4, theme.radius - 1, theme.radius - 1);

    canvas.clipRect(kClipInset, 2, w - 2 * kClipInset, h - 4);
    const float clipRight = w - kClipInset;
    if (hasSelection()) {
        const Span span = selection();
        // Both ends walk no further than clipRight, so a selection running past the edge ends just
        // beyond it and is clipped.
        const float x1 = xUpTo(span.from, clipRight, canvas.scale, theme);
        const float x2 = xUpTo(span.to, clipRight, canvas.scale, theme);
        kel::raster::Context& inner = canvas.current();
        inner.setFillStyle(kel::raster::Style(kTextSelection));
        inner.fillRect(ox + x1, oy + 7, x2 - x1, h - 14);
    }
    if (theme.font != nullptr) {
        const float baseline = h * 0.5f + 5;
        if (!text.empty()) {
            // Only what can show: the field never scrolls, so text past its edge is never seen.
            const std::size_t shown = visibleEnd(clipRight, canvas.scale, theme);
            // When everything fits, the text is passed as it is rather than copied.
            theme.font->drawText(canvas, shown == text.size() ? text : text.substr(0, shown), kInsetX,
                                 baseline, kTextSize, theme.text);
        } else {
            theme.font->drawText(canvas, placeholder, kInsetX, baseline, kTextSize, theme.textDim);
        }
    }
    if (hasFocus()) {
        // The caret bar is 2 px wide and drawn 1 px right of its position.
        const float x = xUpTo(clampedCaret(), clipRight, canvas.scale, theme);
        kel::raster::Context& inner = canvas.current();
        inner.setFillStyle(kel::raster::Style(kBrightGreen));
        inner.fillRect(ox + x + 1, oy + 7, 2, h - 14);
    }
    canvas.unclip();
}

kel::AccessInfo Input::access() const {
    kel::AccessInfo info;
    info.role = kel::AccessRole::TextField;
    // The placeholder serves as the accessible name and the text as the value.
    info.name = placeholder;
    info.value = text;
    return info;
}

} // namespace kelspende::ui
