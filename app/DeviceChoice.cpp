#include "app/DeviceChoice.h"

#include "session/Session.h"

#include <algorithm>

namespace kelspende::ui {

std::string proposeName(const std::string& sourceName) {
    const size_t portPart = sourceName.find(": ");
    return clean(sourceName.substr(0, portPart), kDeviceNameLimit);
}

std::vector<MidiDevice> offeredDevices(std::vector<MidiDevice> devices) {
    std::erase_if(devices, [](const MidiDevice& d) { return d.name.empty(); });
    return devices;
}

bool isListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<std::string> automaticChoice(const ListState& state) {
    if (state.names.empty())
        return std::nullopt;
    const std::string& first = state.names.front();
    const bool firstIsHardware = !state.hardware.empty() && state.hardware.front();
    const auto row = std::find(state.names.begin(), state.names.end(), state.selection);
    if (state.selection.empty() || row == state.names.end()) {
        if (first == state.lastAutoDevice)
            return std::nullopt;
        return first;
    }
    const size_t index = static_cast<size_t>(row - state.names.begin());
    const bool selectionIsHardware = index < state.hardware.size() && state.hardware[index];
    const bool automatic = state.selection == state.lastAutoDevice;
    if (automatic && !selectionIsHardware && firstIsHardware && first != state.selection)
        return first;
    return std::nullopt;
}

} // namespace kelspende::ui
