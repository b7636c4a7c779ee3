// The view as a client of the text input system: committed text, composition (marked text) and where the
// input method places its candidates.

#include "platform/mac/KelView.h"

#include "base/Text.h"

#include <algorithm>

namespace kel::nw {
namespace {

// Byte offset of the given character (code point) index in UTF-8 text; -1 when the text is shorter.
int64_t byteOffsetOf(const std::string& s, int64_t characters) {
    if (characters < 0)
        return -1;
    size_t i = 0;
    for (int64_t n = 0; n < characters; ++n) {
        if (i >= s.size())
            return -1;
        i = kel::detail::nextCharacter(s, i);
    }
    return int64_t(i);
}

Event preedit(const std::string& text, int64_t begin, int64_t end) {
    Event e;
    e.kind = Kind::Preedit;
    e.text = text;
    e.x = double(begin);
    e.y = double(end);
    return e;
}

} // namespace

void KelView::insertText(const std::string& text) {
    if (!impl)
        return;
    if (markedString) {
        markedString.reset();
        impl->textQueue.push_back(preedit("", -1, -1));
    }
    // The lead byte alone sets each sequence's length; a sequence cut short by the end ends the text.
    for (size_t i = 0; i < text.size();) {
        const kel::detail::Decoded d = kel::detail::decode(text, i, kel::detail::Reading::Lenient);
        if (!d.ok)
            break;
        i += d.length;
        if (d.cp >= 32 && d.cp != 127)
            impl->deliverText(d.cp, 0);
    }
}

void KelView::setMarkedText(const std::string& text, int64_t location, int64_t length) {
    if (!impl)
        return;
    // Text committed just before belongs ahead of the new composition, or its commit would end the new one.
    if (!impl->flushTextEvents() || !impl)
        return;
    impl->compositionTouched = true;
    if (text.empty())
        markedString.reset();
    else
        markedString = text;
    const int64_t begin = byteOffsetOf(text, location);
    const int64_t end = location < 0 || length < 0 ? -1 : byteOffsetOf(text, location + length);
    impl->deliver(preedit(text, begin, end));
}

void KelView::unmarkText() {
    if (!markedString)
        return;
    markedString.reset();
    if (impl)
        impl->deliver(preedit("", -1, -1));
}

host::Rect KelView::firstRectForCharacterRange() const {
    host::Rect r{0, frameH_ - 20, 200, 20};
    if (impl && (impl->imeRect.w > 0 || impl->imeRect.h > 0)) {
        const double s = std::max(1.0f, impl->scale());
        const ImeRect& c = impl->imeRect;
        r = {c.x / s, c.y / s, std::max(1, c.w) / s, std::max(1, c.h) / s};
    }
    return r;
}

} // namespace kel::nw
