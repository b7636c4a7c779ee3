#pragma once
// The specimen's type sheets: one house font at every pixel size from 10 to 24, each size with a line of
// every script the interface uses (Latin with its accents, Greek, Cyrillic).

#include <string>

namespace kel {
class Font;
}

namespace specimen {

// Renders the sheet for `font` at `scale` device pixels per unit and writes it to `path`; false when it
// cannot.
bool renderTypeSheet(kel::Font& font, const char* name, float scale, const std::string& path);

} // namespace specimen
