#pragma once
// A widget's accessibility description: what assistive clients read and what the tooltips draw on.

#include "base/Text.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kel {

// 3 and 11 are not assigned.
enum class AccessRole : std::int32_t {
    None = 0,
    Button = 1,
    Toggle = 2,
    SpinButton = 4,
    RadioGroup = 5,
    StaticText = 6,
    TextField = 7,
    ProgressBar = 8,
    Group = 9,
    PopupList = 10,
    Menu = 12,
    SubmenuItem = 13,
    MenuItem = 14,
    List = 15,
};

// An operation an assistive client may invoke, e.g. "press".
struct AccessAction {
    Text name;
    std::function<void()> invoke;
};

struct AccessInfo {
    AccessRole role = AccessRole::None;
    Text name;
    Text value;
    bool hasRange = false; // rangeMin, rangeMax and rangeValue are meaningful
    float rangeMin = 0, rangeMax = 0, rangeValue = 0;
    Text description;      // filled by Widget::accessInfo only
    bool hasPopup = false; // the item opens a submenu
    bool expanded = false; // that submenu is open
    std::vector<AccessAction> actions;
};

// A text that reads as a number: an optional sign, a digit, then digits, points and commas only.
bool isNumeric(const Text& text);

} // namespace kel
