/*
 * Hands MIDI packets from the MIDI thread to the main thread and turns each packet into a session
 * Message. push copies at most the first three bytes into a fixed-size PendingPacket and appends
 * it under pendingMutex, refusing once kQueueLimit packets wait. take swaps the whole vector out,
 * so the main thread decodes without holding the lock. decode reads only the first message's
 * status and data bytes, and describe builds the label for a decoded message.
 */
#include "app/MidiQueue.h"

#include "app/Tr.h"
#include "base/Translation.h"

#include <algorithm>

namespace kelspende::ui {

MidiQueue::MidiQueue() {
    // With this capacity reserved, every push_back below the limit fits without reallocating.
    pendingMidi.reserve(kQueueLimit);
}

bool MidiQueue::push(const uint8_t* bytes, int length) {
    if (!bytes || length <= 0)
        return false;
    PendingPacket packet;
    // Only the bytes decode reads are kept: a 10-byte packet keeps 3, a 2-byte packet keeps 2, so
    // the cast to uint8_t always fits.
    packet.length =
        static_cast<uint8_t>(std::min<size_t>(static_cast<size_t>(length), PendingPacket::kKeptBytes));
    // The copy is made before locking, so the critical section holds only the size check and the
    // append.
    std::copy_n(bytes, packet.length, packet.bytes.begin());
    std::lock_guard lock(pendingMutex);
    // When the queue is full, the newest packet is the one dropped; the waiting ones stay.
    if (pendingMidi.size() >= kQueueLimit)
        return false;
    pendingMidi.push_back(packet);
    return true;
}

void MidiQueue::take(std::vector<PendingPacket>& out) {
    out.clear();
    // Both buffers keep room for a full queue, so the MIDI thread never allocates.
    out.reserve(kQueueLimit);
    std::lock_guard lock(pendingMutex);
    // After the swap, out holds the packets oldest first, and the queue keeps out's emptied
    // storage with its kQueueLimit capacity.
    pendingMidi.swap(out);
}

void MidiQueue::clear() {
    std::lock_guard lock(pendingMutex);
    pendingMidi.clear();
}

size_t MidiQueue::size() const {
    std::lock_guard lock(pendingMutex);
    return pendingMidi.size();
}

std::optional<Message> decode(const PendingPacket& packet) {
    if (packet.length == 0)
        return std::nullopt;
    const uint8_t b0 = packet.bytes[0];
    // Below 0x80 is a data byte (running status); 0xF0 and up are system and realtime messages.
    if (b0 < 0x80 || b0 >= 0xF0)
        return std::nullopt;
    const uint8_t kind = b0 & 0xF0;
    // Program change and channel pressure carry one data byte; for example 0xC3 needs 2 bytes,
    // 0x93 needs 3.
    const size_t needed = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    if (packet.length < needed)
        return std::nullopt;
    // A status or realtime byte where a data byte belongs means the message is not what it seems.
    for (size_t i = 1; i < needed; ++i)
        if (packet.bytes[i] & 0x80)
            return std::nullopt;
    // The low nibble gives channels 1 to 16: 0x90 is channel 1, 0x9F is channel 16.
    const int32_t channel = (b0 & 0x0F) + 1;
    const int32_t d1 = packet.bytes[1];
    const int32_t d2 = needed == 3 ? packet.bytes[2] : 0;
    switch (kind) {
    case 0xB0:
        return Message{Kind::ControlChange, channel, d1, d2};
    case 0x90:
        if (d2 == 0)
            return std::nullopt; // note-off written as a note-on
        return Message{Kind::Note, channel, d1, d2};
    case 0xE0:
        // The two 7-bit data bytes form a 14-bit value, low byte first: d1 = 0, d2 = 0x40 gives
        // 8192, the centre.
        return Message{Kind::PitchBend, channel, 0, (d2 << 7) | d1};
    case 0xD0:
        return Message{Kind::Pressure, channel, 0, d1};
    case 0xC0:
        return Message{Kind::Program, channel, d1, 0};
    default:
        return std::nullopt; // note-off, polyphonic pressure
    }
}

std::string describe(const Message& m, bool withValue) {
    std::string text;
    switch (m.kind) {
    case Kind::ControlChange:
        text = TR("CC {0}", std::to_string(m.number));
        break;
    case Kind::Note:
        text = TR("Note {0}", std::to_string(m.number));
        break;
    case Kind::PitchBend:
        text = keltr::tr("Pitch bend");
        break;
    case Kind::Pressure:
        text = keltr::tr("Pressure");
        break;
    default:
        text = TR("Program {0}", std::to_string(m.number));
        break;
    }
    text += "  " + TR("channel {0}", std::to_string(m.channel));
    if (withValue && m.kind != Kind::Program)
        text += "  =  " + std::to_string(m.value);
    return text;
}

} // namespace kelspende::ui
