#pragma once
// The input record a window hands to the View it hosts. Positions are in View units: native pixels divided by
// the window's scale.

#include <cstdint>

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
