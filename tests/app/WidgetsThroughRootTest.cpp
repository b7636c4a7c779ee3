// The wizard's controls driven the way the program drives them: window events into the Root, which hit-tests,
// moves the focus, recognises double presses and maps keys before a control sees anything.

#include "app/Act.h"
#include "app/Check.h"
#include "app/DeviceList.h"
#include "app/Header.h"
#include "app/Input.h"
#include "app/Segmented.h"
#include "app/StepBar.h"
#include "app/Stepper.h"
#include "app/TextPane.h"
#include "tests/app/RootedWidget.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using kel::EventKey;
using kel::EventType;
using kelspende::test::RootedWidget;
using namespace kelspende::ui;

// The number of lines in a file, 0 when it does not exist.
int linesIn(const std::filesystem::path& file) {
    // A missing file leaves the stream failed, so getline stops at once and the count is 0.
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

// An empty Bindable, so that each control has a binding and a secondary press has something to
// offer to onBindingContext.
struct Bound : kel::Bindable {};

// Each of the wizard's clickable controls, pressed where a primary click acts: another button neither acts
// nor takes the press, so a secondary press is left to the context handling around it. The header's link
// goes to a stand-in opener that writes a line per address.
TEST(WidgetsThroughRoot, OnlyThePrimaryButtonActs) {
    const kel::test::TempFolder folder{"primary"};
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path opened = folder.path() / "opened";
    {
        const std::filesystem::path opener = folder.path() / "xdg-open";
        // On each run the script appends its first argument as one line to the opened file.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        // owner_all includes execute. Without it the script cannot run, and the header case waits
        // out its whole poll.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    // With PATH holding only the folder, a program looked up as xdg-open resolves to the script.
    const kel::test::ScopedEnv path{"PATH", folder.path().c_str()};

    int acts = 0;
    struct Case {
        const char* name;
        kel::Rect bounds;
        kel::Point at; // local
        // make builds the control wired to bump the counter it is given, and count reads from that
        // counter how often the control has acted.
        std::function<std::unique_ptr<kel::Widget>(int& acts)> make;
        std::function<int(int acts)> count; // how many times it acted
    };
    const auto counted = [](int n) { return n; };
    const Case cases[] = {
        {"action button",
         {684, 536, 200, 40},
         {100, 20},
         [](int& n) { return std::make_unique<Act>("Skip this step", [&n] { ++n; }); },
         counted},
        {"check box",
         {16, 582, 640, 30},
         {10, 15},
         [](int& n) { return std::make_unique<Check>("I agree", false, [&n](bool) { ++n; }); },
         counted},
        {"stepper",
         {352, 190, 150, 38},
         {140, 19},
         [](int& n) {
             auto s = std::make_unique<Stepper>();
             s->onChange = [&n](int) { ++n; };
             return s;
         },
         counted},
        {"segmented switch",
         {16, 106, 300, 36},
         {225, 18},
         [](int& n) {
             auto s = std::make_unique<Segmented>();
             s->options = {"Readable", "JSON"};
             s->onChange = [&n](int) { ++n; };
             return s;
         },
         counted},
        {"step bar",
         {0, 58, 900, 36},
         {150, 18},
         [](int& n) {
             auto s = std::make_unique<StepBar>();
             s->labels = {"Device", "Capture", "Send"};
             s->current = 2;
             s->onPick = [&n](std::int32_t) { ++n; };
             return s;
         },
         counted},
        {"header link",
         {0, 0, 900, 56},
         {900 - 16 - 20, 28},
         [](int&) {
             auto h = std::make_unique<Header>();
             h->bounds = {0, 0, 900, 56};
             kelspende::test::WidgetCanvas frame(900, 56);
             frame.paint(*h); // the link is placed by painting
             return h;
         },
         [&opened](int) { return linesIn(opened); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case's callback reaches acts through the reference that make captured, so the
        // counter is reset for each case.
        acts = 0;
        Bound bound;
        int offered = 0;
        auto made = c.make(acts);
        made->bindings = {&bound};
        RootedWidget<kel::Widget> rooted(std::move(made), c.bounds);
        // An offer for this control adds 1 and an offer for any other widget adds 100. A total of
        // exactly 1 therefore means one offer, made to the control under the press.
        rooted.root->content()->onBindingContext = [&](kel::Widget& w, kel::Bindable&) {
            offered += &w == &rooted.widget() ? 1 : 100;
            return true;
        };
        // The count is taken before any press, because the header's count starts from whatever the
        // file already holds.
        const int before = c.count(acts);
        rooted.click(c.at.x, c.at.y, 1);
        EXPECT_EQ(offered, 1) << "a secondary press is left to the context handling";
        // Button 2 neither acts nor is offered. The later check that offered is still 1 covers
        // this press too.
        rooted.click(c.at.x, c.at.y, 2);
        EXPECT_EQ(c.count(acts), before);
        // This is the primary press. The in-process controls have already counted it when the loop
        // below checks, so only the header waits, for up to 6000 sleeps of 10 ms.
        rooted.click(c.at.x, c.at.y, 0);
        // The opener runs on its own: wait for its line.
        for (int i = 0; i < 6000 && c.count(acts) == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(c.count(acts), before + 1) << "the primary button acts there";
        EXPECT_EQ(offered, 1);
    }
}

TEST(WidgetsThroughRoot, ARightClickOnAnActionButtonDoesNothing) {
    int fired = 0;
    RootedWidget<Act> rooted(std::make_unique<Act>("Do this step again", [&] { ++fired; }),
                             {264, 536, 200, 40});
    // Secondary and middle presses must neither fire the button nor leave it drawn pressed. The
    // primary press afterwards still fires it once.
    rooted.click(100, 20, 1);
    rooted.click(100, 20, 2);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(rooted.widget().pressedLook);
    rooted.click(100, 20, 0);
    EXPECT_EQ(fired, 1);
}

TEST(WidgetsThroughRoot, AFocusedButtonHiddenOrDisabledIgnoresSpaceAndReturn) {
    struct Case {
        const char* name;
        bool hide;
    } const cases[] = {{"hidden", true}, {"disabled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        RootedWidget<Act> rooted(std::make_unique<Act>("Next step", [&] { ++fired; }), {684, 536, 200, 40});
        Act& act = rooted.widget();
        // The click both focuses the button and fires it, and Space fires it again, so fired is 2
        // before the button is hidden or disabled. After that, no key or click adds to it.
        rooted.click(50, 20);
        ASSERT_EQ(rooted.root->focus(), &act);
        rooted.keyDown(EventKey::Space);
        EXPECT_EQ(fired, 2);
        if (c.hide)
            act.visible = false;
        else
            act.enabled = false;
        rooted.keyDown(EventKey::Space);
        rooted.keyDown(EventKey::Enter);
        rooted.click(50, 20);
        EXPECT_EQ(fired, 2);
    }
}

TEST(WidgetsThroughRoot, FiveQuickClicksOnPlusCountFive) {
    std::vector<int> told;
    RootedWidget<Stepper> rooted(std::make_unique<Stepper>(), {352, 190, 150, 38});
    rooted.widget().onChange = [&](int v) { told.push_back(v); };
    for (int i = 0; i < 5; ++i)
        rooted.click(140, 19); // quick and in one spot: every second press arrives as a double press
    // told starts at 9, so the stepper starts at 8 and each of the five clicks adds one, double
    // presses included. Down then takes one back.
    EXPECT_EQ(rooted.widget().value, 13);
    EXPECT_EQ(told, (std::vector<int>{9, 10, 11, 12, 13}));
    rooted.keyDown(EventKey::Down);
    EXPECT_EQ(rooted.widget().value, 12);
}

TEST(WidgetsThroughRoot, ADoubleClickTicksACheckBoxOnce) {
    int told = 0;
    RootedWidget<Check> rooted(std::make_unique<Check>("I agree", false, [&](bool) { ++told; }),
                               {16, 582, 640, 30});
    rooted.click(10, 15);
    // The second click arrives as a double press and must not toggle the box back, so the box ends
    // on with one notification. Space then turns it off.
    rooted.click(10, 15);
    EXPECT_TRUE(rooted.widget().on);
    EXPECT_EQ(told, 1);
    rooted.keyDown(EventKey::Space);
    EXPECT_FALSE(rooted.widget().on);
}

TEST(WidgetsThroughRoot, TheDeviceListTakesPressesKeysAndTheWheel) {
    std::vector<std::string> told;
    RootedWidget<DeviceList> rooted(std::make_unique<DeviceList>(), {16, 132, 410, 150});
    DeviceList& list = rooted.widget();
    list.setItems({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"F"}, {"G"}});
    list.onChoose = [&](const kelspende::DeviceKey& key) { told.push_back(key.name); };
    // A secondary press lower in the list picks nothing. The primary click picks B and takes the
    // focus, and Down and the two Ups then report C, B and A.
    rooted.click(50, 65, 1);
    EXPECT_TRUE(told.empty()) << "a right click picks nothing";
    rooted.click(50, 35);
    ASSERT_EQ(rooted.root->focus(), &list);
    rooted.keyDown(EventKey::Down);
    rooted.keyDown(EventKey::Up);
    rooted.keyDown(EventKey::Up);
    EXPECT_EQ(told, (std::vector<std::string>{"B", "C", "B", "A"}));
    // A wheel delta far past the end clamps scroll to the list's largest offset.
    rooted.pointer(EventType::Wheel, 50, 50, 0, -10);
    EXPECT_FLOAT_EQ(list.scroll, 60); // seven rows in 150 units
}

TEST(WidgetsThroughRoot, TheReportPaneScrollsWithTheWheel) {
    RootedWidget<TextPane> rooted(std::make_unique<TextPane>(), {16, 152, 868, 152});
    TextPane& pane = rooted.widget();
    pane.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
    // Without this call the pane knows no line count, and the wheel would not move it.
    pane.lines(rooted.root->theme(), 1);
    rooted.pointer(EventType::Wheel, 100, 100, 0, -1);
    EXPECT_FLOAT_EQ(pane.scroll, 52);
    // Half a notch up is 28.5 units, so 52 - 28.5 gives 23.5.
    rooted.pointer(EventType::Wheel, 100, 100, 0, 0.5f);
    EXPECT_FLOAT_EQ(pane.scroll, 23.5f);
}

// A field painted once, so it can measure, and focused by a click.
struct Field {
    // field binds to rooted's widget, so rooted must stay declared first in order to be built
    // first.
    RootedWidget<Input> rooted{std::make_unique<Input>(), {446, 132, 438, 36}};
    Input& field = rooted.widget();
    // Painting once lets the field measure its text, which xAt needs in order to place the pointer
    // at a character.
    Field() {
        kel::test::PixelFrame frame(438, 36);
        field.paint(frame.canvas, rooted.root->theme());
    }
    float xOf(std::size_t i) const { return field.xAt(i, 1, rooted.root->theme()); }
};

TEST(WidgetsThroughRoot, TheFieldTypesEditsAndUsesTheClipboard) {
    Field f;
    f.rooted.click(200, 18);
    ASSERT_EQ(f.rooted.root->focus(), &f.field);
    // Backspace removes the X, and then Ä and Ω arrive as UTF-8, two bytes each.
    f.rooted.type(U"Fader X");
    f.rooted.keyDown(EventKey::Backspace);
    f.rooted.type(U"\u00c4\u03a9");
    EXPECT_EQ(f.field.text, "Fader \xC3\x84\xCE\xA9");
    // Two Shift+Left steps select both letters, four bytes, so the caret moves by character and
    // not by byte. Cutting leaves "Fader ".
    f.rooted.keyDown(EventKey::Left, true);
    f.rooted.keyDown(EventKey::Left, true);
    f.rooted.shortcut('x');
    EXPECT_EQ(f.rooted.clipboard, "\xC3\x84\xCE\xA9");
    EXPECT_EQ(f.field.text, "Fader ");
    f.rooted.keyDown(EventKey::Home);
    f.rooted.shortcut('v');
    EXPECT_EQ(f.field.text, "\xC3\x84\xCE\xA9"
                            "Fader ");
    f.rooted.shortcut('a');
    f.rooted.shortcut('c');
    EXPECT_EQ(f.rooted.clipboard, f.field.text);
    // Tab, Return, Escape, Backspace and line feeds typed as text never reach the field.
    f.rooted.keyDown(EventKey::End);
    f.rooted.type(U"\t\r\x1b\b\n\x7f");
    EXPECT_EQ(f.field.text, "\xC3\x84\xCE\xA9"
                            "Fader ");
    // Control characters the Root lets through are not inserted either.
    f.rooted.type(U"\x01\x1f");
    EXPECT_EQ(f.field.text, "\xC3\x84\xCE\xA9"
                            "Fader ");
}

TEST(WidgetsThroughRoot, TheFieldSelectsByDragAndByDoublePress) {
    Field f;
    f.field.text = "alpha beta gamma";
    // Pressing at character 2 and releasing at 10 selects bytes 2 to 9, "pha beta". The moves in
    // between keep the drag going.
    f.rooted.pointer(EventType::Press, f.xOf(2), 18);
    f.rooted.pointer(EventType::Move, f.xOf(8), 18);
    f.rooted.pointer(EventType::Move, f.xOf(10), 18);
    f.rooted.pointer(EventType::Release, f.xOf(10), 18);
    EXPECT_EQ(f.field.selectedText(), "pha beta");
    f.rooted.pointer(EventType::Press, f.xOf(3), 18);
    f.rooted.pointer(EventType::Release, f.xOf(3), 18);
    EXPECT_EQ(f.field.selectedText(), "");
    f.rooted.pointer(EventType::Press, f.xOf(3), 18); // the second press of a double click
    EXPECT_EQ(f.field.selectedText(), "alpha beta gamma");
    f.rooted.pointer(EventType::Release, f.xOf(3), 18);
    EXPECT_EQ(f.field.selectedText(), "alpha beta gamma");
}

TEST(WidgetsThroughRoot, DroppedTextFocusesTheFieldAndLandsAtTheCaret) {
    Field f;
    f.field.text = "ab";
    f.field.caret = 1;
    ASSERT_EQ(f.rooted.root->focus(), nullptr);
    // textDrag takes window coordinates, so the drop point is offset from the field's global
    // bounds.
    const kel::Rect g = kel::globalBounds(f.field);
    EXPECT_TRUE(f.rooted.root->textDrag(kel::FileDragPhase::Drop,
                                        "\xFF"
                                        "X\r\nY\x01",
                                        g.x + 400, g.y + 10));
    EXPECT_EQ(f.rooted.root->focus(), &f.field);
    // The text lands at caret 1 even though the drop point lies 400 units in. The byte 0xFF
    // becomes U+FFFD (EF BF BD), CR and LF become one blank each, and the 0x01 byte is dropped.
    EXPECT_EQ(f.field.text, "a\xEF\xBF\xBDX  Yb");
}

} // namespace
