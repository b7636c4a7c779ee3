#pragma once
// kel::zoom: the user's interface scale, one of five fixed levels in percent or "auto" (0), which follows the
// main screen. Loaded once per process from KEL_ZOOM or the "zoom" entry of the shared settings file, and
// written back to that file when the user changes it. Main thread only; listeners run inside the change.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kel::zoom {

// 100, 125, 150, 175, 200.
const std::vector<int>& levels();
// The current setting in percent, 0 for "auto".
int setting();
// Snaps and stores the level; with persist, writes the "zoom" entry (not while KEL_ZOOM is set). Listeners
// run when the setting changed.
void setSetting(int level, bool persist);
// One level up (direction > 0) or down (< 0), persisted; returns the setting afterwards. A step from "auto"
// that would move the factor against its direction stays on "auto" and writes nothing.
int step(int direction, float automaticFactor);
void reset();
// The factor to draw with: the level / 100, or the automatic factor in "auto".
float resolve(float automaticFactor);
// Nearest quarter, at least 1 (also for a value that is not a number).
float roundToQuarter(float x);
// The main screen's backing scale, clamped to 1..3.
float detectAutoFactor();
int addListener(std::function<void()> listener);
void removeListener(int id);
// The settings folder joined with "plugins.settings"; empty when there is no settings folder, and then the
// setting is neither read from nor written to any file.
std::string settingsFilePath();

namespace detail {

// The largest settings file read or rewritten; a larger one is left alone.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// Nearest level (the smaller one at equal distance); 0 for anything not positive.
int snapToLevel(int percent);
// Leading white space, an optional sign and decimal digits, as atoi reads them, saturated at the int range
// instead of overflowing; no digits give 0.
int parseInt(const std::string& text);
// A KEL_ZOOM value: "auto" gives 0, anything else its snapped number.
int settingFromEnvironment(const std::string& value);
// The setting that a settings file's raw text holds: the value of the first name="zoom" entry.
int settingFromText(const std::string& text);
// The text with the zoom entry set to `setting`: the entry itself replaced in place, else a new line before
// "</PROPERTIES>", else a new file for an empty text, else the line appended at the end.
std::string withZoomEntry(const std::string& text, int setting);
// The entry line "  <VALUE name="zoom" val="…"/>" with CR LF.
std::string entryLine(int setting);

struct FileText {
    bool exists = false;             // false: the file is missing, which reads as empty
    std::optional<std::string> text; // absent when the file exists but cannot be read whole
};
FileText readFile(const std::string& path);
// Creates each missing folder of the path's folder with mode 0755; failures are ignored.
void makeFolders(const std::string& path);
// Clamps a backing scale into 1..3 (1 for a value that is not a number).
float clampAutoFactor(float backingScale);

} // namespace detail
} // namespace kel::zoom
