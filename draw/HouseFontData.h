#pragma once
// The two house fonts (TrueType files from data/fonts/), embedded into the program at build time.

#include <cstddef>

extern "C" {
extern const unsigned char kvGuiHouseFontRegularData[];
extern const std::size_t kvGuiHouseFontRegularData_length;
extern const unsigned char kvGuiHouseFontBoldData[];
extern const std::size_t kvGuiHouseFontBoldData_length;
}
