/*
 * Stateless functions over device lists and keys, used by the device page to build and keep its
 * choice and by DeviceList to label rows. ListState carries what the wizard remembers between
 * calls.
 */
#include "app/DeviceChoice.h"

#include "session/Session.h"

#include <algorithm>

namespace kelspende::ui {

std::string proposeName(const std::string& sourceName) {
    // Without ": ", find gives npos and substr keeps the whole name; "Foo: Port 1" becomes "Foo"
    // before cleaning.
    const size_t portPart = sourceName.find(": ");
    return clean(sourceName.substr(0, portPart), kDeviceNameLimit);
}

std::vector<MidiDevice> offeredDevices(std::vector<MidiDevice> devices) {
    // Removes nameless sources in place; the remaining order is kept.
    std::erase_if(devices, [](const MidiDevice& d) { return d.name.empty(); });
    return devices;
}

std::string rowLabel(const DeviceKey& key) {
    // Occurrence 0 or 1 reads as the bare name; occurrence 3 reads "Name (3)".
    if (key.occurrence < 2)
        return key.name;
    return key.name + " (" + std::to_string(key.occurrence) + ")";
}

bool isListed(const std::vector<MidiDevice>& devices, const DeviceKey& key) {
    return std::any_of(devices.begin(), devices.end(), [&](const MidiDevice& d) { return d.key() == key; });
}

DeviceKey currentKey(const std::vector<MidiDevice>& devices, const DeviceKey& key) {
    // A key with source 0 is returned unchanged; otherwise the listed row's own key replaces it
    // when one compares equal.
    if (key.source == 0)
        return key;
    const auto row =
        std::find_if(devices.begin(), devices.end(), [&](const MidiDevice& d) { return d.key() == key; });
    return row == devices.end() ? key : row->key();
}

std::optional<DeviceKey> automaticChoice(const ListState& state) {
    if (state.devices.empty())
        return std::nullopt;
    const MidiDevice& first = state.devices.front();
    const auto row = std::find_if(state.devices.begin(), state.devices.end(),
                                  [&](const MidiDevice& d) { return d.key() == state.selection; });
    // With no selection, or one no longer listed, the first device is offered unless it is the one
    // chosen automatically before.
    if (state.selection.name.empty() || row == state.devices.end()) {
        if (first.key() == state.lastAutoDevice)
            return std::nullopt;
        return first.key();
    }
    const bool automatic = state.selection == state.lastAutoDevice;
    // Only an automatic choice of a non-hardware source is replaced, and only by a hardware device
    // at the top; a listed selection other than lastAutoDevice is kept.
    if (automatic && !row->hardware && first.hardware && first.key() != state.selection)
        return first.key();
    return std::nullopt;
}

} // namespace kelspende::ui
