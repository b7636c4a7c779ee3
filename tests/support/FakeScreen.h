#pragma once
// A window test's world without a display: a FakeHost with one 2560 × 1600 screen installed as the host, the
// machine's stored zoom level and the window-placing switches kept out, zoom at "auto". Header-only; its
// users link kel_ui.

#include "draw/Zoom.h"
#include "platform/host/FakeHost.h"

#include <cstdlib>
#include <memory>

namespace kel::test {

inline std::shared_ptr<host::FakeHost> installFakeScreen() {
    setenv("KEL_ZOOM", "auto", 1);
    for (const char* name : {"KEL_GUI_WORKAREA", "KEL_GUI_MONITORS", "KEL_GUI_POINTER", "KEL_GUI_TIMING"})
        unsetenv(name);
    auto fake = std::make_shared<host::FakeHost>();
    fake->screenList[0].frame = {0, 0, 2560, 1600};
    fake->screenList[0].visibleFrame = {0, 0, 2560, 1600};
    host::install(fake);
    zoom::setSetting(0, false);
    return fake;
}

} // namespace kel::test
