// Keys by USB HID usage: virtual key codes and US layout characters.
//   [x] the whole main block, navigation block, keypad, F1 to F20, modifiers
//   [ ] media and language keys (they have no virtual code and type nothing)

#include "platform/host/KeyTable.h"

#include <array>
#include <cstddef>

namespace host {
namespace {

constexpr size_t kUsages = 232; // up to right GUI (231)

constexpr std::array<uint16_t, kUsages> kVirtual = [] {
    std::array<uint16_t, kUsages> t{};
    t.fill(kNoVirtualKey);
    // Letters a to z in usage order.
    constexpr uint16_t letters[26] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                      45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
    for (size_t i = 0; i < 26; ++i)
        t[4 + i] = letters[i];
    // Digits 1 to 9, then 0.
    constexpr uint16_t digits[10] = {18, 19, 20, 21, 23, 22, 26, 28, 25, 29};
    for (size_t i = 0; i < 10; ++i)
        t[30 + i] = digits[i];
    t[40] = 36; // Return
    t[41] = 53; // Escape
    t[42] = 51; // Backspace (Delete)
    t[43] = 48; // Tab
    t[44] = 49; // Space
    t[45] = 27; // -
    t[46] = 24; // =
    t[47] = 33; // [
    t[48] = 30; // ]
    t[49] = 42; // backslash
    t[50] = 42; // the ISO hash key sits where the backslash is
    t[51] = 41; // ;
    t[52] = 39; // '
    t[53] = 50; // `
    t[54] = 43; // ,
    t[55] = 47; // .
    t[56] = 44; // /
    t[57] = 57; // Caps Lock
    constexpr uint16_t functionKeys[12] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
    for (size_t i = 0; i < 12; ++i)
        t[58 + i] = functionKeys[i];
    t[73] = 114; // Insert sits where Help is
    t[74] = 115; // Home
    t[75] = 116; // Page Up
    t[76] = 117; // forward Delete
    t[77] = 119; // End
    t[78] = 121; // Page Down
    t[79] = 124; // Right
    t[80] = 123; // Left
    t[81] = 125; // Down
    t[82] = 126; // Up
    t[83] = 71;  // Num Lock sits where keypad Clear is
    t[84] = 75;  // keypad /
    t[85] = 67;  // keypad *
    t[86] = 78;  // keypad -
    t[87] = 69;  // keypad +
    t[88] = 76;  // keypad Enter
    constexpr uint16_t keypadDigits[9] = {83, 84, 85, 86, 87, 88, 89, 91, 92};
    for (size_t i = 0; i < 9; ++i)
        t[89 + i] = keypadDigits[i];
    t[98] = 82;  // keypad 0
    t[99] = 65;  // keypad decimal point
    t[100] = 10; // the ISO key beside left Shift
    t[103] = 81; // keypad =
    constexpr uint16_t highFunctionKeys[8] = {105, 107, 113, 106, 64, 79, 80, 90}; // F13 to F20
    for (size_t i = 0; i < 8; ++i)
        t[104 + i] = highFunctionKeys[i];
    t[224] = 59; // left Control
    t[225] = 56; // left Shift
    t[226] = 58; // left Alt as Option
    t[227] = 55; // left Super as Command
    t[228] = 62; // right Control
    t[229] = 60; // right Shift
    t[230] = 61; // right Alt as Option
    t[231] = 54; // right Super as Command
    return t;
}();

} // namespace

uint16_t virtualKeyOfUsage(uint32_t usage) {
    return usage < kUsages ? kVirtual[usage] : kNoVirtualKey;
}

char usLayoutCharacter(uint32_t usage) {
    if (usage >= 4 && usage <= 29)
        return char('a' + (usage - 4));
    if (usage >= 30 && usage <= 38)
        return char('1' + (usage - 30));
    static constexpr struct {
        uint32_t usage;
        char c;
    } kPunctuation[] = {{39, '0'},  {44, ' '}, {45, '-'},  {46, '='}, {47, '['}, {48, ']'}, {49, '\\'},
                        {50, '\\'}, {51, ';'}, {52, '\''}, {53, '`'}, {54, ','}, {55, '.'}, {56, '/'}};
    for (const auto& p : kPunctuation)
        if (p.usage == usage)
            return p.c;
    return 0;
}

bool isModifierUsage(uint32_t usage) {
    return usage == 57 || (usage >= 224 && usage <= 231);
}

} // namespace host
