#pragma once
// Saving the two report files side by side. Both are staged as hidden temporaries first; only when both are
// written and both targets may be replaced are they renamed into place (.json first, then .txt). Main thread.

#include <string>

namespace kelspende::ui {

// folder + "/" + fileBase; no separator is added when the folder is empty or already ends in one.
std::string reportBase(const std::string& folder, const std::string& fileBase);

// Writes base + ".json" and base + ".txt"; true when both are in place. Creates no folder. Fails before
// replacing anything when either target is a folder or another kind of non-file. Links to files stay links.
bool saveReportFiles(const std::string& base, const std::string& json, const std::string& text);

} // namespace kelspende::ui
