#pragma once
// The specimen's brand and palette sheet: the logo and word mark at several sizes, every state mark, and the
// six palettes with their derived inks.

#include <string>

namespace specimen {

// Renders the sheet at `scale` device pixels per unit and writes it to `path`; false when it cannot.
bool renderBrandSheet(float scale, const std::string& path);

} // namespace specimen
