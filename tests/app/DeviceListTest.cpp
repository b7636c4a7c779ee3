/*
 * Tests DeviceList, a scrolling list of MIDI sources. Rows are 30 units high and scroll shifts
 * them up. An optional hint band, 26 units at the bottom, swallows presses and adds that much
 * scroll room. Presses, wheel and keys choose rows and report the chosen DeviceKey through
 * onChoose. setItems swaps the rows, keeping only a listed choice and clamping scroll.
 * setSelectedGone can keep a vanished choice as an extra grey row.
 */
#include "app/DeviceList.h"
#include "tests/app/RootedWidget.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/app/WidgetEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kel::Key;
using kel::PointerAction;
using kelspende::DeviceKey;
using kelspende::MidiDevice;
using kelspende::test::keyOf;
using kelspende::test::pointerAt;
using kelspende::test::WidgetCanvas;
using kelspende::ui::DeviceList;
using Names = std::vector<std::string>;

// Rows named "Device i", all with the same hardware flag.
std::vector<MidiDevice> devices(int n, bool hardware = false) {
    std::vector<MidiDevice> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({"Device " + std::to_string(i), hardware});
    return rows;
}

// The names a list tells its callback.
struct Told {
    Names names;
    // The lambda captures this, so the Told must outlive every call the list makes through it.
    std::function<void(const DeviceKey&)> callback() {
        return [this](const DeviceKey& key) { names.push_back(key.name); };
    }
};

// The row is (y + scroll) / 30, rounded down, so y=30 starts row 1, and scroll 60 moves y=5 to row
// 2. A y below the rows or above the list picks nothing. The press is still consumed.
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
        list.rows = devices(3);
        list.scroll = c.scroll;
        Told told;
        list.onChoose = told.callback();
        EXPECT_TRUE(list.onPointer(pointerAt(PointerAction::Press, 50, c.y))); // consumed in any case
        EXPECT_EQ(list.selected.name, c.chosen);
        EXPECT_EQ(told.names, c.chosen.empty() ? Names{} : Names{c.chosen});
        EXPECT_FALSE(list.onPointer(pointerAt(PointerAction::Release, 50, c.y)));
        EXPECT_FALSE(list.onPointer(pointerAt(PointerAction::Move, 50, c.y)));
        EXPECT_FALSE(list.onPointer(pointerAt(PointerAction::DoublePress, 50, c.y)));
    }
}

// One wheel notch moves one 30-unit row, and a negative delta scrolls down. The limit is rows
// times 30 minus the height: 300-150 gives 150. A hint adds 26 more, giving 176, and 90+26-100
// gives 16. A NaN delta leaves scroll at 0.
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
        list.rows = devices(c.rows);
        list.hint = c.hint;
        for (float d : c.deltas)
            EXPECT_TRUE(list.onPointer(pointerAt(PointerAction::Wheel, 50, 50, 0, d)));
        EXPECT_FLOAT_EQ(list.scroll, c.scroll);
    }
}

TEST(DeviceList, ScrolledToTheEndTheLastRowShowsAboveTheHint) {
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    list.setItems(devices(10, true));
    list.hint = "No new control for a while";
    // A turn far beyond the end scrolls only to the limit of 176.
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

// From no selection, both Down and Up choose the last row. An unlisted selection counts as none.
// Left and Enter are not consumed. An empty list consumes Up and Down but reports nothing.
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
        list.rows = devices(3);
        list.selected = {c.selected};
        int told = 0;
        list.onChoose = [&](const DeviceKey&) { ++told; };
        EXPECT_TRUE(list.onKey(keyOf(c.key)));
        EXPECT_EQ(list.selected.name, c.chosen);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(list.onKey(keyOf(Key::Left)));
        EXPECT_FALSE(list.onKey(keyOf(Key::Enter)));
    }
    DeviceList empty;
    int told = 0;
    empty.onChoose = [&](const DeviceKey&) { ++told; };
    EXPECT_TRUE(empty.onKey(keyOf(Key::Down)));
    EXPECT_TRUE(empty.onKey(keyOf(Key::Up)));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(empty.selected.name, "");
}

TEST(DeviceList, SetItemsKeepsAListedChoiceOnly) {
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    int told = 0;
    list.onChoose = [&](const DeviceKey&) { ++told; };
    list.choose({"Device 4"});
    // choose reports through onChoose, so the counter is reset to check that setItems never
    // reports.
    told = 0;
    list.scroll = 150;
    list.setItems(devices(6));
    EXPECT_EQ(list.selected.name, "Device 4");
    // The old scroll of 150 is clamped to 6 rows times 30 minus 150, which is 30.
    EXPECT_FLOAT_EQ(list.scroll, 30); // six rows in 150 units
    list.setItems(devices(3));
    EXPECT_EQ(list.selected.name, "");
    EXPECT_FLOAT_EQ(list.scroll, 0);
    EXPECT_EQ(told, 0);
}

