#pragma once
// The program's command line: "--scale", "--run-ms" and "--device", each followed by its value as the next
// argument (an option that is the last argument gets ""); a repeated option overrides the earlier one.

#include <cstdint>
#include <string>

namespace kelspende::ui {

struct ProgramOptions {
    float scale = 0;        // 0: not given
    std::int64_t runMs = 0; // 0: no limit
    std::string device;     // "": choose nothing
};

struct ParsedOptions {
    bool ok = false;
    ProgramOptions options;
    std::string unknownArgument; // when not ok
};

ParsedOptions parseOptions(int argc, const char* const* argv);

// A requested scale: finite and within kMinScale..kMaxScale, else 0 (not given).
float scaleValue(const char* text);
// Milliseconds as a decimal count; anything that is not a positive number that fits gives 0 (no limit).
std::int64_t runMsValue(const char* text);

// The window's scale: a requested one when given (greater than 0); else GDK_SCALE when it is a number of at
// least 1, rounded to a quarter and at most kMaxScale; else 1.
float chooseScale(float requested, const char* gdkScale);

inline constexpr float kMinScale = 0.5f;
inline constexpr float kMaxScale = 8.0f;

} // namespace kelspende::ui
