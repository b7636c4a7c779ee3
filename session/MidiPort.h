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

// What tells one source from another. A key that knows the system's object for its source names that source
// itself; one that does not (a name given at start, a list without live MIDI) names the occurrence-th source
// of its display name, counted from 1 in the system's order. The occurrence also tells apart on screen the
// rows of identical controllers, whose names are identical. An empty name is no device.
struct DeviceKey {
    std::string name;
    int occurrence = 1;
    host::MidiObject source = 0; // 0: not known

    // The same source: the same object under the same name when both keys know theirs, else the same name and
    // occurrence.
    bool operator==(const DeviceKey& other) const;
};

struct MidiDevice {
    std::string name; // display name
    bool hardware = false;
    int occurrence = 1;          // among the sources of this name, from 1, in the system's order
    host::MidiObject source = 0; // the system's object, 0 when not known

    DeviceKey key() const { return {name, occurrence, source}; }
};

class MidiPort {
public:
    MidiPort();
    ~MidiPort();
    MidiPort(const MidiPort&) = delete;
    MidiPort& operator=(const MidiPort&) = delete;

    // Closes any open source first, then connects the key's source: its object when it knows one, else the
    // occurrence-th source of its name. A key with an empty name opens the input with no source and succeeds.
    bool open(const DeviceKey& key);
    void close();
    bool isOpen() const { return opened; }
    // Open and its source still there; false after the source was unplugged, also once it is back.
    bool sourcePresent() const { return opened && input->sourcePresent(); }
    using Returned = kel::standalone::MacMidiInput::Returned;
    // Once the open source was unplugged: connects in its place the first source of its name plugged in after
    // it went (MacMidiInput::connectReturned). The port stays open either way.
    Returned connectReturned() { return opened ? input->connectReturned() : Returned{}; }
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
