#pragma once
// Sequencer events turned into MIDI bytes, kept apart from the ALSA headers so that the conversion can be
// tested with hand-built events.
//   [x] channel messages, 14-bit controllers as two control changes, system common and realtime messages
//   [x] source names "client: port", repaired to UTF-8, never empty
//   [ ] system exclusive (dropped), registered and non-registered parameter events (dropped)

#include <cstdint>
#include <string>

namespace host::seq {

// The sequencer's own event type numbers (checked against the ALSA headers where they are included).
enum class EventType : uint8_t {
    Note = 5,
    NoteOn = 6,
    NoteOff = 7,
    KeyPress = 8,
    Controller = 10,
    ProgramChange = 11,
    ChannelPressure = 12,
    PitchBend = 13,
    Control14 = 14,
    SongPosition = 20,
    SongSelect = 21,
    QuarterFrame = 22,
    Start = 30,
    Continue = 31,
    Stop = 32,
    Clock = 36,
    TuneRequest = 40,
    Reset = 41,
    Sensing = 42,
    SysEx = 130,
};

// The fields of one sequencer event that carry MIDI data.
struct Event {
    uint8_t type = 0;
    uint8_t channel = 0;  // note and control events
    uint8_t note = 0;     // note events
    uint8_t velocity = 0; // note events
    uint32_t param = 0;   // control events
    int32_t value = 0;    // control events; pitch bend -8192..8191
};

// One MIDI message of at most three bytes.
struct Bytes {
    uint8_t data[3] = {0, 0, 0};
    uint8_t length = 0;
};

// Writes the messages of one event into out and returns how many there are (0 for events that carry no MIDI
// message). Out-of-range values are clamped, so every data byte stays below 0x80.
int toMidi(const Event& event, Bytes out[2]);

// The sequencer's port type bit for ports that belong to a hardware device.
inline constexpr unsigned kHardwarePortType = 1u << 16;

// A port is a hardware source only when its type says so and its client belongs to a sound card: card-less
// kernel clients (the MIDI through port) carry the type bit too but are software.
bool isHardwarePort(unsigned portType, int clientCard);

// The display name of a source from its client and port names.
std::string sourceName(const std::string& clientName, const std::string& portName, int client, int port);

} // namespace host::seq
