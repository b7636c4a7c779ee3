#pragma once
// The host services the wizard is given: opening a link, listing MIDI devices, whether live MIDI input is
// used, and an optional folder for saved files. A default-constructed set uses the real ones.

#include "platform/mac/OpenUrl.h"
#include "session/MidiPort.h"

#include <functional>
#include <string>
#include <vector>

namespace kelspende::ui {

struct AppHooks {
    std::function<bool(const std::string&)> openUrl = [](const std::string& link) {
        return kelspende::openUrl(link);
    };
    std::function<std::vector<MidiDevice>()> listDevices = [] { return MidiPort::list(); };
    bool liveMidi = true;
    std::string saveDir; // empty: kelspende::saveFolder()
};

} // namespace kelspende::ui
