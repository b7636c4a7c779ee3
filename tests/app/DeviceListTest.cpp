#include "app/DeviceList.h"
#include "tests/app/RootedWidget.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/app/WidgetEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::Key;
using kel::PointerAction;
using kelspende::test::keyOf;
using kelspende::test::pointerAt;
using kelspende::test::WidgetCanvas;
using kelspende::ui::DeviceList;
using Names = std::vector<std::string>;

Names devices(int n) {
    Names names;
    for (int i = 0; i < n; ++i)
        names.push_back("Device " + std::to_string(i));
    return names;
}

TEST(DeviceList, APressChoosesTheRowUnderIt) {
    struct Case {
        const char* name;
        float y, scroll;
        std::string chosen;
    } const cases[] = {
        {"third row", 65, 0, "Device 2"},
        {"first row top", 0, 0, "Device 0"},
        {"row edge belongs to the next row", 30, 0, "Device 1"},
        {"scrolled by two rows", 5, 60, "Device 2"},
        {"below the last row", 95, 0, ""},
        {"a row above the list", -31, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceList list;
        list.bounds = {0, 0, 300, 200};
        list.names = devices(3);
        list.scroll = c.scroll;
        std::vector<std::string> told;
        list.onChoose = [&](const std::string& n) { told.push_back(n); };
        EXPECT_TRUE(list.onPointer(pointerAt(PointerAction::Press, 50, c.y))); // consumed in any case
        EXPECT_EQ(list.selected, c.chosen);
        EXPECT_EQ(told, c.chosen.empty() ? Names{} : Names{c.chosen});
        EXPECT_FALSE(list.onPointer(pointerAt(PointerAction::Release, 50, c.y)));
        EXPECT_FALSE(list.onPointer(pointerAt(PointerAction::Move, 50, c.y)));
        EXPECT_FALSE(list.onPointer(pointerAt(PointerAction::DoublePress, 50, c.y)));
    }
}

TEST(DeviceList, WheelScrollsWithinTheRowsAndAboveTheHintBand) {
    struct Case {
        const char* name;
        int rows;
        float height;
        std::string hint;
        std::vector<float> deltas;
        float scroll;
    } const cases[] = {
        {"rows that fit do not scroll", 3, 150, "", {-5}, 0},
        {"ten rows in 150 units stop at 150", 10, 150, "", {-1, -2, -10}, 150},
        {"back up stops at 0", 10, 150, "", {-3, 10}, 0},
        {"one notch is one row", 10, 150, "", {-1}, 30},
        {"the hint band adds its room", 10, 150, "Move a control", {-10}, 176},
        {"a hint makes three rows in 100 units scroll", 3, 100, "Hint", {-10}, 16},
        {"a turn that is not a number leaves the top", 10, 150, "", {std::nanf("")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceList list;
        list.bounds = {0, 0, 300, c.height};
        list.names = devices(c.rows);
        list.hint = c.hint;
        for (float d : c.deltas)
            EXPECT_TRUE(list.onPointer(pointerAt(PointerAction::Wheel, 50, 50, 0, d)));
        EXPECT_FLOAT_EQ(list.scroll, c.scroll);
    }
}

TEST(DeviceList, ScrolledToTheEndTheLastRowShowsAboveTheHint) {
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    list.setItems(devices(10), std::vector<bool>(10, true));
    list.hint = "No new control for a while";
    list.onPointer(pointerAt(PointerAction::Wheel, 50, 50, 0, -100));
    WidgetCanvas frame(320, 160);
    frame.paint(list);
    // The last name's ink ends above the band's top at h - 26.
    bool seen = false;
    for (const kel::TextProbe& p : frame.drawn) {
        if (p.text == "Device 9") {
            seen = true;
            EXPECT_LE(p.y + p.h, 150 - 26);
        }
    }
    EXPECT_TRUE(seen);
}

TEST(DeviceList, KeysChooseTheNeighbourRow) {
    struct Case {
        const char* name;
        std::string selected;
        Key key;
        std::string chosen;
    } const cases[] = {
        {"down from nothing chooses the last", "", Key::Down, "Device 2"},
        {"up from nothing chooses the last", "", Key::Up, "Device 2"},
        {"down", "Device 0", Key::Down, "Device 1"},
        {"down at the end stays", "Device 2", Key::Down, "Device 2"},
        {"up at the top stays", "Device 0", Key::Up, "Device 0"},
        {"up", "Device 2", Key::Up, "Device 1"},
        {"an unlisted choice counts as none", "Gone", Key::Down, "Device 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceList list;
        list.names = devices(3);
        list.selected = c.selected;
        int told = 0;
        list.onChoose = [&](const std::string&) { ++told; };
        EXPECT_TRUE(list.onKey(keyOf(c.key)));
        EXPECT_EQ(list.selected, c.chosen);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(list.onKey(keyOf(Key::Left)));
        EXPECT_FALSE(list.onKey(keyOf(Key::Enter)));
    }
    DeviceList empty;
    int told = 0;
    empty.onChoose = [&](const std::string&) { ++told; };
    EXPECT_TRUE(empty.onKey(keyOf(Key::Down)));
    EXPECT_TRUE(empty.onKey(keyOf(Key::Up)));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(empty.selected, "");
}

TEST(DeviceList, SetItemsKeepsAListedChoiceOnly) {
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    int told = 0;
    list.onChoose = [&](const std::string&) { ++told; };
    list.choose("Device 4");
    told = 0;
    list.scroll = 150;
    list.setItems(devices(6), std::vector<bool>(6, false));
    EXPECT_EQ(list.selected, "Device 4");
    EXPECT_FLOAT_EQ(list.scroll, 30); // six rows in 150 units
    list.setItems(devices(3), {});
    EXPECT_EQ(list.selected, "");
    EXPECT_FLOAT_EQ(list.scroll, 0);
    EXPECT_EQ(told, 0);
}

TEST(DeviceList, ACallbackMayReplaceTheRows) {
    DeviceList list;
    list.names = devices(3);
    list.onChoose = [&](const std::string&) { list.setItems({}, {}); };
    list.onPointer(pointerAt(PointerAction::Press, 5, 35));
    EXPECT_TRUE(list.names.empty());
}

TEST(DeviceList, PaintsRowsChoiceHintAndEmptyText) {
    kel::Theme theme;
    {
        WidgetCanvas frame(320, 160);
        DeviceList list;
        list.bounds = {0, 0, 300, 150};
        list.emptyText = "Connect your controller. It is detected as soon as it is plugged in.";
        frame.paint(list);
        ASSERT_GE(frame.drawn.size(), 2u); // wrapped in 272 units
        for (const kel::TextProbe& p : frame.drawn)
            EXPECT_EQ(p.argb, theme.textDim);
        EXPECT_EQ(frame.at(150, 140), theme.panel);
    }
    WidgetCanvas frame(320, 160);
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    list.setItems(devices(5), {true, false, true, false, true});
    list.selected = "Device 1";
    list.hint = "Hint";
    frame.paint(list);
    EXPECT_EQ(frame.at(3, 45), theme.accent);       // the chosen row's bar
    EXPECT_EQ(frame.at(200, 45), 0xff2c3a33u);      // and its face
    EXPECT_EQ(frame.at(200, 15), theme.panel);      // another row
    EXPECT_EQ(frame.at(200, 150 - 4), 0xff1c2622u); // the hint band
    ASSERT_EQ(frame.drawn.size(), 6u);
    EXPECT_EQ(frame.drawn[0].argb, theme.text);    // hardware
    EXPECT_EQ(frame.drawn[1].argb, theme.textDim); // not hardware
    EXPECT_EQ(frame.drawn[5].text, "Hint");
    EXPECT_EQ(frame.drawn[5].argb, theme.accent);
    const kel::AccessInfo info = list.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::List);
    EXPECT_EQ(info.name, kel::Text("MIDI device"));
    EXPECT_EQ(info.value, kel::Text("Device 1"));
}

} // namespace
