#pragma once
// Pointer and key records as the Root hands them to a wizard widget.

#include "ui/WidgetEvent.h"

namespace kelspende::test {

inline kel::PointerEvent pointerAt(kel::PointerAction action, float x, float y, int button = 0,
                                   float delta = 0) {
    kel::PointerEvent e;
    e.action = action;
    e.x = x;
    e.y = y;
    e.button = button;
    e.delta = delta;
    return e;
}

inline kel::KeyEvent keyOf(kel::Key key, bool shift = false) {
    kel::KeyEvent e;
    e.key = key;
    e.shift = shift;
    return e;
}

} // namespace kelspende::test
