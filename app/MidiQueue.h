#pragma once
// The hand-over of MIDI packets from the MIDI thread to the main thread: a bounded queue filled under one
// mutex, taken whole by the main thread, and the decoding of a packet into a session message.

#include "session/Session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelspende::ui {

// The start of one packet: as much as decoding reads.
struct PendingPacket {
    static constexpr size_t kKeptBytes = 3;
    std::array<uint8_t, kKeptBytes> bytes{};
    uint8_t length = 0; // bytes kept, at most kKeptBytes
};

class MidiQueue {
public:
    static constexpr size_t kQueueLimit = 4096;

    MidiQueue();

    // MIDI thread: copies the packet's start under the mutex; no other work, no allocation. False when the
    // packet was dropped because the queue is full, or ignored because it is empty.
    bool push(const uint8_t* bytes, int length);
    // Main thread: hands every waiting packet to `out` (oldest first) in one swap under the mutex; out's old
    // contents are discarded and its storage is reused by the queue.
    void take(std::vector<PendingPacket>& out);
    // Main thread: forgets every waiting packet.
    void clear();
    size_t size() const;

private:
    mutable std::mutex pendingMutex;
    std::vector<PendingPacket> pendingMidi;
};

// The first message of a packet; nullopt for packets that carry nothing the session records (running status,
// system and realtime messages, note-off, polyphonic pressure, too few bytes, a status byte where data
// belongs).
std::optional<Message> decode(const PendingPacket& packet);

// "CC 74  channel 1  =  127" in the interface language; the value is left out for program changes and when
// withValue is false.
std::string describe(const Message& m, bool withValue);

} // namespace kelspende::ui
