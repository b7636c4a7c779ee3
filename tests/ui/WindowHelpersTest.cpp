// The Window's pure helpers: key and drag-type mapping, the work-area variables and the placement of a frame
// inside the work area.

#include "ui/Window.h"
#include "ui/WorkArea.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using kel::EventKey;
using kel::MonitorRect;
using kel::WorkArea;
namespace detail = kel::detail;

// Each row pairs a native code with the EventKey that keyCodeFrom must return. Codes outside the
// mapped set must come back as EventKey::None: a printable letter, zero, and the code just after
// F12's. F1 and F12 bound the function-key rows, and one code between them is checked against a
// raw EventKey value. Return is accepted from two different native codes.
TEST(WindowHelpers, MapsNativeKeys) {
    struct Case {
        std::uint32_t native;
        EventKey key;
    } cases[] = {
        {9, EventKey::Tab},           {0xE035, EventKey::Left},   {0xE037, EventKey::Right},
        {0xE036, EventKey::Up},       {0xE038, EventKey::Down},   {0xE031, EventKey::PageUp},
        {0xE032, EventKey::PageDown}, {13, EventKey::Enter},      {0xE070, EventKey::Enter},
        {32, EventKey::Space},        {27, EventKey::Escape},     {8, EventKey::Backspace},
        {127, EventKey::Delete},      {0xE034, EventKey::Home},   {0xE033, EventKey::End},
        {0xE000, EventKey::F1},       {0xE005, EventKey(20)},     {0xE00B, EventKey::F12},
        {0xE00C, EventKey::None},     {0xE042, EventKey::Insert}, {'a', EventKey::None},
        {0xE060, EventKey::None},     {0xE051, EventKey::None},   {0, EventKey::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native);
        EXPECT_EQ(detail::keyCodeFrom(c.native), c.key);
    }
}

// dragTextRank gives lower numbers to preferred text types. The UTF-8 plain text type ranks 0,
// UTF8_STRING ranks 1 and bare text/plain ranks 2. Every other type checked here, uri lists and a
// null pointer included, gets 99.
TEST(WindowHelpers, RanksDragTextTypes) {
    struct Case {
        const char* type;
        int rank;
    } cases[] = {{"text/plain;charset=utf-8", 0}, {"UTF8_STRING", 1}, {"text/plain", 2},
                 {"text/uri-list", 99},           {"text/html", 99},  {nullptr, 99}};
    for (const Case& c : cases) {
        // A null type cannot be passed to SCOPED_TRACE as a string, so the trace shows the word
        // null instead.
        SCOPED_TRACE(c.type ? c.type : "null");
        EXPECT_EQ(detail::dragTextRank(c.type), c.rank);
    }
}

