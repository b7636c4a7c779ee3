#pragma once
// The specimen's application icons: the icon pixels at 16, 32, 128 and 512, and the built-in 16 and 22 pixel
// arrays enlarged eight times so single pixels can be judged.

#include <string>
#include <vector>

namespace specimen {

// Writes each picture into `dir` and returns the paths written; a path that could not be written is left out.
std::vector<std::string> renderIcons(const std::string& dir, std::vector<std::string>& failed);

} // namespace specimen