TEST(DeviceList, ACallbackMayReplaceTheRows) {
    DeviceList list;
    list.rows = devices(3);
    list.onChoose = [&](const DeviceKey&) { list.setItems({}); };
    // The press at y=35 chooses row 1, and the callback empties the rows while onPointer is still
    // running. The list must cope with that.
    list.onPointer(pointerAt(PointerAction::Press, 5, 35));
    EXPECT_TRUE(list.rows.empty());
}

TEST(DeviceList, PaintsRowsChoiceHintAndEmptyText) {
    kel::Theme theme;
    {
        WidgetCanvas frame(320, 160);
        DeviceList list;
        list.bounds = {0, 0, 300, 150};
        list.emptyText = "Connect your controller. It is detected as soon as it is plugged in.";
        frame.paint(list);
        // With no rows, emptyText is wrapped to 272 units, giving at least two dim probes. Without
        // a hint, the bottom stays panel-coloured.
        ASSERT_GE(frame.drawn.size(), 2u); // wrapped in 272 units
        for (const kel::TextProbe& p : frame.drawn)
            EXPECT_EQ(p.argb, theme.textDim);
        EXPECT_EQ(frame.at(150, 140), theme.panel);
    }
    WidgetCanvas frame(320, 160);
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    list.setItems({{"Device 0", true},
                   {"Device 1", false},
                   {"Device 2", true},
                   {"Device 3", false},
                   {"Device 4", true}});
    list.selected = {"Device 1"};
    list.hint = "Hint";
    frame.paint(list);
    // The chosen Device 1 spans y 30 to 60. Its bar sits at the left edge and its face fills the
    // rest.
    EXPECT_EQ(frame.at(3, 45), theme.accent);       // the chosen row's bar
    EXPECT_EQ(frame.at(200, 45), 0xff2c3a33u);      // and its face
    EXPECT_EQ(frame.at(200, 15), theme.panel);      // another row
    EXPECT_EQ(frame.at(200, 150 - 4), 0xff1c2622u); // the hint band
    // Five row names plus the hint text. Hardware rows are inked in the text colour and others
    // dim.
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

// The band covers y 124 to 150 whatever the scroll, so y=123 still hits row 4. Scrolled by 176,
// y=110 reaches 286, which is row 9.
TEST(DeviceList, APressOnTheHintBandPicksNothing) {
    struct Case {
        const char* what;
        std::string hint;
        float y, scroll;
        std::string chosen;
    } const cases[] = {
        {"on the band, over the fifth row", "Other device? Choose it here.", 140, 0, ""},
        {"the band's top edge", "Other device? Choose it here.", 124, 0, ""},
        {"just above the band", "Other device? Choose it here.", 123, 0, "Device 4"},
        {"on the band, scrolled to the end", "Other device? Choose it here.", 130, 176, ""},
        {"the last row above the band, scrolled to the end", "Other device? Choose it here.", 110, 176,
         "Device 9"},
        {"no band: the row there", "", 140, 0, "Device 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceList list;
        list.bounds = {0, 0, 300, 150};
        list.rows = devices(10);
        list.hint = c.hint;
        list.scroll = c.scroll;
        Told told;
        list.onChoose = told.callback();
        EXPECT_TRUE(list.onPointer(pointerAt(PointerAction::Press, 50, c.y)));
        EXPECT_EQ(list.selected.name, c.chosen);
        EXPECT_EQ(told.names, c.chosen.empty() ? Names{} : Names{c.chosen});
    }
}

TEST(DeviceList, OnlyThePrimaryButtonChooses) {
    for (const int button : {1, 2}) {
        SCOPED_TRACE(button);
        DeviceList list;
        list.bounds = {0, 0, 300, 150};
        list.rows = devices(3);
        Told told;
        list.onChoose = told.callback();
        // Unlike a primary press that misses every row, a non-primary press is not consumed at
        // all.
        EXPECT_FALSE(list.onPointer(pointerAt(PointerAction::Press, 50, 35, button)));
        EXPECT_EQ(list.selected.name, "");
        EXPECT_TRUE(told.names.empty());
    }
}

TEST(DeviceList, TwoSourcesOfOneNameAreTwoRowsOfTheirOwn) {
    kel::Theme theme;
    WidgetCanvas frame(320, 160);
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    // Three sources share one name with occurrences 1 to 3. Labels follow rowLabel, and the press
    // at y=45 reports occurrence 2.
    list.setItems({{"Twin", true, 1}, {"Twin", true, 2}, {"Twin", false, 3}});
    std::vector<DeviceKey> told;
    list.onChoose = [&](const DeviceKey& key) { told.push_back(key); };
    list.onPointer(pointerAt(PointerAction::Press, 50, 45));
    EXPECT_EQ(told, (std::vector<DeviceKey>{{"Twin", 2}}));
    EXPECT_EQ(list.selected, (DeviceKey{"Twin", 2}));
    frame.paint(list);
    EXPECT_EQ(frame.at(200, 15), theme.panel) << "the first of the two is not chosen";
    EXPECT_EQ(frame.at(200, 45), 0xff2c3a33u);
    EXPECT_EQ(frame.drawnTexts(), (Names{"Twin", "Twin (2)", "Twin (3)"}));
    EXPECT_EQ(list.accessInfo().value, kel::Text("Twin (2)"));
    // Up moves from the chosen row 1 to row 0, not from the first row of the name.
    list.onKey(keyOf(Key::Up));
    EXPECT_EQ(list.selected, (DeviceKey{"Twin", 1}))
        << "keys step from the chosen row, not the first of its name";
}

TEST(DeviceList, AChosenDeviceThatIsGoneStaysAsAGreyRowOfItsOwn) {
    kel::Theme theme;
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    list.setItems({{"Twin", true, 1}, {"Pads", true, 1}});
    list.selected = {"Twin", 1};
    // The gone choice becomes an extra row after the listed ones: 3 listed plus 1 gives 4, and it
    // survives a new setItems. As row 3, it spans y 90 to 120 and is drawn grey.
    list.setSelectedGone(true);
    list.setItems({{"Twin", true, 1}, {"Pads", true, 1}, {"Keys", true, 1}});
    EXPECT_EQ(list.selected, (DeviceKey{"Twin", 1})) << "a new list keeps it";
    EXPECT_EQ(list.rowCount(), 4u);
    {
        WidgetCanvas frame(320, 160);
        frame.paint(list);
        EXPECT_EQ(frame.at(200, 15), theme.panel) << "a listed source of its name is another device";
        EXPECT_EQ(frame.at(200, 105), 0xff2c3a33u) << "the gone row is the chosen one";
        EXPECT_EQ(frame.at(3, 105), theme.accent);
        ASSERT_EQ(frame.drawn.size(), 4u);
        EXPECT_EQ(frame.drawn[3].text, "Twin");
        EXPECT_EQ(frame.drawn[3].argb, 0xff8e8b83u);
    }
    Told told;
    list.onChoose = told.callback();
    // A press on the gone row is consumed but neither reports nor clears the gone flag.
    EXPECT_TRUE(list.onPointer(pointerAt(PointerAction::Press, 50, 105)));
    EXPECT_TRUE(told.names.empty()) << "a press on the gone row does nothing";
    EXPECT_EQ(list.selected, (DeviceKey{"Twin", 1}));
    EXPECT_TRUE(list.selectedGone);
    list.setSelectedGone(false);
    EXPECT_EQ(list.selected, (DeviceKey{"Twin", 1})) << "listed again";
    // Clearing the flag drops the extra row, back to the 3 listed.
    EXPECT_EQ(list.rowCount(), 3u);
    list.selected = {"Keys"};
    list.setSelectedGone(true);
    // Choosing row 0, Twin, reports it and clears selectedGone, even though the flag was just set.
    list.onPointer(pointerAt(PointerAction::Press, 50, 5));
    EXPECT_EQ(told.names, Names{"Twin"}) << "another row is chosen as ever";
    EXPECT_FALSE(list.selectedGone);
}

// Its source, not its occurrence, is the choice: a row of its name that goes or comes leaves it on its own
// row.
TEST(DeviceList, AChoiceFollowsItsSourceToTheRowItHasNow) {
    // Source 12 is chosen as occurrence 2. When the only row left is source 12 as occurrence 1,
    // the selection takes occurrence 1 and the plain label. When source 13 returns as occurrence
    // 2, the selection stays on row 0, and Down steps to source 13.
    kel::Theme theme;
    DeviceList list;
    list.bounds = {0, 0, 300, 150};
    list.setItems({{"Twin", true, 1, 11}, {"Twin", true, 2, 12}});
    list.choose(list.rows[1].key());
    list.setItems({{"Twin", true, 1, 12}});
    EXPECT_EQ(list.selected.source, 12u);
    EXPECT_EQ(list.selected.occurrence, 1) << "the other went";
    EXPECT_EQ(list.accessInfo().value, kel::Text("Twin"));
    list.setItems({{"Twin", true, 1, 12}, {"Twin", true, 2, 13}});
    EXPECT_EQ(list.selected.occurrence, 1) << "the other came back, listed last";
    WidgetCanvas frame(320, 160);
    frame.paint(list);
    EXPECT_EQ(frame.at(200, 15), 0xff2c3a33u) << "its own row";
    EXPECT_EQ(frame.at(200, 45), theme.panel);
    list.onKey(keyOf(Key::Down));
    EXPECT_EQ(list.selected.source, 13u) << "keys step from its row";
}

} // namespace
