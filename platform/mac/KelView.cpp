// The view's translation of pointer, scroll, key, focus, size and drawing records into nw::Event records.

#include "platform/mac/KelView.h"

#include "base/Text.h"
#include "platform/mac/Mac.h"
#include "platform/mac/UriList.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kel::nw {
namespace {

constexpr uint32_t kFirstVirtual = 36;

// Named keys by virtual key code minus 36 (codes 36 to 126); 0 where the key is a character or unnamed.
constexpr std::array<KeyCode, 91> kVirtualKeys = [] {
    std::array<KeyCode, 91> t{};
    const auto set = [&t](uint32_t code, KeyCode key) { t[code - kFirstVirtual] = key; };
    set(36, Key::Return);
    set(48, Key::Tab);
    set(49, Key::Space);
    set(51, Key::Backspace);
    set(53, Key::Escape);
    set(54, Key::RightCommand);
    set(55, Key::Command);
    set(56, Key::Shift);
    set(57, Key::CapsLock);
    set(58, Key::Option);
    set(59, Key::Control);
    set(60, Key::RightShift);
    set(61, Key::RightOption);
    set(62, Key::RightControl);
    set(65, Key::KeypadDecimal);
    set(67, Key::KeypadMultiply);
    set(69, Key::KeypadPlus);
    set(71, Key::KeypadClear);
    set(75, Key::KeypadDivide);
    set(76, Key::KeypadEnter);
    set(78, Key::KeypadMinus);
    set(81, Key::KeypadEquals);
    for (uint32_t i = 0; i < 8; ++i)
        set(82 + i, Key::Keypad0 + i);
    set(91, Key::Keypad0 + 8);
    set(92, Key::Keypad0 + 9);
    set(96, Key::F1 + 4);
    set(97, Key::F1 + 5);
    set(98, Key::F1 + 6);
    set(99, Key::F1 + 2);
    set(100, Key::F1 + 7);
    set(101, Key::F1 + 8);
    set(103, Key::F1 + 10);
    set(109, Key::F1 + 9);
    set(111, Key::F1 + 11);
    set(114, Key::Help);
    set(115, Key::Home);
    set(116, Key::PageUp);
    set(117, Key::ForwardDelete);
    set(118, Key::F1 + 3);
    set(119, Key::End);
    set(120, Key::F1 + 1);
    set(121, Key::PageDown);
    set(122, Key::F1);
    set(123, Key::Left);
    set(124, Key::Right);
    set(125, Key::Down);
    set(126, Key::Up);
    return t;
}();

// Which modifier flag a modifier key's virtual code stands for (codes 54 to 62).
constexpr std::array<uint32_t, 9> kModifierMasks = {
    host::flag::Command, host::flag::Command, host::flag::Shift,  host::flag::CapsLock, host::flag::Option,
    host::flag::Control, host::flag::Shift,   host::flag::Option, host::flag::Control,
};

// Lower-cases a key's character (a single letter): Latin letters by the program's one case table, Greek and
// Cyrillic capitals, which that table leaves alone, by their fixed distance to the small letters.
uint32_t lowerCase(uint32_t c) {
    const bool greek = c >= 0x391 && c <= 0x3AB && c != 0x3A2;
    const bool cyrillic = c >= 0x410 && c <= 0x42F;
    if (greek || cyrillic)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return kel::detail::toLowerCp(c);
}

// The first code point of UTF-8 text, its length set by the lead byte alone; a sequence cut short by the end
// or holding a zero byte gives 0.
uint32_t firstCodePoint(const std::string& s) {
    if (s.empty())
        return 0;
    const kel::detail::Decoded d = kel::detail::decode(s, 0, kel::detail::Reading::Lenient);
    if (!d.ok || s.find('\0', 1) < d.length)
        return 0;
    return d.cp;
}

} // namespace

KeyCode keyFromVirtual(uint32_t virtualKey) {
    if (virtualKey < kFirstVirtual || virtualKey >= kFirstVirtual + kVirtualKeys.size())
        return 0;
    return kVirtualKeys[virtualKey - kFirstVirtual];
}

