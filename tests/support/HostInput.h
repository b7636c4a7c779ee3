#pragma once
// Input records as the platform layer reports them, for tests that feed the fake host. Header-only.

#include "platform/host/Host.h"

#include <cstdint>
#include <string>

namespace kel::test {

inline host::InputEvent record(host::InputType type, double x = 0, double y = 0) {
    host::InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

// A key record; on a key press, `text` is what the text system made of it.
inline host::InputEvent key(host::InputType type, std::uint16_t code, const std::string& chars,
                            std::uint32_t flags = 0, const std::string& text = {}) {
    host::InputEvent e = record(type);
    e.keyCode = code;
    e.charactersIgnoringModifiers = chars;
    e.modifierFlags = flags;
    if (type == host::InputType::KeyDown && !text.empty())
        e.textOps.push_back(host::TextOp{false, text, -1, 0});
    return e;
}

inline host::InputEvent typed(std::uint16_t code, const std::string& chars, const std::string& text,
                              std::uint32_t flags = 0) {
    return key(host::InputType::KeyDown, code, chars, flags, text);
}

} // namespace kel::test
