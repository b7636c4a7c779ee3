/*
 * Tests the host::seq helpers that turn sequencer events into raw MIDI bytes, decide whether a
 * port is hardware, and build display names for MIDI sources, plus host::repairMidiName. The
 * helpers build an Event with only the fields a case needs. convert runs toMidi and copies each
 * message it writes into its own byte vector, so every expectation is a plain list of messages. A
 * list with no messages means the event was dropped.
 */
#include "platform/host/SeqEvent.h"
#include "platform/host/MidiSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::seq::Event;
using host::seq::EventType;
using Messages = std::vector<std::vector<uint8_t>>;

// Fills only the type, channel, key and velocity. All other fields keep their defaults, so each
// case isolates the note path.
Event note(EventType type, uint8_t channel, uint8_t key, uint8_t velocity) {
    Event e;
    e.type = static_cast<uint8_t>(type);
    e.channel = channel;
    e.note = key;
    e.velocity = velocity;
    return e;
}

// Builds controller-style events. Here param carries the controller number and value carries the
// signed amount that gets clamped or split.
Event control(EventType type, uint8_t channel, uint32_t param, int32_t value) {
    Event e;
    e.type = static_cast<uint8_t>(type);
    e.channel = channel;
    e.param = param;
    e.value = value;
    return e;
}

// Takes the raw type number, so cases can name types that EventType may not list.
Event plain(uint8_t type) {
    Event e;
    e.type = type;
    return e;
}

Messages convert(const Event& e) {
    // toMidi writes into this two-slot array. The 14-bit controller cases expect two messages, the
    // dropped cases none, and n bounds the loop either way.
    host::seq::Bytes out[2];
    const int n = host::seq::toMidi(e, out);
    Messages result;
    for (int i = 0; i < n; ++i)
        result.emplace_back(out[i].data, out[i].data + out[i].length);
    return result;
}

TEST(SeqEvent, ConvertsEventsToMidiBytes) {
    struct Case {
        const char* what;
        Event event;
        Messages expected;
    };
    // Worked numbers from these cases. Channel 0x13 masked to 4 bits gives 3, so the status is
    // 0x93. Key 0x85 & 0x7F gives 0x05. For a 14-bit 0x2345, the MSB is 0x2345 >> 7 = 0x46 and the
    // LSB is 0x2345 & 0x7F = 0x45. The LSB is sent on controller number + 32, so 1 becomes 33 and
    // 7 becomes 39. Pitch bend adds 8192, so 0 becomes 0x2000, sent LSB 0x00 then MSB 0x40. Song
    // position 0x1234 splits into 0x34 and 0x24.
    const Case cases[] = {
        {"note on", note(EventType::NoteOn, 0, 60, 100), {{0x90, 60, 100}}},
        {"note on, channel 10", note(EventType::NoteOn, 9, 36, 127), {{0x99, 36, 127}}},
        {"note on with velocity 0 stays a note on", note(EventType::NoteOn, 0, 36, 0), {{0x90, 36, 0}}},
        {"note with duration arrives as note on", note(EventType::Note, 2, 40, 90), {{0x92, 40, 90}}},
        {"note off", note(EventType::NoteOff, 15, 61, 64), {{0x8F, 61, 64}}},
        {"polyphonic pressure", note(EventType::KeyPress, 1, 62, 33), {{0xA1, 62, 33}}},
        {"channel above 15 is masked", note(EventType::NoteOn, 0x13, 60, 1), {{0x93, 60, 1}}},
        {"note data above 127 is masked", note(EventType::NoteOn, 0, 0x85, 0xFF), {{0x90, 0x05, 0x7F}}},
        {"control change", control(EventType::Controller, 1, 7, 100), {{0xB1, 7, 100}}},
        {"control value above 127 clamps", control(EventType::Controller, 0, 74, 300), {{0xB0, 74, 127}}},
        {"negative control value clamps", control(EventType::Controller, 0, 74, -5), {{0xB0, 74, 0}}},
        {"controller number above 127 is dropped", control(EventType::Controller, 0, 200, 1), {}},
        {"14-bit controller becomes MSB and LSB",
         control(EventType::Control14, 0, 1, 0x2345),
         {{0xB0, 1, 0x46}, {0xB0, 33, 0x45}}},
        {"14-bit value clamps",
         control(EventType::Control14, 0, 7, 99999),
         {{0xB0, 7, 0x7F}, {0xB0, 39, 0x7F}}},
        {"14-bit on a plain controller number", control(EventType::Control14, 0, 64, 100), {{0xB0, 64, 100}}},
        {"program change", control(EventType::ProgramChange, 0, 0, 5), {{0xC0, 5}}},
        {"channel pressure", control(EventType::ChannelPressure, 2, 0, 64), {{0xD2, 64}}},
        {"pitch bend centre", control(EventType::PitchBend, 0, 0, 0), {{0xE0, 0x00, 0x40}}},
        {"pitch bend lowest", control(EventType::PitchBend, 3, 0, -8192), {{0xE3, 0x00, 0x00}}},
        {"pitch bend highest", control(EventType::PitchBend, 0, 0, 8191), {{0xE0, 0x7F, 0x7F}}},
        {"pitch bend above range clamps", control(EventType::PitchBend, 0, 0, 100000), {{0xE0, 0x7F, 0x7F}}},
        {"pitch bend below range clamps", control(EventType::PitchBend, 0, 0, -100000), {{0xE0, 0x00, 0x00}}},
        {"song position", control(EventType::SongPosition, 0, 0, 0x1234), {{0xF2, 0x34, 0x24}}},
        {"song select", control(EventType::SongSelect, 0, 0, 3), {{0xF3, 3}}},
        {"quarter frame", control(EventType::QuarterFrame, 0, 0, 0x21), {{0xF1, 0x21}}},
        {"clock", plain(36), {{0xF8}}},
        {"start", plain(30), {{0xFA}}},
        {"continue", plain(31), {{0xFB}}},
        {"stop", plain(32), {{0xFC}}},
        {"active sensing", plain(42), {{0xFE}}},
        {"reset", plain(41), {{0xFF}}},
        {"tune request", plain(40), {{0xF6}}},
        {"system exclusive is dropped", plain(130), {}},
        {"port announcement is not MIDI", plain(64), {}},
        {"unknown type", plain(250), {}},
    };
    for (const Case& c : cases) {
        // Tags any failure inside this iteration with the case's description, since the loop
        // otherwise gives no clue which case failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convert(c.event), c.expected);
    }
}