KeyCode keyOf(uint32_t virtualKey, const std::string& charactersIgnoringModifiers) {
    if (const KeyCode k = keyFromVirtual(virtualKey))
        return k;
    return lowerCase(firstCodePoint(charactersIgnoringModifiers));
}

uint32_t modsFromFlags(uint32_t flags) {
    uint32_t mods = 0;
    if (flags & host::flag::Shift)
        mods |= Mod::Shift;
    if (flags & (host::flag::Control | host::flag::Command))
        mods |= Mod::Control;
    if (flags & host::flag::Option)
        mods |= Mod::Option;
    if (flags & host::flag::Command)
        mods |= Mod::Command;
    return mods;
}

std::string utf8Of(uint32_t c) {
    std::string s;
    kel::detail::encodeUtf8(s, c);
    return s;
}

double KelView::pixelScale() const {
    return impl ? impl->scale() : 1.0;
}

void KelView::handle(const host::InputEvent& e) {
    using T = host::InputType;
    if (!impl)
        return;
    switch (e.type) {
    case T::MouseDown:
        // A Control-click stays a primary click with Control held: secondary clicks come from the right
        // button.
        mouseButton(Kind::ButtonPress, e, 0);
        break;
    case T::MouseUp:
        mouseButton(Kind::ButtonRelease, e, 0);
        break;
    case T::RightMouseDown:
        mouseButton(Kind::ButtonPress, e, 1);
        break;
    case T::RightMouseUp:
        mouseButton(Kind::ButtonRelease, e, 1);
        break;
    case T::OtherMouseDown:
        mouseButton(Kind::ButtonPress, e, uint32_t(std::clamp(e.buttonNumber, 2, 4)));
        break;
    case T::OtherMouseUp:
        mouseButton(Kind::ButtonRelease, e, uint32_t(std::clamp(e.buttonNumber, 2, 4)));
        break;
    case T::MouseMoved:
        mouseButton(Kind::Motion, e, 0);
        break;
    case T::MouseExited:
        mouseExited(e);
        break;
    case T::ScrollWheel:
        scrollWheel(e);
        break;
    case T::KeyDown:
        keyDown(e);
        break;
    case T::KeyUp:
        sendKey(Kind::KeyRelease, e);
        break;
    case T::FlagsChanged:
        flagsChanged(e);
        break;
    case T::InsertText:
        // Committed with no key down (an input method): delivered at once, not held for a later key.
        insertText(e.text);
        if (impl)
            impl->flushTextEvents();
        break;
    case T::SetMarkedText:
        setMarkedText(e.text, e.selectedLocation, e.selectedLength);
        break;
    case T::Magnify:
        kel::mac::detail::magnify(reinterpret_cast<uintptr_t>(this), e.gestureBegan, e.magnification);
        break;
    case T::Resized:
        setFrameSize(e.width, e.height);
        break;
    case T::Exposed:
        drawRect(false);
        break;
    case T::CloseRequested:
        // The window never closes itself: the program decides on the Close.
        impl->sendSimple(Kind::Close, 0, 0, 0);
        break;
    case T::FocusGained:
        windowKeyChanged(true);
        break;
    case T::FocusLost:
        windowKeyChanged(false);
        break;
    case T::DropFile:
        drop(e, "text/uri-list", encodeFileUri(e.text) + "\r\n");
        break;
    case T::DropText:
        drop(e, "text/plain;charset=utf-8", e.text);
        break;
    case T::DropComplete:
        draggingExited();
        break;
    case T::DropBegin:
    case T::Terminate:
        break;
    }
}

void KelView::mouseButton(Kind kind, const host::InputEvent& e, uint32_t button) {
    const double s = pixelScale();
    Event ev;
    ev.kind = kind;
    ev.x = e.x * s;
    ev.y = e.y * s;
    ev.button = kind == Kind::Motion ? 0 : button;
    ev.mods = modsFromFlags(e.modifierFlags);
    ev.time = e.time;
    impl->deliver(ev);
}

void KelView::mouseExited(const host::InputEvent& e) {
    if (e.pressedButtons != 0)
        return; // a drag goes on outside the window
    // Hover and tooltips end when the pointer is nowhere in the view.
    Event ev;
    ev.kind = Kind::Motion;
    ev.x = -1;
    ev.y = -1;
    ev.mods = modsFromFlags(e.modifierFlags);
    ev.time = e.time;
    impl->deliver(ev);
}

