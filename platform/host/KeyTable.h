#pragma once
// Keys by their USB HID usage (the keyboard's physical position, which is also SDL's scancode): the virtual
// key code the native view expects and the character of that position on a US keyboard.
//   [x] letters, digits, punctuation, named keys, keypad, F1 to F20, left and right modifiers
//   [ ] media keys, international keys beyond the ISO section key

#include <cstdint>

namespace host {

inline constexpr uint16_t kNoVirtualKey = 0xFFFF;

// The virtual key code at this position; kNoVirtualKey for keys it has none for.
uint16_t virtualKeyOfUsage(uint32_t usage);
// The character this position types on a US layout without modifiers; 0 when it types none.
char usLayoutCharacter(uint32_t usage);
// Whether the position is a modifier key (Shift, Control, Option/Alt, Command/Super, Caps Lock).
bool isModifierUsage(uint32_t usage);

} // namespace host
