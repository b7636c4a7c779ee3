// Sequencer events to MIDI bytes; source names.
//   [x] channel messages, 14-bit controllers, system common and realtime messages
//   [ ] system exclusive, parameter-number events

#include "platform/host/SeqEvent.h"

#include "platform/host/MidiSystem.h"

#include <algorithm>

namespace host::seq {
namespace {

// Clamping before the cast keeps out-of-range values from wrapping when narrowed to a byte: 300
// becomes 127 and -5 becomes 0.
uint8_t data7(int64_t v) {
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 127));
}

// The length is the status byte plus dataCount, so realtime messages are one byte and program
// change is two. Unused data bytes stay zero.
Bytes message(uint8_t status, int dataCount, uint8_t d1 = 0, uint8_t d2 = 0) {
    Bytes b;
    b.data[0] = status;
    b.data[1] = d1;
    b.data[2] = d2;
    b.length = static_cast<uint8_t>(1 + dataCount);
    return b;
}

Bytes channelMessage(uint8_t kind, const Event& e, int dataCount, uint8_t d1, uint8_t d2 = 0) {
    // Masking keeps the channel in the low nibble and the data bytes below 0x80. With kind 0x90,
    // channel 3 gives status 0x93, and channel 17 wraps to 1.
    return message(static_cast<uint8_t>(kind | (e.channel & 0x0F)), dataCount, d1 & 0x7F, d2 & 0x7F);
}

} // namespace

int toMidi(const Event& e, Bytes out[2]) {
    switch (static_cast<EventType>(e.type)) {
    case EventType::Note: // a note with a duration arrives as its note-on
    case EventType::NoteOn:
        out[0] = channelMessage(0x90, e, 2, e.note, e.velocity);
        return 1;
    case EventType::NoteOff:
        out[0] = channelMessage(0x80, e, 2, e.note, e.velocity);
        return 1;
    case EventType::KeyPress:
        out[0] = channelMessage(0xA0, e, 2, e.note, e.velocity);
        return 1;
    case EventType::Controller:
        // A controller number above 127 cannot fit a data byte, so the event yields no message.
        if (e.param > 127)
            return 0;
        out[0] = channelMessage(0xB0, e, 2, static_cast<uint8_t>(e.param), data7(e.value));
        return 1;
    case EventType::Control14: {
        if (e.param > 127)
            return 0;
        const int32_t v = std::clamp<int32_t>(e.value, 0, 16383);
        // Controllers 32 and above go out as one control change, with the value clamped to 0..127.
        if (e.param >= 32) {
            out[0] = channelMessage(0xB0, e, 2, static_cast<uint8_t>(e.param), data7(v));
            return 1;
        }
        // For controllers 0..31, the high seven bits go to the controller itself and the low seven
        // bits follow on param+32. For example, value 1000 sends 7 and then 104.
        out[0] = channelMessage(0xB0, e, 2, static_cast<uint8_t>(e.param), static_cast<uint8_t>(v >> 7));
        out[1] =
            channelMessage(0xB0, e, 2, static_cast<uint8_t>(e.param + 32), static_cast<uint8_t>(v & 0x7F));
        return 2;
    }
    case EventType::ProgramChange:
        out[0] = channelMessage(0xC0, e, 1, data7(e.value));
        return 1;
    case EventType::ChannelPressure:
        out[0] = channelMessage(0xD0, e, 1, data7(e.value));
        return 1;
    case EventType::PitchBend: {
        // The sequencer centres pitch bend on 0; the wire format centres it on 8192.
        const int32_t v = std::clamp<int32_t>(e.value, -8192, 8191) + 8192;
        // Pitch bend sends its low seven bits first. A value of 0 becomes 8192 and is sent as
        // 0x00, 0x40.
        out[0] = channelMessage(0xE0, e, 2, static_cast<uint8_t>(v & 0x7F), static_cast<uint8_t>(v >> 7));
        return 1;
    }
    case EventType::SongPosition: {
        const int32_t v = std::clamp<int32_t>(e.value, 0, 16383);
        // Song position also sends its low seven bits first: 300 is sent as 44, 2.
        out[0] = message(0xF2, 2, static_cast<uint8_t>(v & 0x7F), static_cast<uint8_t>(v >> 7));
        return 1;
    }
    case EventType::SongSelect:
        out[0] = message(0xF3, 1, data7(e.value));
        return 1;
    case EventType::QuarterFrame:
        out[0] = message(0xF1, 1, data7(e.value));
        return 1;
    case EventType::TuneRequest:
        // Tune request and the realtime messages below are the status byte alone.
        out[0] = message(0xF6, 0);
        return 1;
    case EventType::Clock:
        out[0] = message(0xF8, 0);
        return 1;
    case EventType::Start:
        out[0] = message(0xFA, 0);
        return 1;
    case EventType::Continue:
        out[0] = message(0xFB, 0);
        return 1;
    case EventType::Stop:
        out[0] = message(0xFC, 0);
        return 1;
    case EventType::Sensing:
        out[0] = message(0xFE, 0);
        return 1;
    case EventType::Reset:
        out[0] = message(0xFF, 0);
        return 1;
    case EventType::SysEx:
        return 0;
    }
    // A raw type number that matches no case yields no message.
    return 0;
}

bool isHardwarePort(unsigned portType, int clientCard) {
    // A negative card number fails the check even when the hardware bit is set.
    return (portType & kHardwarePortType) != 0 && clientCard >= 0;
}

std::string sourceName(const std::string& clientName, const std::string& portName, int client, int port) {
    std::string name;
    // Both names are joined with ": ", either name is used alone, and with neither the numbers are
    // used, so client 14 port 0 gives "MIDI source 14:0".
    if (!clientName.empty() && !portName.empty())
        name = clientName + ": " + portName;
    else if (!clientName.empty())
        name = clientName;
    else if (!portName.empty())
        name = portName;
    else
        name = "MIDI source " + std::to_string(client) + ":" + std::to_string(port);
    // Every branch passes through repairMidiName.
    return repairMidiName(name);
}

} // namespace host::seq
