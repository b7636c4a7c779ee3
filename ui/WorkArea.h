#pragma once
// The usable screen area a window is fitted into: KEL_GUI_WORKAREA (narrowed to the monitor under
// KEL_GUI_POINTER when KEL_GUI_MONITORS lists several), read at every call, else the main screen's work area.
// Numbers that do not fit an int fail their reading as a malformed one does.

#include <cstdint>
#include <string>
#include <vector>

namespace kel {

// Pixels, y from the top. Only an area from the main screen loses the screen margins.
struct WorkArea {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    bool fromScreen = false;
    bool operator==(const WorkArea&) const = default;
};

struct MonitorRect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const MonitorRect&) const = default;
};

bool queryWorkArea(WorkArea& out);

// The box a window may fill: the area less 8 x 40 pixels when it came from the screen; each side at least 1.
void availableBox(const WorkArea& area, int& w, int& h);

// Moves the top-left corner (x, y) of a w x h frame the shortest way on each axis that puts the frame inside
// the area; on an axis where the frame is larger than the area, its left or top edge goes to the area's.
void moveInside(const WorkArea& area, int& x, int& y, int w, int h);

namespace detail {

// The area the three variables describe (null: unset); false when the first is unset or malformed.
bool workAreaFromVariables(const char* workArea, const char* monitors, const char* pointer, WorkArea& out);
// "x,y,w,h", else "wxh" at (0, 0); both need w and h of at least 1.
bool parseWorkArea(const std::string& text, WorkArea& out);
// "x,y,w,h" entries separated by one ';'; the list ends at the first entry that is not four numbers.
std::vector<MonitorRect> parseMonitors(const std::string& text);
// "x,y"; what cannot be read stays 0.
void parsePointer(const std::string& text, int& x, int& y);

} // namespace detail
} // namespace kel
