#pragma once
// Saving the two report files side by side. Both are written as hidden temporaries in the target folder,
// every write and each close is checked, and only then are they renamed into place (.json first, then .txt),
// so a failure before the renames leaves earlier files as they were. Main thread.

#include <string>

namespace kelspende::ui {

// folder + "/" + fileBase; no separator is added when the folder is empty or already ends in one.
std::string reportBase(const std::string& folder, const std::string& fileBase);

// Writes base + ".json" and base + ".txt"; true when both are in place. Creates no folder. On failure no
// temporary is left behind.
bool saveReportFiles(const std::string& base, const std::string& json, const std::string& text);

} // namespace kelspende::ui
