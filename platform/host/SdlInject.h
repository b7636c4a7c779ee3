#pragma once
// Puts hand-made events into the SDL host's queue as the window system would deliver them, for tests of
// input that no command-line tool can produce (drops, held keys, other keyboard layouts). In
// kel_platform_fakes, which the program never links.
//   [x] key down and up with a scancode, a layout character, modifier flags and the repeat flag
//   [x] a drop of one text or one file, with its begin and complete events
//   [x] committed text and compositions as an input method reports them (long ones as SDL's extended event)
//   [ ] anything while the SDL host is not running (the calls then return false)

#include <cstdint>
#include <string>

namespace host::sdl {

// usage: the key's USB HID usage; character: what the layout puts on it; flags: host::flag bits.
bool pushKey(uint32_t window, uint32_t usage, uint32_t character, uint32_t flags, bool down, bool repeat);
bool pushDrop(uint32_t window, bool file, const std::string& data);
// Committed text; at most 31 bytes, as SDL splits longer commits.
bool pushText(uint32_t window, const std::string& utf8);
// A composition with the cursor at `start` and `length` characters selected.
bool pushComposition(uint32_t window, const std::string& utf8, int32_t start, int32_t length);

} // namespace host::sdl
