#pragma once
// The device page's choice rules as plain functions: the device name proposed for a source, which sources
// are offered, and which one is chosen automatically when the list changes. Main thread.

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

// What the device list shows and what the wizard remembers about its own earlier choice.
struct ListState {
    std::vector<std::string> names;
    std::vector<bool> hardware;
    std::string selection;      // the list's chosen name; one that is not listed counts as none
    std::string lastAutoDevice; // the name the wizard last chose by itself
};

// The name to choose by itself, if any: the first listed device when nothing (listed) is chosen and it is
// not the one chosen by itself before; or a hardware device at the top of the list in place of an automatic
// choice that is no hardware device (a controller plugged in after a software source was chosen).
std::optional<std::string> automaticChoice(const ListState& state);

// True when name is one of names, byte for byte.
bool isListed(const std::vector<std::string>& names, const std::string& name);

} // namespace kelspende::ui
