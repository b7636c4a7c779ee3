#pragma once
// The program's MIDI input: one client with one input port "In", the sources connected to it, and one packet
// callback that receives every packet with a steady-clock time stamp. Operations run on the main thread; the
// packet callback runs on the MIDI system's thread and may only be assigned while the input is stopped.

#include "platform/host/MidiSystem.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kel::standalone {

class MacMidiInput {
public:
    struct Source {
        std::string name;
        bool hardware = false;
        host::MidiObject object = 0;
    };
    // What connectReturned did: the source it took (0: none came) and whether it connected.
    struct Returned {
        host::MidiObject source = 0;
        bool connected = false;

        bool operator==(const Returned&) const = default;
    };

    MacMidiInput();
    ~MacMidiInput();
    MacMidiInput(const MacMidiInput&) = delete;
    MacMidiInput& operator=(const MacMidiInput&) = delete;

    // Creates the client and the input port; true at once when already started.
    bool start(const std::string& clientName);
    // Disposes of port and client; once it returns no callback runs. Keeps onPacket.
    void stop();
    // Disconnects everything, then connects the occurrence-th source (from 1, in the system's order) with
    // exactly this display name; false when there is none or it refuses. "" connects nothing and succeeds.
    bool connectSource(const std::string& name, int occurrence = 1);
    // Disconnects everything, then connects exactly this source, when the system lists it under this display
    // name; false otherwise or when it refuses.
    bool connectSource(host::MidiObject source, const std::string& name);
    // Connects every hardware source, also those added later; the number of hardware sources, -1 when
    // stopped.
    int connectHardware();
    // True while a source is connected and the system still lists it; false once it was unplugged, even
    // when a source of the same name came back (a device plugged in again is a new source).
    bool sourcePresent() const;
    // Once the connected source was removed: connects in its place the first source of its name that was
    // added after it went and is still listed. Sources of its name that were there when it went never take
    // its place; one that refuses stays first and is tried again at the next call. A source the system
    // removes and adds again (it may keep its object) counts as added anew.
    Returned connectReturned();
    static std::vector<Source> listSources();
    // Whether the MIDI system lets this program make a client at all (a sequencer exists and may be used).
    static bool systemAvailable(const std::string& clientName);

    // Called once per packet on the MIDI system's thread: (steady-clock nanoseconds, bytes, length).
    std::function<void(long long steadyNs, const unsigned char* bytes, int length)> onPacket;

    bool isStarted() const { return started; }

private:
    struct Impl;

    std::unique_ptr<Impl> impl; // while started
    bool started = false;
    std::atomic<bool> allHardware{false};
};

} // namespace kel::standalone
