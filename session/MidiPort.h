#pragma once
// The wizard's MIDI port: lists sources, opens one by its key, and hands the bytes of every packet to
// onBytes. Operations run on the main thread; onBytes runs on the MIDI thread and is assigned only while
// closed.

#include "session/MacMidiInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelspende {

// What tells one source from another: its display name and which of the sources of that name it is, counted
// from 1 in the system's order. Two identical controllers get identical names; only the count tells them
// apart. An empty name is no device.
struct DeviceKey {
    std::string name;
    int occurrence = 1;

    bool operator==(const DeviceKey&) const = default;
};

struct MidiDevice {
    std::string name; // display name
    bool hardware = false;
    int occurrence = 1; // among the sources of this name, from 1, in the system's order

    DeviceKey key() const { return {name, occurrence}; }
};

class MidiPort {
public:
    MidiPort();
    ~MidiPort();
    MidiPort(const MidiPort&) = delete;
    MidiPort& operator=(const MidiPort&) = delete;

    // Closes any open source first. A key with an empty name opens the input with no source and succeeds.
    bool open(const DeviceKey& key);
    void close();
    bool isOpen() const { return opened; }
    // Open and its source still there; false after the source was unplugged, also once it is back.
    bool sourcePresent() const { return opened && input->sourcePresent(); }
    // The open source was unplugged and a source of its name has been plugged in since: open it again.
    bool sourceReturned() const { return opened && input->sourceReturned(); }
    // Every source, hardware first, otherwise in the system's order.
    static std::vector<MidiDevice> list();
    // False when the MIDI system cannot be reached (no sequencer, no permission).
    static bool systemAvailable();

    std::unique_ptr<kel::standalone::MacMidiInput> input;
    // MIDI thread: the bytes of one packet.
    std::function<void(const uint8_t* bytes, int length)> onBytes;

private:
    bool opened = false;
};

} // namespace kelspende
