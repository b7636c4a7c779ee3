/*
 * Parses the command line into ProgramOptions and picks the window scale; a value that cannot be
 * used becomes 0, which later code reads as not given or no limit.
 */
#include "app/ProgramOptions.h"

#include "draw/Zoom.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kelspende::ui {

float scaleValue(const char* text) {
    if (!text)
        return 0;
    // Trailing text is ignored, so "2x" gives 2, while "abc" parses to 0, which falls below
    // kMinScale and is rejected.
    const double v = std::strtod(text, nullptr);
    if (!std::isfinite(v) || v < kMinScale || v > kMaxScale)
        return 0;
    return static_cast<float>(v);
}

std::int64_t runMsValue(const char* text) {
    if (!text)
        return 0;
    errno = 0;
    const long long v = std::strtoll(text, nullptr, 10);
    // An out-of-range count sets ERANGE; "0" and "-5" give 0 as well.
    if (errno == ERANGE || v <= 0)
        return 0;
    return v;
}

float chooseScale(float requested, const char* gdkScale) {
    if (requested > 0)
        return requested;
    if (gdkScale) {
        // A desktop asking for more than the window can draw gets the most it can.
        const double v = std::min(std::strtod(gdkScale, nullptr), double(kMaxScale));
        // "12" is capped to 8; a value below 1, or text that is no number (which parses to 0),
        // falls through to 1.
        if (v >= 1)
            return kel::zoom::roundToQuarter(static_cast<float>(v));
    }
    return 1.0f;
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An option given as the last argument gets the empty string.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (std::strcmp(arg, "--scale") == 0) {
            parsed.options.scale = scaleValue(value);
        } else if (std::strcmp(arg, "--run-ms") == 0) {
            parsed.options.runMs = runMsValue(value);
        } else if (std::strcmp(arg, "--device") == 0) {
            parsed.options.device = value;
        } else {
            // Parsing stops at the first unknown argument, and ok stays false.
            parsed.unknownArgument = arg;
            return parsed;
        }
        // The value is always consumed, so in "--device --scale" the text "--scale" becomes the
        // device name.
        ++i;
    }
    parsed.ok = true;
    return parsed;
}

} // namespace kelspende::ui