void KelView::scrollWheel(const host::InputEvent& e) {
    double ax = e.deltaX, ay = e.deltaY;
    if (e.hasPreciseDeltas) {
        ax /= 10;
        ay /= 10;
    }
    if (ax == 0 && ay == 0)
        return;
    const double s = pixelScale();
    Event ev;
    ev.kind = Kind::Scroll;
    ev.x = e.x * s;
    ev.y = e.y * s;
    ev.dx = -ax;
    ev.dy = ay;
    ev.mods = modsFromFlags(e.modifierFlags);
    ev.time = e.time;
    impl->deliver(ev);
}

void KelView::sendKey(Kind kind, const host::InputEvent& e) {
    Event ev;
    ev.kind = kind;
    ev.key = keyOf(e.keyCode, e.charactersIgnoringModifiers);
    ev.keyCode = e.keyCode;
    ev.mods = modsFromFlags(e.modifierFlags);
    ev.time = e.time;
    ev.repeat = kind == Kind::KeyPress && e.repeat;
    impl->deliver(ev);
}

void KelView::keyDown(const host::InputEvent& e) {
    const uint32_t mods = modsFromFlags(e.modifierFlags);
    const KeyCode k = keyOf(e.keyCode, e.charactersIgnoringModifiers);
    const bool shortcut = (mods & Mod::Control) != 0;
    if (shortcut && !(mods & Mod::Option) && k == 'q') {
        // The Quit item's key equivalent: there is no menu bar to hold it here.
        if (!e.repeat)
            applicationQuit();
        return;
    }
    if (shortcut) {
        // The text system is not involved: a shortcut never types a character.
        sendKey(Kind::KeyPress, e);
        return;
    }
    const bool hadComposition = markedString.has_value();
    impl->textQueue.clear();
    impl->compositionTouched = false;
    for (const host::TextOp& op : e.textOps) {
        if (op.marked)
            setMarkedText(op.text, op.selectedLocation, op.selectedLength);
        else
            insertText(op.text);
        if (!impl)
            return;
    }
    if (!hadComposition && !impl->compositionTouched && !markedString) {
        const auto token = impl->alive;
        sendKey(Kind::KeyPress, e);
        if (!*token || !impl)
            return;
        auto& queue = impl->textQueue;
        const bool named = k == 8 || k == 9 || k == 13 || k == 27 || k == 127;
        if (named && queue.empty())
            impl->deliverText(k, mods);
        if (k == Key::Space) // the KeyPress itself types the blank: one keystroke, one character
            std::erase_if(queue, [](const Event& t) { return t.kind == Kind::Text && t.codepoint == ' '; });
    }
    impl->flushTextEvents();
}

void KelView::flagsChanged(const host::InputEvent& e) {
    if (keyFromVirtual(e.keyCode) == 0 || e.keyCode < 54 || e.keyCode > 62)
        return;
    const bool down = (e.modifierFlags & kModifierMasks[e.keyCode - 54]) != 0;
    sendKey(down ? Kind::KeyPress : Kind::KeyRelease, e);
}

void KelView::setFrameSize(double w, double h) {
    frameW_ = w;
    frameH_ = h;
    if (!impl->applyingSize)
        impl->sendResize();
}

void KelView::setFrameSizeFromProgram(double w, double h) {
    frameW_ = w;
    frameH_ = h;
}

void KelView::windowKeyChanged(bool gained) {
    if (!gained) {
        unmarkText(); // the input method's context goes with the focus
        if (!impl)
            return;
    }
    impl->sendSimple(gained ? Kind::FocusIn : Kind::FocusOut, 0, 0, 0);
}

void KelView::drawRect(bool requested) {
    if (!impl)
        return;
    const double s = pixelScale();
    Event ev;
    ev.kind = Kind::Expose;
    ev.w = std::round(frameW_ * s);
    ev.h = std::round(frameH_ * s);
    ev.time = impl->now();
    ev.requested = requested;
    const auto token = impl->alive;
    Surface::Impl* owner = impl;
    owner->drawing = true;
    owner->deliver(ev);
    if (*token)
        owner->drawing = false;
}

} // namespace kel::nw
