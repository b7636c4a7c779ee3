#pragma once
// A MIDI system without hardware, for tests and for driving the real program without a sound card.
//   [x] named sources with a hardware flag, in the order they were added
//   [x] packets delivered from the system's own thread, in the order they were posted
//   [x] unplugging and plugging a source (with the removed and added notifications), a connect that fails
//   [x] plugging a source in again under its old object, as the ALSA sequencer reuses an address
//   [x] a script file (KEL_MIDI_SCRIPT) naming the sources and a FIFO of packet lines in hexadecimal
//   [x] what keeps a script from being used whole (a file that cannot be used, a cut) as sentences
//   [ ] time stamps: every packet is stamped "now"
//
// Script file, one instruction a line ('#' starts a comment line):
//   source hardware|virtual [refusing] [unplugged] <display name>
//                                                        a source; "refusing" makes every connect fail,
//                                                        "unplugged" keeps it away until its "plug" line
//   packets <path>                                       FIFO (or plain file) of packet lines; relative to
//   the script
// Packet lines: "[<n>:] <hex byte> <hex byte> ..." sends one packet from source n (1-based, the script's
// order; default 1); "unplug <n>" and "plug <n>" remove source n and add it again under a new object.

#include "platform/host/MidiSystem.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class ScriptedMidiSystem : public MidiSystem {
public:
    struct SourceInfo {
        std::string name;
        bool hardware = false;
        bool refuseConnect = false;
    };

    ScriptedMidiSystem();
    ~ScriptedMidiSystem() override;
    ScriptedMidiSystem(const ScriptedMidiSystem&) = delete;
    ScriptedMidiSystem& operator=(const ScriptedMidiSystem&) = delete;

    // A script file read: the system (without sources when the file cannot be used), and a sentence for each
    // thing that keeps the script from being used whole (it or its packet file cannot be used, a cut).
    struct Loaded {
        std::shared_ptr<ScriptedMidiSystem> system;
        std::vector<std::string> problems;
    };
    static Loaded fromScriptFile(const std::string& path);

    // The source is listed at once; the added notification follows on the system's thread. With `reuse`, the
    // object of a source removed before, it comes back under that object, as the ALSA sequencer gives a
    // device plugged in again its old address; 0 when that object is listed now or was never given out.
    MidiObject addSource(const SourceInfo& info, MidiObject reuse = 0);
    // Unplugs a source at once: it is no longer listed, connections to it end, and packets still queued from
    // it are dropped; the removed notification follows on the system's thread.
    void removeSource(MidiObject source);
    void setRefuseConnect(MidiObject source, bool refuse);
    // Queues one packet from the source (at most kMaxPacket bytes; longer ones are cut).
    void send(MidiObject source, const std::vector<uint8_t>& bytes);
    // Returns once everything queued before the call has been delivered.
    void flush();
    // Handles one packet line as the FIFO reader does; false when the line is not understood.
    bool handleLine(const std::string& line);

    static constexpr size_t kMaxPacket = 256;
    static constexpr size_t kMaxLine = 4096;
    static constexpr size_t kMaxScriptBytes = 1 << 20;
    static constexpr size_t kMaxSources = 1024;

    MidiObject createClient(const std::string& name, NotifyFn notify) override;
    MidiObject createInputPort(MidiObject client, const std::string& name, ReadFn read) override;
    void disposePort(MidiObject port) override;
    void disposeClient(MidiObject client) override;
    std::vector<MidiObject> sources() override;
    std::string displayName(MidiObject source) override;
    bool isHardware(MidiObject source) override;
    bool connectSource(MidiObject port, MidiObject source) override;
    bool disconnectSource(MidiObject port, MidiObject source) override;

private:
    struct Source {
        MidiObject id = 0;
        SourceInfo info;
    };
    struct Port {
        MidiObject id = 0;
        MidiObject client = 0;
        ReadFn read;
        std::vector<MidiObject> connected;
    };
    struct Client {
        MidiObject id = 0;
        NotifyFn notify;
    };
    struct Action {
        enum Kind { Packet, Added, Removed } kind = Packet;
        MidiObject source = 0;
        std::vector<uint8_t> bytes;
    };

    // A source of the script, numbered in its order; false once it names kMaxSources.
    bool addScripted(const SourceInfo& info, bool unplugged);
    // Gives the packet file to the system's thread, which reads and closes it.
    void handOverPackets(int fd);
    void post(Action action);
    void run();
    void deliver(const Action& action);
    // False once the file has nothing more to give.
    bool readPackets(int fd);
    bool isSource(MidiObject id) const;

    // Guards the tables below; never held while a callback runs.
    mutable std::mutex stateMutex;
    MidiObject nextId = 1;
    std::vector<Source> sourceList;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<Port>> ports;
    // Sources of the script in its order (for packet lines), with the object each has now (0 while
    // unplugged).
    std::vector<std::pair<SourceInfo, MidiObject>> scripted;

    // Held while a callback runs, so that disposing waits for a running callback.
    std::mutex deliverMutex;

    std::mutex queueMutex;
    std::condition_variable queueDone;
    std::deque<Action> queue;
    uint64_t posted = 0;
    uint64_t delivered = 0;
    bool stopping = false;

    int handedPacketFd = -1; // the packet file until the thread takes it; guarded by queueMutex
    std::string lineBuffer;
    bool lineTooLong = false;
    int wakeFd = -1;
    std::thread thread;
};

} // namespace host
