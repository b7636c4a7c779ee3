#pragma once
// MIDI service stand-in on Linux: the slice of a platform MIDI service that the MIDI input calls.
//   [x] clients with a notification callback (source added, source removed)
//   [x] input ports with a read callback that receives packet lists with time stamps
//   [x] sources with display names and a hardware flag; connect and disconnect a source
//   [x] dispose of a port or client: once it returns, none of its callbacks runs any more
//   [x] ALSA sequencer implementation (default) and a scripted one for tests (KEL_MIDI_SCRIPT)
//   [ ] output ports, destinations, system exclusive messages, MIDI 2.0 packets
//   [ ] device and entity objects: only the hardware test that they answer
// Callbacks run on a thread of the system. They may connect and disconnect sources but must not dispose of
// ports or clients: dispose waits for running callbacks to finish.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

// A client, port or source; 0 is no object.
using MidiObject = uint64_t;

enum class MidiNotification : int32_t { ObjectAdded = 2, ObjectRemoved = 3 };

struct MidiPacket {
    uint64_t timeStamp = 0; // hostTime() units; 0 means now
    uint16_t length = 0;
    const uint8_t* bytes = nullptr;
};

class MidiSystem {
public:
    using NotifyFn = std::function<void(MidiNotification id, MidiObject child)>;
    // Called with the packets of one delivery, in order; the pointers are valid only during the call.
    using ReadFn = std::function<void(const MidiPacket* packets, size_t count)>;

    virtual ~MidiSystem() = default;

    // 0 when no client can be made (for example without a sequencer).
    virtual MidiObject createClient(const std::string& name, NotifyFn notify) = 0;
    virtual MidiObject createInputPort(MidiObject client, const std::string& name, ReadFn read) = 0;
    virtual void disposePort(MidiObject port) = 0;
    // Also disposes of the client's ports.
    virtual void disposeClient(MidiObject client) = 0;

    // Every source in the system's order; empty when the service is unavailable.
    virtual std::vector<MidiObject> sources() = 0;
    // Valid UTF-8, at most 255 bytes; "" only for an object that does not exist.
    virtual std::string displayName(MidiObject source) = 0;
    // The source belongs to a device rather than to another program.
    virtual bool isHardware(MidiObject source) = 0;

    virtual bool connectSource(MidiObject port, MidiObject source) = 0;
    virtual bool disconnectSource(MidiObject port, MidiObject source) = 0;

    // Now, in nanoseconds on the clock of packet time stamps.
    virtual uint64_t hostTime() const;
};

// The process-wide MIDI system: the installed one, else (chosen once) the scripted system when
// KEL_MIDI_SCRIPT names a script file, else the ALSA sequencer.
std::shared_ptr<MidiSystem> midiSystem();
// Replaces the process-wide system (tests); null goes back to the default. Objects already made keep theirs.
void installMidiSystem(std::shared_ptr<MidiSystem> system);

std::shared_ptr<MidiSystem> makeAlsaMidiSystem();

// Longest display name, in bytes.
inline constexpr size_t kMaxMidiNameBytes = 255;
// Makes a name valid UTF-8 (each bad byte becomes U+FFFD) and cuts it to maxBytes on a character boundary.
std::string repairMidiName(const std::string& name, size_t maxBytes = kMaxMidiNameBytes);

} // namespace host
