#include "app/DeviceChoice.h"

#include <gtest/gtest.h>

namespace {

using kelspende::MidiDevice;
using kelspende::ui::automaticChoice;
using kelspende::ui::ListState;
using kelspende::ui::proposeName;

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
        std::optional<std::string> chosen;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"nothing listed", {{}, {}, "", ""}, none},
        {"first start", {{"Keys", "Bus"}, {true, false}, "", ""}, "Keys"},
        {"a software source alone", {{"Bus"}, {false}, "", ""}, "Bus"},
        {"the user's choice stays", {{"Keys", "Bus"}, {true, false}, "Bus", "Keys"}, none},
        {"the automatic choice stays", {{"Keys", "Bus"}, {true, false}, "Keys", "Keys"}, none},
        {"not again after the selection was lost", {{"Keys"}, {true}, "", "Keys"}, none},
        {"plugged back in after the list was empty", {{"Keys"}, {true}, "", ""}, "Keys"},
        {"a selection that is not listed counts as none", {{"Keys"}, {true}, "Gone", ""}, "Keys"},
        {"an unlisted name given at start", {{"Keys", "Bus"}, {true, false}, "No Such", "Keys"}, none},
        {"a controller plugged in after a software source",
         {{"Keys", "Bus"}, {true, false}, "Bus", "Bus"},
         "Keys"},
        {"a software source chosen by the user stays", {{"Keys", "Bus"}, {true, false}, "Bus", "Keys"}, none},
        {"software at the top replaces nothing", {{"Bus", "Thru"}, {false, false}, "Thru", "Thru"}, none},
        {"an automatic hardware choice stays", {{"Pads", "Keys"}, {true, true}, "Keys", "Keys"}, none},
        {"flags shorter than the names", {{"Keys", "Bus"}, {}, "", ""}, "Keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(automaticChoice(c.state), c.chosen);
    }
}

} // namespace
