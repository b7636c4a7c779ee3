// The view as a client of the text input system: committed text, composition (marked text) and where the
// input method places its candidates.

#include "platform/mac/KelView.h"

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
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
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
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned lead = byte(i);
        const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (i + n > text.size())
            break;
        uint32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        i += n;
        if (cp >= 32 && cp != 127)
            impl->deliverText(cp, 0);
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
