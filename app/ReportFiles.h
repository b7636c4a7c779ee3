#pragma once
// Saving the two report files side by side, and choosing their name so that a save never replaces another
// device's report. Both files are staged as hidden temporaries first; only when both are written and both
// targets may be replaced are they renamed into place (.json first, then .txt), and only then are their
// folders synced, so a folder that cannot be synced never leaves a new .json beside an old .txt. Main thread.

#include <optional>
#include <string>

namespace kelspende::ui {

// The most numbered names tried after the plain one ("-2" to "-999").
inline constexpr int kLastReportNumber = 999;

// folder + "/" + fileBase; no separator is added when the folder is empty or already ends in one.
std::string reportBase(const std::string& folder, const std::string& fileBase);

// The raw JSON text of the report's top-level "device" value, quotes included; no value when the text has
// none.
std::optional<std::string> reportDevice(const std::string& json);

// Writes base + ".json" and base + ".txt", replacing what is there; true when both are in place, even when
// their folder cannot be synced after that. Creates no folder. Fails before replacing anything when either
// target is a folder or another kind of non-file. Links to files stay links.
bool saveReportFiles(const std::string& base, const std::string& json, const std::string& text);

// What became of a save under one name.
enum class Saving { Saved, NameTaken, Failed };

// Writes base + ".json" and base + ".txt" at names that were free, replacing nothing: NameTaken when a file
// is at either name, also one that appeared after the name was chosen. A .json already put in place then goes
// again while it is still the one put there, so that no half pair stays.
Saving saveNewReportFiles(const std::string& base, const std::string& json, const std::string& text);

// Saves `json` and `text` in folder under fileBase while that name is free or holds this device's report,
// else under the first of fileBase + "-2", "-3", ... that is; the file base name used (without folder). A
// name is free when neither its .json nor its .txt exists, and is put in place without replacing anything;
// it holds this device's report when its .json has the same "device" value as `json`, and is replaced. No
// value when the save failed or every number is taken.
std::optional<std::string> saveReport(const std::string& folder, const std::string& fileBase,
                                      const std::string& json, const std::string& text);

} // namespace kelspende::ui
