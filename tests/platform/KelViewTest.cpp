// The view's translation of hand-built platform records into native events.

#include "FakeSurface.h"

#include "platform/host/KeyTable.h"
#include "platform/mac/KelView.h"

namespace {

using kel::nw::Kind;
namespace Key = kel::nw::Key;
namespace Mod = kel::nw::Mod;
using host::InputType;
using kel::test::key;
using kel::test::record;
using kel::test::typed;

using KelViewTest = kel::test::OneSurfaceTest;

// Only keys without a character, such as Return, the modifiers, the keypad, the function keys and
// the arrows, have table entries; 35, 90, 127 and 1000 give 0. Keypad digits are not contiguous:
// 89 is 7, 90 is a gap, and 91 and 92 are 8 and 9. Function keys are scattered too: 122, 120 and
// 99 give F1, F2 and F3.
TEST(KeyTables, VirtualCodesGiveTheNamedKeys) {
    struct Case {
        uint32_t code;
        kel::nw::KeyCode key;
    } cases[] = {
        {35, 0},
        {36, Key::Return},
        {48, Key::Tab},
        {49, Key::Space},
        {51, Key::Backspace},
        {53, Key::Escape},
        {60, Key::RightShift},
        {54, Key::RightCommand},
        {76, Key::KeypadEnter},
        {82, Key::Keypad0},
        {89, Key::Keypad0 + 7},
        {91, Key::Keypad0 + 8},
        {92, Key::Keypad0 + 9},
        {90, 0},
        {122, Key::F1},
        {120, Key::F1 + 1},
        {99, Key::F1 + 2},
        {111, Key::F12},
        {117, Key::ForwardDelete},
        {126, Key::Up},
        {127, 0},
        {1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(kel::nw::keyFromVirtual(c.code), c.key);
    }
}

// The virtual table takes precedence, so 36 with "x" is still Return. Otherwise the key is the
// lower-case code point of the first UTF-8 character, so "A" and "a" both give 'a' and an
// upper-case multi-byte letter gives its lower-case partner. An empty string or a truncated
// sequence such as "\xE2\x82" gives 0.
TEST(KeyTables, KeyOfFallsBackToTheLowerCasedFirstCharacter) {
    struct Case {
        uint32_t code;
        const char* chars;
        kel::nw::KeyCode key;
    } cases[] = {
        {0, "a", 'a'},
        {0, "A", 'a'},
        {18, "1", '1'},
        {14, "\xC3\x89", 0xE9},
        {8, "\xD0\xA1", 0x441},
        {8, "\xCE\xA8", 0x3C8},
        {0, "", 0},
        {0, "\xE2\x82", 0},
        {36, "x", Key::Return},
        {0xFFFF, "", 0},
        // Latin letters beyond Latin-1: lower case stays, upper case is lowered to its own partner.
        {6, "\xC5\xBE", 0x17E},
        {6, "\xC5\xBD", 0x17E},
        {37, "\xC5\x82", 0x142},
        {37, "\xC5\x81", 0x142},
        {37, "\xC4\xBA", 0x13A},
        {37, "\xC4\xB9", 0x13A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars);
        EXPECT_EQ(kel::nw::keyOf(c.code, c.chars), c.key);
    }
}

// Command sets both the Control and the Command bits, Caps Lock sets none, and all four flags
// together give 15, the union of the four bits.
TEST(KeyTables, ModifierFlagsGiveModBits) {
    struct Case {
        uint32_t flags, mods;
    } cases[] = {
        {0, 0},
        {host::flag::Shift, Mod::Shift},
        {host::flag::Control, Mod::Control},
        {host::flag::Option, Mod::Option},
        {host::flag::Command, Mod::Control | Mod::Command},
        {host::flag::CapsLock, 0},
        {host::flag::Shift | host::flag::Control | host::flag::Option | host::flag::Command, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(kel::nw::modsFromFlags(c.flags), c.mods);
    }
}

// Each USB usage goes through virtualKeyOfUsage to a virtual code and then through keyOf, with the
// US-layout character as the text. Keys without a character resolve through the virtual table;
// usage 70 resolves to nothing.
TEST(KeyTables, KeyPositionsMapThroughVirtualCodesToTheirKeys) {
    // USB usage -> the native key the view derives, with a US layout's character where the key has one.
    struct Case {
        uint32_t usage;
        kel::nw::KeyCode key;
    } cases[] = {
        {4, 'a'},
        {29, 'z'},
        {30, '1'},
        {39, '0'},
        {40, Key::Return},
        {41, Key::Escape},
        {42, Key::Backspace},
        {43, Key::Tab},
        {44, Key::Space},
        {58, Key::F1},
        {69, Key::F12},
        {73, Key::Help},
        {74, Key::Home},
        {76, Key::ForwardDelete},
        {79, Key::Right},
        {80, Key::Left},
        {81, Key::Down},
        {82, Key::Up},
        {84, Key::KeypadDivide},
        {88, Key::KeypadEnter},
        {89, Key::Keypad0 + 1},
        {97, Key::Keypad0 + 9},
        {98, Key::Keypad0},
        {99, Key::KeypadDecimal},
        {103, Key::KeypadEquals},
        {225, Key::Shift},
        {229, Key::RightShift},
        {224, Key::Control},
        {228, Key::RightControl},
        {226, Key::Option},
        {230, Key::RightOption},
        {227, Key::Command},
        {231, Key::RightCommand},
        {57, Key::CapsLock},
        {70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        // A zero character means the key has none on the layout, and it is passed on as an empty
        // string.
        const char ch = host::usLayoutCharacter(c.usage);
        EXPECT_EQ(kel::nw::keyOf(host::virtualKeyOfUsage(c.usage), ch ? std::string(1, ch) : ""), c.key);
    }
}

// Each record yields one KeyPress followed by one Text event per expected code point. Control and
// Command suppress the text, and Caps Lock changes the text but adds no modifier bit. Return,
// Escape, Tab and Backspace produce control characters 13, 27, 9 and 8 even with empty characters,
// while space and keypad Enter produce no Text. Option e keeps key 'e' with the Option bit and
// sends the composed character as text.
TEST_F(KelViewTest, KeysProduceKeyPressesAndTheirText) {
    struct Case {
        const char* name;
        host::InputEvent in;
        kel::nw::KeyCode key;
        uint32_t mods;
        std::vector<uint32_t> text; // Text code points after the KeyPress
    } cases[] = {
        {"a", typed(0, "a", "a"), 'a', 0, {'a'}},
        {"shift a", typed(0, "a", "A", host::flag::Shift), 'a', Mod::Shift, {'A'}},
        {"caps lock a", typed(0, "a", "A", host::flag::CapsLock), 'a', 0, {'A'}},
        {"ctrl a", typed(0, "a", "a", host::flag::Control), 'a', Mod::Control, {}},
        {"command a",
         key(InputType::KeyDown, 0, "a", host::flag::Command),
         'a',
         Mod::Control | Mod::Command,
         {}},
        {"ctrl =", typed(24, "=", "=", host::flag::Control), '=', Mod::Control, {}},
        {"ctrl shift c", typed(8, "c", "C", host::flag::Control | host::flag::Shift), 'c', 3, {}},
        {"return", key(InputType::KeyDown, 36, ""), Key::Return, 0, {13}},
        {"escape", key(InputType::KeyDown, 53, ""), Key::Escape, 0, {27}},
        {"tab", key(InputType::KeyDown, 48, ""), Key::Tab, 0, {9}},
        {"backspace", key(InputType::KeyDown, 51, ""), Key::Backspace, 0, {8}},
        {"space", typed(49, " ", " "), Key::Space, 0, {}},
        {"keypad 5", typed(87, "5", "5"), Key::Keypad0 + 5, 0, {'5'}},
        {"keypad enter", key(InputType::KeyDown, 76, ""), Key::KeypadEnter, 0, {}},
        {"f5", key(InputType::KeyDown, 96, ""), Key::F1 + 4, 0, {}},
        {"option e", typed(14, "e", "\xC3\xA9", host::flag::Option), 'e', Mod::Option, {0xE9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = run({c.in});
        // If the count is wrong, the ASSERT ends the test, so out[1 + i] below stays in range.
        ASSERT_EQ(out.size(), 1 + c.text.size());
        EXPECT_EQ(out[0].kind, Kind::KeyPress);
        EXPECT_EQ(out[0].key, c.key);
        EXPECT_EQ(out[0].keyCode, c.in.keyCode);
        EXPECT_EQ(out[0].mods, c.mods);
        for (size_t i = 0; i < c.text.size(); ++i) {
            EXPECT_EQ(out[1 + i].kind, Kind::Text);
            EXPECT_EQ(out[1 + i].codepoint, c.text[i]);
        }
    }
}

// Two typed presses each give KeyPress plus Text, and the key-up adds one KeyRelease, five events
// in all. The repeat flag is carried onto the second KeyPress only.
TEST_F(KelViewTest, KeyReleaseAndRepeatFlag) {
    auto held = typed(0, "a", "a");
    held.repeat = true;
    const auto out = run({typed(0, "a", "a"), held, key(InputType::KeyUp, 0, "a")});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_FALSE(out[0].repeat);
    EXPECT_EQ(out[2].kind, Kind::KeyPress);
    EXPECT_TRUE(out[2].repeat);
    EXPECT_EQ(out[4].kind, Kind::KeyRelease);
    EXPECT_EQ(out[4].key, 'a');
    EXPECT_FALSE(out[4].repeat);
}

// A modifier change is a press when the key's flag is set and a release when it is clear. So right
// Shift arriving again while left Shift keeps the flag set is reported as another RightShift
// press, not a release. Code 63 is not in the table and gives no event, which leaves four.
TEST_F(KelViewTest, ModifierKeysPressAndReleaseByTheirFlag) {
    const auto out = run({
        key(InputType::FlagsChanged, 60, "", host::flag::Shift), // right Shift down
        key(InputType::FlagsChanged, 56, "", host::flag::Shift), // left Shift down
        key(InputType::FlagsChanged, 60, "", host::flag::Shift), // right up, left still held
        key(InputType::FlagsChanged, 56, "", 0),                 // left up
        key(InputType::FlagsChanged, 63, "", 0),                 // a key the table does not name
    });
    const std::vector<std::pair<Kind, kel::nw::KeyCode>> want = {{Kind::KeyPress, Key::RightShift},
                                                                 {Kind::KeyPress, Key::Shift},
                                                                 {Kind::KeyPress, Key::RightShift},
                                                                 {Kind::KeyRelease, Key::Shift}};
    ASSERT_EQ(out.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(out[i].kind, want[i].first);
        EXPECT_EQ(out[i].key, want[i].second);
    }
}

// Buttons 0 to 4 keep their number and higher numbers become 4 (7 gives 4). A control-click stays
// button 0 with the Control bit set. Position, time and modifiers are copied to both the press and
// the release.
TEST_F(KelViewTest, ButtonsKeepControlClickPrimaryAndClampOthers) {
    struct Case {
        InputType down, up;
        int32_t number;
        uint32_t flags;
        uint32_t button, mods;
    } cases[] = {
        {InputType::MouseDown, InputType::MouseUp, 0, 0, 0, 0},
        {InputType::MouseDown, InputType::MouseUp, 0, host::flag::Control, 0, Mod::Control},
        {InputType::RightMouseDown, InputType::RightMouseUp, 1, 0, 1, 0},
        {InputType::OtherMouseDown, InputType::OtherMouseUp, 2, 0, 2, 0},
        {InputType::OtherMouseDown, InputType::OtherMouseUp, 3, 0, 3, 0},
        {InputType::OtherMouseDown, InputType::OtherMouseUp, 4, host::flag::Shift, 4, Mod::Shift},
        {InputType::OtherMouseDown, InputType::OtherMouseUp, 7, 0, 4, 0},
    };
    for (const Case& c : cases) {
        // The trace label combines the button number with the high bits of the flags, so each case
        // reads differently.
        SCOPED_TRACE(c.number * 100 + int(c.flags >> 16));
        auto down = record(c.down);
        down.x = 10.5;
        down.y = 20;
        down.buttonNumber = c.number;
        down.modifierFlags = c.flags;
        down.time = 7.25;
        auto up = down;
        up.type = c.up;
        const auto out = run({down, up});
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].kind, Kind::ButtonPress);
        EXPECT_EQ(out[1].kind, Kind::ButtonRelease);
        for (const auto& e : out) {
            EXPECT_EQ(e.button, c.button);
            EXPECT_EQ(e.mods, c.mods);
            EXPECT_EQ(e.x, 10.5);
            EXPECT_EQ(e.y, 20);
            EXPECT_EQ(e.time, 7.25);
        }
    }
}

// Horizontal deltas are negated and vertical ones are kept; precise deltas are also divided by
// ten, so (12, -30) becomes (-1.2, -3.0) and line steps (-2, 0) become (2, 0). A record with both
// deltas zero sends nothing, whether precise or not.
TEST_F(KelViewTest, ScrollIsPreciseOverTenOrLineStepsAndZeroIsDropped) {
    struct Case {
        double dx, dy;
        bool precise;
        bool sent;
        double outDx, outDy;
    } cases[] = {
        {12, -30, true, true, -1.2, -3.0}, {0, 1, false, true, 0, 1},  {-2, 0, false, true, 2, 0},
        {0, 0, true, false, 0, 0},         {0, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        auto r = record(InputType::ScrollWheel);
        r.deltaX = c.dx;
        r.deltaY = c.dy;
        r.hasPreciseDeltas = c.precise;
        r.x = 3;
        r.y = 4;
        const auto out = run({r});
        ASSERT_EQ(out.size(), c.sent ? 1u : 0u);
        if (!c.sent)
            continue;
        EXPECT_EQ(out[0].kind, Kind::Scroll);
        EXPECT_DOUBLE_EQ(out[0].dx, c.outDx);
        EXPECT_DOUBLE_EQ(out[0].dy, c.outDy);
        EXPECT_EQ(out[0].x, 3);
    }
}

// Leaving while a button is pressed sends nothing. Leaving with no button pressed sends a Motion
// to (-1, -1), so only one event results.
TEST_F(KelViewTest, PointerLeavingWithoutButtonIsAMoveToNowhere) {
    auto free = record(InputType::MouseExited);
    auto dragging = free;
    dragging.pressedButtons = 1;
    const auto out = run({dragging, free});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::Motion);
    EXPECT_EQ(out[0].x, -1);
    EXPECT_EQ(out[0].y, -1);
}

// Losing focus during a composition first sends an empty Preedit, which closes the composition,
// and only then FocusOut.
TEST_F(KelViewTest, FocusChangesAndLosingFocusEndsTheComposition) {
    host::InputEvent compose = record(InputType::SetMarkedText);
    compose.text = "k";
    compose.selectedLocation = 1;
    const auto out = run({record(InputType::FocusGained), compose, record(InputType::FocusLost)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, Kind::FocusIn);
    EXPECT_EQ(out[1].kind, Kind::Preedit);
    EXPECT_EQ(out[2].kind, Kind::Preedit);
    EXPECT_EQ(out[2].text, "");
    EXPECT_EQ(out[3].kind, Kind::FocusOut);
}

} // namespace
