#pragma once
// The input record a window hands to the View it hosts. Positions are in View units: native pixels divided by
// the window's scale.

#include <cstdint>

// How one key press travels from SDL to a widget: SDL's record and our four, the key numbering each carries,
// and the function that converts at each step.
//
// 1. SDL_KEYDOWN. `keysym.scancode` is the key's position as a USB HID usage (SDL_SCANCODE_A = 4, Return 40);
//    `keysym.sym` is the SDL keycode the layout puts there (a character such as 'a' or '\r', or the scancode
//    plus SDLK_SCANCODE_MASK for keys such as F1 and the arrows); `keysym.mod` holds the KMOD_ bits. Text the
//    key types follows as SDL_TEXTINPUT, a composition as SDL_TEXTEDITING.
// 2. host::InputEvent (platform/host/Host.h), made by SdlHost::translateKey (platform/host/SdlHost.cpp):
//    `keyCode` = virtualKeyOfUsage(scancode) (platform/host/KeyTable.cpp), the macOS-shaped virtual key code
//    (A 0, Return 36, Space 49, F1 122, Left 123; kNoVirtualKey where the position has none); `modifierFlags`
//    = flagsOf(mod), host::flag bits 16 to 20 with Ctrl as Control, Super as Command and Alt as Option;
//    `charactersIgnoringModifiers` = charactersOf(keysym): the keycode's character, nothing for a named key,
//    and the US character of the position when Ctrl or Super is held and the layout's character is not ASCII.
//    Shift, Ctrl, Alt, Super and Caps Lock become FlagsChanged records. SdlHost::addText hangs the text and
//    composition records that follow a KeyDown in the same poll on it as `textOps`.
// 3. kel::nw::Event (platform/mac/Event.h). Surface::update polls the host and hands each record to its
//    window's KelView; KelView::keyDown, sendKey and flagsChanged (platform/mac/KelView.cpp) make KeyPress
//    and KeyRelease. `key` = keyOf(keyCode, characters) in the native key numbering: keyFromVirtual gives the
//    nw::Key of a named key (Backspace 8, Return 13, Space 32, F1 0xE000, Left 0xE035), any other key is the
//    lower-cased first code point of its characters ('a' 97); `keyCode` keeps the virtual code; `mods` =
//    modsFromFlags(flags), nw::Mod bits where Command sets Control as well. With Control held the key is a
//    shortcut: one KeyPress and no Text (Control+Q without Option becomes the main window's Close right
//    there). Otherwise the textOps run first (KelView::insertText in KelViewText.cpp queues a Text per code
//    point, leaving out those below 32 and 127), then the KeyPress goes out, then the queued Text; Backspace,
//    Tab, Return, Escape and forward Delete add a Text of their own key when nothing was typed, and Space's
//    typed blank is dropped, as a text field types the blank for Space's KeyPress. While an input method
//    composes, a key sends no KeyPress: its text operations give Preedit, and Text when they commit.
// 4. kel::Event (this file). Surface::Impl::deliver calls the handler that Window::Intern::initSurface
//    installed; Window::Intern::handle and handleKey (ui/WindowEvents.cpp) make KeyDown and KeyUp with `key`
//    = detail::keyCodeFrom(nw key), an EventKey (Tab 1, Enter 8 also for keypad Enter, Space 9, F1 15; None
//    for every character key), and, for EventKey None only, `character` = the nw key when it is 33 to 126
//    (not on a KeyDown with Option held) or '1' to '9' on the release of a keypad digit. A Text becomes Text
//    with `character` = its code point. Control without Option on '+', '=', '-', '0', keypad +, - or 0 zooms
//    and ends there; otherwise onKeyFilter may take the event, else View::event gets it.
// 5. kel::KeyEvent (ui/WidgetEvent.h), made by Root::event (ui/RootInput.cpp). Tab moves the focus and goes
//    no further; Control without Option on a character key gives Key::Shortcut and that character; any other
//    KeyDown gives `key` = widgetKey(EventKey) in the kel::Key numbering (Space 10 and Escape 9 trade
//    numbers, F1 16, a character key None); a Text gives Key::Character with its code point, except the
//    control characters 8, 9, 10, 13, 27 and 127 to 159. Root::dispatchKey hands it to an open popup, else
//    along the focus chain to Widget::onKey; a KeyUp goes through dispatchKeyUp to Widget::onKeyUp.
//
// 'a' on a US keyboard: scancode 4, sym 'a' -> keyCode 0, characters "a", textOps "a" -> KeyPress 97, Text 97
// -> KeyDown (None, character 97), Text 97 -> KeyEvent None, KeyEvent Character 97.
// Return: scancode 40 -> keyCode 36, no textOps -> KeyPress 13, Text 13 -> KeyDown Enter 8, Text 13 ->
// KeyEvent Enter 8; the Text is dropped.
// A click takes the same road: SDL_MOUSEBUTTONDOWN -> InputEvent MouseDown (points) -> nw ButtonPress
// (pixels: points times the surface's scale) -> kel::Event Press (View units: pixels divided by the Window's
// scale) -> kel::PointerEvent from Root::dispatchPointer (base units, relative to the receiving widget).

namespace kel {

enum class EventType : std::int32_t {
    Press = 0,
    Release = 1,
    Move = 2,
    Wheel = 3,
    KeyDown = 5,
    KeyUp = 6,
    Text = 7,
    FocusIn = 8,
    FocusOut = 9,
    TouchBegin = 10,
    TouchMove = 11,
    TouchEnd = 12,
    TouchCancel = 13,
};

// Named keys of a key event; every other key is None. The widgets' kel::Key numbers its keys differently:
// the two are never cast into each other, only mapped by kel::widgetKey.
enum class EventKey : std::uint32_t {
    None = 0,
    Tab = 1,
    Left = 2,
    Right = 3,
    Up = 4,
    Down = 5,
    PageUp = 6,
    PageDown = 7,
    Enter = 8,
    Space = 9,
    Escape = 10,
    Backspace = 11,
    Delete = 12,
    Home = 13,
    End = 14,
    F1 = 15,
    F12 = 26,
    Insert = 27,
};

struct Event {
    EventType type = EventType::Move;
    float x = 0, y = 0;      // pointer kinds only
    std::int32_t button = 0; // 0 primary, 1 secondary, 2 to 4 others
    float delta = 0;         // vertical wheel amount
    bool shift = false;
    EventKey key = EventKey::None;
    std::uint32_t character = 0; // typed code point, or the printable key of a key event
    bool alt = false;
    bool ctrl = false; // Control or Command
    std::int32_t touchId = 0;
    bool repeat = false; // a key event the platform repeats while the key is held down
};

} // namespace kel