// chooseDropTypes returns positions in the offered list, with -1 where nothing qualifies. file is
// the position of the uri list, and text is the position of the best-ranked text type. With
// text/plain then text/uri-list, file is 1 and text stays 0, so both are reported. A uri list ends
// the scan, which is why a better text type after it gives text -1. Equal ranks keep the earliest
// entry. A null entry and an empty list both give -1 for both.
TEST(WindowHelpers, ChoosesTheDragType) {
    struct Case {
        const char* name;
        std::vector<const char*> types;
        std::int64_t file, text;
    } cases[] = {
        {"plain text then uri list is a file drag", {"text/plain", "text/uri-list"}, 1, 0},
        {"the better text type wins", {"text/plain", "text/plain;charset=utf-8"}, -1, 1},
        {"equal ranks: the first", {"UTF8_STRING", "text/html", "UTF8_STRING"}, -1, 0},
        {"a uri list ends the scan", {"text/uri-list", "text/plain;charset=utf-8"}, 0, -1},
        {"nothing usable", {"image/png", nullptr}, -1, -1},
        {"nothing offered", {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const detail::DropChoice choice = detail::chooseDropTypes(c.types);
        EXPECT_EQ(choice.file, c.file);
        EXPECT_EQ(choice.text, c.text);
    }
}

// workAreaFromVariables returns false when the area text cannot be read. The text is either
// x,y,w,h or WxH placed at (0, 0). A zero width, a blank before a comma, a missing value or any
// number beyond int makes it fail. Text after the fourth number is ignored, and INT_MAX itself is
// accepted.
TEST(WorkAreaVariables, ReadTheAreaAndTheMonitorUnderThePointer) {
    struct Case {
        const char* name;
        const char* area;
        const char* monitors;
        const char* pointer;
        bool ok;
        // With two or more readable monitors, the area is cut to the monitor under the pointer. If
        // the pointer is on no monitor, absent, or unreadable, it is read as (0, 0) or falls to
        // the first monitor. Worked: area 100,0,3100,1080 cut to 0,0,1920,1080 gives
        // 100,0,1820,1080. An area that misses the monitor gives the monitor itself. A monitor
        // whose edge sum passes INT_MAX still catches a pointer at 2147483600.
        WorkArea expected;
    } cases[] = {
        {"four numbers", "10,20,800,600", nullptr, nullptr, true, {10, 20, 800, 600, false}},
        {"size only", "1280x720", nullptr, nullptr, true, {0, 0, 1280, 720, false}},
        {"zero width fails both", "0,0,0,720", nullptr, nullptr, false, {}},
        {"unset", nullptr, nullptr, nullptr, false, {}},
        {"garbage", "wide", nullptr, nullptr, false, {}},
        {"blank before a comma", "0 ,0,800,600", nullptr, nullptr, false, {}},
        {"trailing text is ignored", "0,0,800,600px", nullptr, nullptr, true, {0, 0, 800, 600, false}},
        {"overflowing width", "0,0,99999999999,600", nullptr, nullptr, false, {}},
        {"overflowing size", "4294967296x720", nullptr, nullptr, false, {}},
        {"largest int", "0,0,2147483647,1", nullptr, nullptr, true, {0, 0, INT_MAX, 1, false}},
        {"monitor under the pointer",
         "0,0,3200,1080",
         "0,0,1920,1080;1920,0,1280,1024",
         "2000,10",
         true,
         {1920, 0, 1280, 1024, false}},
        {"pointer on no monitor takes the first",
         "0,0,3200,1080",
         "0,0,1920,1080;1920,0,1280,1024",
         "-5,-5",
         true,
         {0, 0, 1920, 1080, false}},
        {"no pointer is (0, 0)",
         "100,0,3100,1080",
         "0,0,1920,1080;1920,0,1280,1024",
         nullptr,
         true,
         {100, 0, 1820, 1080, false}},
        {"one monitor changes nothing",
         "0,0,3200,1080",
         "1920,0,1280,1024",
         "2000,10",
         true,
         {0, 0, 3200, 1080, false}},
        {"no overlap gives the monitor",
         "0,0,100,100",
         "0,0,1920,1080;1920,0,1280,1024",
         "2000,10",
         true,
         {1920, 0, 1280, 1024, false}},
        {"overflowing monitor ends the list",
         "0,0,3200,1080",
         "0,0,1920,1080;1920,0,99999999999,1024",
         "2000,10",
         true,
         {0, 0, 3200, 1080, false}},
        {"overflowing pointer reads as (0, 0)",
         "0,0,3200,1080",
         "0,0,1920,1080;1920,0,1280,1024",
         "99999999999,10",
         true,
         {0, 0, 1920, 1080, false}},
        {"monitor edge sums beyond int",
         "0,0,3200,1080",
         "0,0,10,10;2147483000,0,2147483000,1080",
         "2147483600,5",
         true,
         {2147483000, 0, 2147483000, 1080, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // out starts with -1 fields and the flag set, so any field the call leaves unwritten shows
        // as a mismatch. What a failed call leaves in out is not compared.
        WorkArea out{-1, -1, -1, -1, true};
        EXPECT_EQ(detail::workAreaFromVariables(c.area, c.monitors, c.pointer, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.expected);
        }
    }
}

// parseMonitors reads x,y,w,h groups separated by ';' or by whitespace. It stops at the first
// group it cannot read. An empty group therefore ends the list, and a three-number group or empty
// text yields no monitors at all. A trailing ';' costs nothing.
TEST(WorkAreaVariables, ReadMonitorLists) {
    struct Case {
        const char* text;
        std::vector<MonitorRect> list;
    } cases[] = {
        {"0,0,1920,1080;1920,0,1280,1024", {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}},
        {"0,0,1,1;", {{0, 0, 1, 1}}},
        {"0,0,1,1;;2,2,3,3", {{0, 0, 1, 1}}},
        {"0,0,1,1 2,2,3,3", {{0, 0, 1, 1}, {2, 2, 3, 3}}},
        {"0,0,1", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(detail::parseMonitors(c.text), c.list);
    }
}

// availableBox reports the area's size, less 8 across and 40 down when the flag is set: 800 x 600
// becomes 792 x 560. Without the flag the size passes through unchanged. A 5 x 30 area would go
// negative, and both sides come out as 1 instead.
TEST(WorkAreaVariables, AvailableBoxLosesMarginsOnlyOnTheScreen) {
    int w = 0, h = 0;
    kel::availableBox(WorkArea{0, 0, 800, 600, true}, w, h);
    EXPECT_EQ(w, 792);
    EXPECT_EQ(h, 560);
    kel::availableBox(WorkArea{0, 0, 800, 600, false}, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    kel::availableBox(WorkArea{0, 0, 5, 30, true}, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

// moveInside shifts a frame the least distance that puts it inside the area. A frame longer than
// the area on one axis goes to the area's start on that axis. Worked: in 1920 x 1200, a 1575 x
// 1155 frame at 510,270 ends at 2085 and 1425. It is 165 and 225 past the area, so it moves to
// 345,45.
TEST(WorkAreaPlacement, MovesAFrameTheShortestWayInsideOrToTheAreasEdge) {
    struct Case {
        const char* name;
        WorkArea area;
        int x, y, w, h;
        int wantX, wantY;
    } cases[] = {
        {"inside stays", {0, 0, 1366, 768}, 233, 54, 900, 660, 233, 54},
        {"touching the edges stays", {0, 0, 1366, 768}, 466, 108, 900, 660, 466, 108},
        {"past the bottom moves up", {0, 0, 1366, 768}, 233, 54, 992, 728, 233, 40},
        {"past right and bottom", {0, 0, 1920, 1200}, 510, 270, 1575, 1155, 345, 45},
        {"before left and top", {0, 0, 1920, 1200}, -40, -10, 800, 600, 0, 0},
        {"area with an offset", {100, 50, 1280, 720}, 20, 700, 400, 300, 100, 470},
        {"as large as the area", {100, 50, 1280, 720}, 300, 90, 1280, 720, 100, 50},
        {"larger than the area", {0, 0, 1366, 768}, 233, 54, 1800, 1320, 0, 0},
        {"larger on one axis only", {0, 0, 1366, 768}, 700, 54, 1400, 500, 0, 54},
        {"larger and before the area", {100, 50, 1280, 720}, 20, 10, 1300, 800, 100, 50},
        {"far end of the int range",
         {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
         INT_MAX,
         INT_MAX,
         900,
         660,
         INT_MAX,
         INT_MAX},
        {"reaching past the far end",
         {INT_MAX - 1000, 0, 1000, 1000},
         INT_MAX - 10,
         0,
         900,
         660,
         INT_MAX - 900,
         0},
        {"before the near end",
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         INT_MIN,
         INT_MIN,
         900,
         660,
         INT_MIN,
         INT_MIN},
        {"far past a near area",
         {INT_MIN, INT_MIN, 1000, 1000},
         INT_MAX,
         INT_MAX,
         900,
         660,
         INT_MIN + 100,
         INT_MIN + 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = c.x, y = c.y;
        // x and y are in/out; w and h are only read. The int-limit rows check that the edge sums
        // do not wrap. A frame at INT_MAX past an area starting at INT_MIN lands at
        // INT_MIN+1000-900 and INT_MIN+1000-660.
        kel::moveInside(c.area, x, y, c.w, c.h);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

} // namespace
