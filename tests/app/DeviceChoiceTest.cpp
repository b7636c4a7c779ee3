/*
 * Tests the free functions behind picking a MIDI input. proposeName turns a source name into a
 * default device name, and offeredDevices drops nameless sources. automaticChoice decides whether
 * to select a device without the user. rowLabel numbers repeated names, and currentKey maps a
 * stored key to the row its source has now. Each is checked against a case table under
 * SCOPED_TRACE.
 */
#include "app/DeviceChoice.h"

#include <gtest/gtest.h>

namespace {

using kelspende::DeviceKey;
using kelspende::MidiDevice;
using kelspende::ui::automaticChoice;
using kelspende::ui::currentKey;
using kelspende::ui::ListState;
using kelspende::ui::proposeName;
using kelspende::ui::rowLabel;

// Only a colon followed by a space splits off the port part. "A:B" and a trailing colon stay
// whole. Whitespace runs collapse to one space and the ends are trimmed. Control bytes vanish, so
// the all-blank case gives "". The result is cut to at most 80 bytes, never inside a UTF-8 letter.
TEST(DeviceChoice, ProposesTheDevicePartOfASourceName) {
    struct Case {
        std::string source;
        std::string proposed;
    };
    const Case cases[] = {
        {"Pad Unit 25: Port 1", "Pad Unit 25"},
        {"A:B", "A:B"},
        {"Ends in a colon:", "Ends in a colon:"},
        {"Two: parts: here", "Two"},
        {": only a port", ""},
        {"   \t\x01  ", ""},
        {"  Keys \t 61  : MIDI 1", "Keys 61"},
        {std::string(100, 'x') + ": Port", std::string(80, 'x')},
        // 79 ASCII bytes and a two-byte letter: cut before the letter, never inside it.
        {std::string(79, 'a') + "\xC3\xA9" + "b", std::string(79, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(proposeName(c.source), c.proposed);
    }
}

TEST(DeviceChoice, NeverOffersASourceWithoutAName) {
    // A nameless source is dropped whether or not it is hardware. The order of the rest is kept.
    const std::vector<MidiDevice> listed = {{"", true}, {"Keys 61", true}, {"", false}, {"Bus 1", false}};
    const auto offered = kelspende::ui::offeredDevices(listed);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].name, "Keys 61");
    EXPECT_EQ(offered[1].name, "Bus 1");
}

TEST(DeviceChoice, ChoosesByItselfOnlyWhenItShould) {
    struct Case {
        const char* what;
        ListState state;
        std::optional<DeviceKey> chosen;
    };
    // An empty optional means automaticChoice leaves the selection alone.
    const std::optional<DeviceKey> none;
    const MidiDevice keys{"Keys", true}, bus{"Bus", false}, pads{"Pads", true}, thru{"Thru", false};
    // The third field numbers the occurrence among sources of one name.
    const MidiDevice twin1{"Twin", false, 1}, twin2{"Twin", false, 2};
    // Each state lists devices, the current selection and the remembered earlier choice. With no
    // usable selection and nothing remembered, hardware is preferred, else the first listed. A
    // remembered choice blocks a new pick after the selection is lost. An automatic software pick
    // gives way to a hardware source. A key with a source object matches by that object, not by
    // occurrence.
    const Case cases[] = {
        {"nothing listed", {{}, {}, {}}, none},
        {"first start", {{keys, bus}, {}, {}}, DeviceKey{"Keys"}},
        {"a software source alone", {{bus}, {}, {}}, DeviceKey{"Bus"}},
        {"the user's choice stays", {{keys, bus}, {"Bus"}, {"Keys"}}, none},
        {"the automatic choice stays", {{keys, bus}, {"Keys"}, {"Keys"}}, none},
        {"not again after the selection was lost", {{keys}, {}, {"Keys"}}, none},
        {"plugged back in after the list was empty", {{keys}, {}, {}}, DeviceKey{"Keys"}},
        {"a selection that is not listed counts as none", {{keys}, {"Gone"}, {}}, DeviceKey{"Keys"}},
        {"an unlisted name given at start", {{keys, bus}, {"No Such"}, {"Keys"}}, none},
        {"a controller plugged in after a software source",
         {{keys, bus}, {"Bus"}, {"Bus"}},
         DeviceKey{"Keys"}},
        {"a software source chosen by the user stays", {{keys, bus}, {"Bus"}, {"Keys"}}, none},
        {"software at the top replaces nothing", {{bus, thru}, {"Thru"}, {"Thru"}}, none},
        {"an automatic hardware choice stays", {{pads, keys}, {"Keys"}, {"Keys"}}, none},
        {"the second of one name is its own choice", {{twin1, twin2}, {"Twin", 2}, {"Twin", 1}}, none},
        {"a third of one name is none of the listed", {{twin1, twin2}, {"Twin", 3}, {}}, DeviceKey{"Twin"}},
        {"a chosen source listed under another occurrence stays",
         {{{"Twin", true, 1, 12}}, {"Twin", 2, 12}, {"Twin", 1, 11}},
         none},
        {"a source of the chosen name under another object is another device",
         {{{"Twin", true, 1, 13}}, {"Twin", 1, 11}, {"Twin", 1, 11}},
         DeviceKey{"Twin", 1, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(automaticChoice(c.state), c.chosen);
    }
}

// Occurrence 1, the default, shows the plain name. From 2 on, the number follows in brackets.
TEST(DeviceChoice, ARowNumbersTheSecondSourceOfANameOn) {
    struct Case {
        DeviceKey key;
        std::string label;
    } const cases[] = {
        {{"Keys 61"}, "Keys 61"},
        {{"Keys 61", 2}, "Keys 61 (2)"},
        {{"Keys 61", 3}, "Keys 61 (3)"},
        {{"Keys 61", 12}, "Keys 61 (12)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rowLabel(c.key), c.label);
        EXPECT_EQ(proposeName(c.key.name), c.key.name) << "the proposal stays the plain name";
    }
}

// A key with a source object takes the occurrence of the listed row with the same name and object.
// A key with no match, or with no object, comes back unchanged. A matching object under a
// different name doesn't count.
TEST(DeviceChoice, AKeyWithAnObjectTakesTheOccurrenceOfItsSourcesRowNow) {
    const std::vector<MidiDevice> listed = {
        {"Twin", true, 1, 12}, {"Twin", true, 2, 13}, {"Keys", true, 1, 14}};
    struct Case {
        const char* what;
        DeviceKey key;
        DeviceKey current;
    } const cases[] = {
        {"listed under another occurrence", {"Twin", 2, 12}, {"Twin", 1, 12}},
        {"listed under its occurrence", {"Twin", 2, 13}, {"Twin", 2, 13}},
        {"not listed", {"Twin", 3, 15}, {"Twin", 3, 15}},
        {"its object under another name is another source", {"Pads", 1, 14}, {"Pads", 1, 14}},
        {"no object: its name and occurrence", {"Twin", 2}, {"Twin", 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DeviceKey current = currentKey(listed, c.key);
        EXPECT_EQ(current.name, c.current.name);
        EXPECT_EQ(current.occurrence, c.current.occurrence);
        EXPECT_EQ(current.source, c.current.source);
    }
}

} // namespace
