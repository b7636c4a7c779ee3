#pragma once
// One native event as the platform layer hands it to its window, with the native key numbering. Records are
// built on the main thread and delivered synchronously to the surface's handler. ui/Event.h follows one key
// press from SDL through this record to a widget.

#include <cstdint>
#include <string>

namespace kel::nw {

// What happened; the numbers are fixed because handlers switch on them.
enum class Kind : uint32_t {
    Expose = 0,
    Resize = 1,
    Close = 2,
    ButtonPress = 3,
    ButtonRelease = 4,
    Motion = 5,
    Scroll = 6,
    KeyPress = 7,
    KeyRelease = 8,
    Text = 9,
    Preedit = 10,
    DeleteSurrounding = 11,
    FocusIn = 12,
    FocusOut = 13,
    DragOver = 14,
    Drop = 15,
    DragLeave = 16,
};

// Bits of Event::mods. Command sets Control as well, so shortcuts test Control alone.
namespace Mod {
inline constexpr uint32_t Shift = 1;
inline constexpr uint32_t Control = 2;
inline constexpr uint32_t Option = 4;
inline constexpr uint32_t Command = 8;
} // namespace Mod

// The native key numbering of Event::key: a character key is its lower-cased code point; named keys below.
using KeyCode = uint32_t;
namespace Key {
inline constexpr KeyCode None = 0;
inline constexpr KeyCode Backspace = 8;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode Return = 13;
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Space = 32;
inline constexpr KeyCode ForwardDelete = 127;
inline constexpr KeyCode F1 = 0xE000; // F1 to F12 are F1 + 0 to F1 + 11
inline constexpr KeyCode F12 = 0xE00B;
inline constexpr KeyCode PageUp = 0xE031;
inline constexpr KeyCode PageDown = 0xE032;
inline constexpr KeyCode End = 0xE033;
inline constexpr KeyCode Home = 0xE034;
inline constexpr KeyCode Left = 0xE035;
inline constexpr KeyCode Up = 0xE036;
inline constexpr KeyCode Right = 0xE037;
inline constexpr KeyCode Down = 0xE038;
inline constexpr KeyCode Help = 0xE042;
inline constexpr KeyCode CapsLock = 0xE047;
inline constexpr KeyCode Shift = 0xE051;
inline constexpr KeyCode RightShift = 0xE052;
inline constexpr KeyCode Control = 0xE053;
inline constexpr KeyCode RightControl = 0xE054;
inline constexpr KeyCode Option = 0xE055;
inline constexpr KeyCode RightOption = 0xE056;
inline constexpr KeyCode Command = 0xE057;
inline constexpr KeyCode RightCommand = 0xE058;
inline constexpr KeyCode Keypad0 = 0xE060; // keypad 0 to 9 are Keypad0 + 0 to Keypad0 + 9
inline constexpr KeyCode KeypadEnter = 0xE070;
inline constexpr KeyCode KeypadClear = 0xE09D;
inline constexpr KeyCode KeypadEquals = 0xE0A0;
inline constexpr KeyCode KeypadMultiply = 0xE0AA;
inline constexpr KeyCode KeypadPlus = 0xE0AB;
inline constexpr KeyCode KeypadMinus = 0xE0AD;
inline constexpr KeyCode KeypadDecimal = 0xE0AE;
inline constexpr KeyCode KeypadDivide = 0xE0AF;
} // namespace Key

// Fields a kind does not use are zero or empty.
struct Event {
    Kind kind = Kind::Expose;
    double time = 0; // seconds on the uptime clock; 0 for Resize and Preedit
    double x = 0;  // pixels from the left (Expose: left; Preedit: cursor begin byte or -1; DragOver: pointer)
    double y = 0;  // pixels from the top (Expose: top; Preedit: cursor end byte or -1)
    double w = 0;  // Expose: width; Resize: new content width in pixels
    double h = 0;  // Expose: height; Resize: new content height in pixels
    double dx = 0; // Scroll: horizontal amount
    double dy = 0; // Scroll: vertical amount (line steps, or precise points / 10)
    uint32_t mods = 0;
    uint32_t button = 0;    // 0 primary, 1 secondary, 2 to 4 further buttons
    KeyCode key = 0;        // KeyPress, KeyRelease
    uint32_t keyCode = 0;   // the platform's virtual key code
    uint32_t codepoint = 0; // Text
    std::string text;       // Text: UTF-8 of the code point; Preedit: the composition
    uint64_t dropType = 0;  // Drop: index of the offered type whose data is available
    bool repeat = false;    // KeyPress: the key is held and the platform repeats it
    // Expose: this answers the program's own invalidate, so only what it painted since needs showing; the
    // system's own exposes (window mapped, uncovered) leave it false and need the whole buffer.
    bool requested = false;
};

} // namespace kel::nw
