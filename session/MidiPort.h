#pragma once
// The wizard's MIDI port: lists sources by display name, opens one, and hands the bytes of every packet to
// onBytes. Operations run on the main thread; onBytes runs on the MIDI thread and is assigned only while
// closed.

#include "session/MacMidiInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelspende {

struct MidiDevice {
    std::string name; // display name, also the key to open it
    bool hardware = false;
};

class MidiPort {
public:
    MidiPort();
    ~MidiPort();
    MidiPort(const MidiPort&) = delete;
    MidiPort& operator=(const MidiPort&) = delete;

    // Closes any open source first. "" opens the input with no source and succeeds.
    bool open(const std::string& name);
    void close();
    bool isOpen() const { return opened; }
    // Open and its source still there; false after the source was unplugged, also once it is back.
    bool sourcePresent() const { return opened && input->sourcePresent(); }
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
