#pragma once
// The device page's choice rules as plain functions: the device name proposed for a source, which sources
// are offered, how a row reads, and which one is chosen automatically when the list changes. Main thread.

#include "session/MidiPort.h"

#include <optional>
#include <string>
#include <vector>

namespace kelspende::ui {

// Longest device name the wizard proposes or accepts, in bytes.
inline constexpr size_t kDeviceNameLimit = 80;

// The part of a source name before the first ": " (the port part), cleaned; the whole name when there is
// none.
std::string proposeName(const std::string& sourceName);

// The sources to offer, in order: every one but those without a name, which could never be opened by name.
std::vector<MidiDevice> offeredDevices(std::vector<MidiDevice> devices);

// How a device reads in the list: its name, and from the second source of one name on " (2)", " (3)", ...
std::string rowLabel(const DeviceKey& key);

// What the device list shows and what the wizard remembers about its own earlier choice.
struct ListState {
    std::vector<MidiDevice> devices;
    DeviceKey selection;      // the list's chosen device; one that is not listed counts as none
    DeviceKey lastAutoDevice; // the device the wizard last chose by itself
};

// The device to choose by itself, if any: the first listed device when nothing (listed) is chosen and it is
// not the one chosen by itself before; or a hardware device at the top of the list in place of an automatic
// choice that is no hardware device (a controller plugged in after a software source was chosen).
std::optional<DeviceKey> automaticChoice(const ListState& state);

// True when a listed device has this key.
bool isListed(const std::vector<MidiDevice>& devices, const DeviceKey& key);

// The key of the listed device that is this key's source, with the occurrence it has now; the key itself when
// it knows no object or its source is not listed.
DeviceKey currentKey(const std::vector<MidiDevice>& devices, const DeviceKey& key);

} // namespace kelspende::ui
