// The readable report and the JSON report of a session, and the text helpers both use.

#include "session/Session.h"

#include "base/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace kelspende {

namespace {

constexpr const char* kProgramVersion = KEL_PROGRAM_VERSION;
constexpr const char* kPrivacyTextVersion = "1";
// The report names the system it was made on.
#if defined(__APPLE__)
constexpr const char* kSystem = "macOS";
#else
constexpr const char* kSystem = "Linux";
#endif

constexpr size_t kDeviceLimit = 80;
constexpr size_t kFirmwareLimit = 40;
constexpr size_t kModeLimit = 40;

// Characters that are invisible yet turn text around or break its line, so that a report line could read
// as something other than what it holds.
bool isInvisibleLayoutControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
}

// Copy keeps the character's bytes, Blank turns it into at most one space, and Drop removes it
// entirely.
enum class Treat { Copy, Blank, Drop };

// How clean treats one character: the C0 controls, space, DEL and the C1 controls are blanks.
Treat treatment(char32_t cp) {
    // The ordinary space is a blank too, so runs of spaces collapse exactly like runs of control
    // characters.
    if (cp <= 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return Treat::Blank;
    return isInvisibleLayoutControl(cp) ? Treat::Drop : Treat::Copy;
}

const char* yesNo(bool b) {
    return b ? "yes" : "no";
}
const char* trueFalse(bool b) {
    return b ? "true" : "false";
}

template <typename Fn> void forEachControl(const Session& session, Fn&& fn) {
    for (const Step& step : session.steps)
        for (const Control& c : step.controls)
            fn(c);
}

// One line per distinct (channel, kind) of a step, in the order each pair was first captured.
void appendControlLines(std::string& out, const Step& step) {
    std::vector<std::pair<int32_t, Kind>> pairs;
    for (const Control& c : step.controls) {
        const std::pair<int32_t, Kind> pair{c.channel, c.kind};
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
            pairs.push_back(pair);
    }
    for (const auto& [channel, kind] : pairs) {
        out += reportName(step.family);
        out += " ch" + std::to_string(channel) + " " + reportName(kind) + ":";
        // Only these kinds list numbers; bend and pressure lines end at the colon, since their
        // number is always 0.
        if (kind == Kind::ControlChange || kind == Kind::Note || kind == Kind::Program) {
            // For example, a Buttons step that captured cc 20, note 36 and cc 21 on channel 1
            // gives "Buttons ch1 cc: 20 21" and "Buttons ch1 note: 36".
            for (const Control& c : step.controls)
                if (c.channel == channel && c.kind == kind)
                    out += " " + std::to_string(c.number);
        }
        out += "\n";
    }
}

std::string controlObject(const Control& c) {
    // The group and kind strings come from reportName's fixed words, so they need no JSON
    // escaping.
    return std::string("{\"group\": \"") + reportName(c.family) + "\", \"kind\": \"" + reportName(c.kind) +
           "\", \"channel\": " + std::to_string(c.channel) + ", \"number\": " + std::to_string(c.number) +
           ", \"min\": " + std::to_string(c.min) + ", \"max\": " + std::to_string(c.max) +
           ", \"count\": " + std::to_string(c.count) + ", \"relative\": " + trueFalse(c.possiblyRelative()) +
           "}";
}

} // namespace

std::string clean(std::string s, size_t maxBytes) {
    // Bytes that belong to no character go first, so that every text built from the result is UTF-8.
    s = kel::detail::repairUtf8(s, kel::detail::IllFormed::Skip);
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const kel::detail::Decoded d = kel::detail::decode(s, pos, kel::detail::Reading::WellFormed);
        const Treat treat = treatment(d.cp);
        // A copied character keeps all of its bytes, so the output stays well-formed.
        if (treat == Treat::Copy)
            out.append(s, pos, d.length);
        else if (treat == Treat::Blank && !out.empty() && out.back() != ' ')
            out += ' ';
        pos += d.length;
    }
    // A trailing space can only remain when a blank came last; this removes it before the length
    // cut.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    // The cut comes after the trim, so a cut right behind a space keeps it.
    out.resize(kel::detail::cutAtCharacter(out, maxBytes));
    return out;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        // Only backslash, quote and bytes below 0x20 are escaped; UTF-8 bytes pass through as they
        // are.
        if (ch == '\\' || ch == '"') {
            out += '\\';
            out += ch;
        } else if (b < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            out += escape;
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

std::string Session::date() const {
    // A set date hook overrides the clock, so reports built with it repeat the same date.
    if (dateProvider)
        return dateProvider();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Sixteen bytes hold "YYYY-MM-DD" and its terminator; if gmtime_r fails the buffer stays empty
    // and the date is "".
    char buffer[16] = "";
    if (gmtime_r(&now, &utc))
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &utc);
    return buffer;
}

std::string Session::text() const {
    std::string out = "Kelvara Controller Donation (format 1)\n";
    out += "Device: " + clean(device, kDeviceLimit) + "\n";
    out +=
        "Firmware: " + (firmware.empty() ? std::string("unknown") : clean(firmware, kFirmwareLimit)) + "\n";
    out += std::string("Factory state: ") + yesNo(factoryState) + "\n";
    out += "Mode: " + (mode.empty() ? std::string("-") : clean(mode, kModeLimit)) + "\n";
    out += std::string("System: ") + kSystem + "\n";
    out += std::string("Program: ") + kProgramVersion + "\n";
    out += "Date: " + date() + "\n";
    out += std::string("Consent: ") + yesNo(consent) + " (privacy text " + kPrivacyTextVersion + ")\n";
    for (const Step& step : steps)
        appendControlLines(out, step);
    // Possibly relative controls are gathered across all steps, in step order and then capture
    // order, as number@channel; the line is left out when there are none.
    std::string relative;
    forEachControl(*this, [&](const Control& c) {
        if (c.possiblyRelative())
            relative += " " + std::to_string(c.number) + "@ch" + std::to_string(c.channel);
    });
    if (!relative.empty())
        out += "Possibly relative:" + relative + "\n";
    return out;
}

std::string Session::json() const {
    std::string out = "{\n";
    // Every member ends with a comma, which is valid because the controls array always follows as
    // the last member.
    const auto member = [&out](const char* key, const std::string& value) {
        out += std::string("  \"") + key + "\": " + value + ",\n";
    };
    member("format", "1");
    member("app", jsonString("kel-controller-spende"));
    member("version", jsonString(kProgramVersion));
    member("date", jsonString(date()));
    member("system", jsonString(kSystem));
    member("device", jsonString(clean(device, kDeviceLimit)));
    member("firmware", jsonString(clean(firmware, kFirmwareLimit)));
    member("mode", jsonString(clean(mode, kModeLimit)));
    member("factoryState", trueFalse(factoryState));
    member("consent", trueFalse(consent));
    // The privacy text version is written unquoted, so it appears as a JSON number.
    member("privacyTextVersion", kPrivacyTextVersion);
    out += "  \"controls\": [";
    bool first = true;
    forEachControl(*this, [&](const Control& c) {
        out += first ? "\n" : ",\n";
        out += "    " + controlObject(c);
        first = false;
    });
    // With no controls the array closes at once as "[]".
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace kelspende
