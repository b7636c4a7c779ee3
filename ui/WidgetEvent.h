#pragma once
// What the Root hands to a widget's input handlers. The records live on the dispatching call's stack; a
// widget must not keep references to them. ui/Event.h follows one key press from SDL to these records.

#include "ui/Event.h"

#include <cstdint>

namespace kel {

// A press that follows a release of the same button closely in time and place arrives as DoublePress; widgets
// that only want presses treat it as a press.
enum class PointerAction : std::int32_t { Press = 0, Release = 1, Move = 2, Wheel = 3, DoublePress = 4 };

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    float x = 0, y = 0;                            // relative to the receiving widget's top-left corner
    std::int32_t button = 0;                       // 0 primary, 1 secondary, higher others; 0 for moves
    float delta = 0;                               // wheel amount, 0 for other actions
    bool shift = false, alt = false, ctrl = false; // ctrl is Control or Command
    bool fromTouch = false;                        // synthesised by the touch recogniser
};

// Tab never reaches a widget: the Root uses it for the focus order. The window's kel::EventKey numbers its
// keys differently: the two are never cast into each other, only mapped by widgetKey.
enum class Key : std::int32_t {
    None = 0,
    Left = 2,
    Right = 3,
    Up = 4,
    Down = 5,
    PageUp = 6,
    PageDown = 7,
    Enter = 8,
    Escape = 9,
    Space = 10,
    Backspace = 11,
    Delete = 12,
    Home = 13,
    End = 14,
    Character = 15,
    F1 = 16,
    F2 = 17,
    F3 = 18,
    F4 = 19,
    F5 = 20,
    F6 = 21,
    F7 = 22,
    F8 = 23,
    F9 = 24,
    F10 = 25,
    F11 = 26,
    F12 = 27,
    Insert = 28,
    Shortcut = 29,
};

struct KeyEvent {
    Key key = Key::None;
    std::uint32_t character = 0; // code point for Character and Shortcut, 0 otherwise
    bool shift = false, alt = false, ctrl = false;
    // Repeated by a held key. Enter and Space on a button, check box or link ignore it (one keystroke, one
    // press); arrow keys and typed text repeat.
    bool repeat = false;
};

// The widget key of a window key: Space and Escape trade numbers, the function keys and Insert move up by
// one. Tab and every key without a widget meaning give None.
Key widgetKey(EventKey k);

} // namespace kel