// Sweeps every possible type byte with out-of-range fields. Any message produced must start with a
// status byte of 0x80 or more, and every following byte must stay below 0x80. An empty result is
// allowed, so unknown or dropped types pass.
TEST(SeqEvent, NeverProducesDataBytesWithTheHighBitSet) {
    for (int type = 0; type < 256; ++type) {
        for (const int32_t value : {-1000000, -8193, -1, 0, 127, 128, 16383, 16384, 1000000}) {
            // Channel 0xFF and param 0xFFFFFFFF push masking and clamping to their limits.
            Event e = control(EventType::Controller, 0xFF, 0xFFFFFFFF, value);
            e.type = static_cast<uint8_t>(type);
            e.note = 0xFF;
            e.velocity = 0xFF;
            // Every third type gets controller number 5 instead of an oversized one. That way the
            // controller paths also run with a number they accept, rather than only one they drop.
            e.param = static_cast<uint32_t>(type % 3 == 0 ? 5 : 0xFFFFFFFFu);
            for (const auto& m : convert(e)) {
                ASSERT_FALSE(m.empty());
                EXPECT_GE(m[0], 0x80);
                for (size_t i = 1; i < m.size(); ++i)
                    EXPECT_LT(m[i], 0x80) << "type " << type << " value " << value;
            }
        }
    }
}

// These cases expect a port to count as hardware only when its card number is zero or more and the
// hardware bit is set. A card of -1 gives false even with the hardware bit. Card 2 without that
// bit also gives false.
TEST(SeqEvent, OnlyPortsOfASoundCardAreHardware) {
    constexpr unsigned kGeneric = 1u << 1, kHardware = 1u << 16, kSoftware = 1u << 17, kPort = 1u << 19;
    struct Case {
        const char* what;
        unsigned type;
        int card;
        bool hardware;
    };
    const Case cases[] = {
        {"a USB controller", kGeneric | kHardware | kPort, 1, true},
        {"the first card", kGeneric | kHardware | kPort, 0, true},
        {"the through port of a card-less kernel client", kGeneric | kHardware | kSoftware | kPort, -1,
         false},
        {"a card port without the hardware type", kGeneric | kPort, 2, false},
        {"a program's port", kGeneric | kSoftware, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host::seq::isHardwarePort(c.type, c.card), c.hardware);
    }
}

// The expected names show the rules. Both names join as "client: port", and a single non-empty
// name stands alone. When both are empty, the fallback is "MIDI source" with the client and port
// numbers. Invalid UTF-8 bytes become EF BF BD, the encoding of U+FFFD.
TEST(SeqEvent, NamesSourcesAsClientAndPort) {
    struct Case {
        const char* what;
        std::string client, port;
        std::string expected;
    };
    const Case cases[] = {
        {"both names", "Keys 61", "Keys 61 MIDI 1", "Keys 61: Keys 61 MIDI 1"},
        {"client only", "Synth", "", "Synth"},
        {"port only", "", "Out", "Out"},
        {"no name at all", "", "", "MIDI source 24:3"},
        {"invalid bytes repaired", "Box\xFF", "p\xC3", "Box\xEF\xBF\xBD: p\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host::seq::sourceName(c.client, c.port, 24, 3), c.expected);
    }
}

// 200 + 2 + 53 bytes is already 255. The trailing two-byte character would make 257, so it is left
// out whole rather than split.
TEST(SeqEvent, LongNamesAreCutOnACharacterBoundary) {
    const std::string name =
        host::seq::sourceName(std::string(200, 'a'), std::string(53, 'b') + "\xC3\xA9", 1, 0);
    EXPECT_EQ(name.size(), 255u);
    EXPECT_EQ(name, std::string(200, 'a') + ": " + std::string(53, 'b'));
}

// Each offending byte becomes one replacement character. The overlong C0 80 gives two, the
// surrogate ED A0 80 gives three, the code point above U+10FFFF gives four, and the truncated E2
// 82 gives two. NUL is replaced as well.
TEST(MidiName, RepairsInvalidUtf8) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"valid text unchanged", "Caf\xC3\xA9 \xF0\x9F\x8E\xB9", "Caf\xC3\xA9 \xF0\x9F\x8E\xB9"},
        {"overlong encoding", "a\xC0\x80", "a" + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"truncated sequence at the end", "x\xE2\x82", "x" + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"stray continuation byte", "\x80z", r + "z"},
        {"NUL byte", std::string("a\0b", 3), "a" + r + "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host::repairMidiName(c.in), c.out);
    }
}

} // namespace
