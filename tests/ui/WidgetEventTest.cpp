/*
 * Checks widgetKey, which turns a window key code into a widget Key. The first test feeds raw
 * numbers, so it also covers codes past the window's last named key; the second pairs named
 * enumerators.
 */
#include "ui/WidgetEvent.h"
#include "ui/Event.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kel;

// Written out from the two numberings as the window and the widgets define them: a window key number in, the
// widget key number out.
TEST(WidgetKey, MapsEveryWindowKeyByItsMeaning) {
    // Most codes keep their number, but space and escape swap (9 to 10, 10 to 9), tab becomes 0, F
    // keys and insert move up one (15 to 16, 27 to 28), and 28 and above, up to the largest 32-bit
    // value, give 0.
    struct Case {
        std::uint32_t window;
        std::int32_t widget;
        const char* name;
    } cases[] = {
        {0, 0, "none"},     {1, 0, "tab"},     {2, 2, "left"},          {3, 3, "right"},
        {4, 4, "up"},       {5, 5, "down"},    {6, 6, "page up"},       {7, 7, "page down"},
        {8, 8, "enter"},    {9, 10, "space"},  {10, 9, "escape"},       {11, 11, "backspace"},
        {12, 12, "delete"}, {13, 13, "home"},  {14, 14, "end"},         {15, 16, "F1"},
        {16, 17, "F2"},     {20, 21, "F6"},    {25, 26, "F11"},         {26, 27, "F12"},
        {27, 28, "insert"}, {28, 0, "beyond"}, {1000, 0, "far beyond"}, {0xffffffffu, 0, "largest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::int32_t(widgetKey(EventKey(c.window))), c.widget);
    }
}

TEST(WidgetKey, NamedKeysKeepTheirMeaning) {
    struct Case {
        EventKey window;
        Key widget;
    } cases[] = {
        {EventKey::Space, Key::Space}, {EventKey::Escape, Key::Escape}, {EventKey::F1, Key::F1},
        {EventKey::F12, Key::F12},     {EventKey::Insert, Key::Insert}, {EventKey::Enter, Key::Enter},
        {EventKey::Tab, Key::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.window));
        EXPECT_EQ(widgetKey(c.window), c.widget);
    }
}
