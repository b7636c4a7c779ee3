#include "ui/WidgetEvent.h"

#include <array>

namespace kel {

namespace {

// The whole mapping in one place, indexed by the window key's number (None 0 .. Insert 27).
constexpr std::array<Key, 28> kWidgetKeys = {
    Key::None,      Key::None, // Tab is the Root's, for the focus order
    Key::Left,      Key::Right,  Key::Up,     Key::Down, Key::PageUp, Key::PageDown,
    Key::Enter,     Key::Space,  Key::Escape, // the two trade numbers
    Key::Backspace, Key::Delete, Key::Home,   Key::End,  Key::F1,     Key::F2,
    Key::F3,        Key::F4,     Key::F5,     Key::F6,   Key::F7,     Key::F8,
    Key::F9,        Key::F10,    Key::F11,    Key::F12,  Key::Insert,
};

} // namespace

Key widgetKey(EventKey k) {
    const auto i = std::size_t(k);
    return i < kWidgetKeys.size() ? kWidgetKeys[i] : Key::None;
}

} // namespace kel
