/*
 * Keeps the interface zoom setting for the whole process in one State that is loaded lazily, on
 * the first read, from KEL_ZOOM or else from the zoom entry of the settings file. setSetting snaps
 * a level and stores it. When asked to persist, and only while KEL_ZOOM is unset, it rewrites the
 * file's entry through withZoomEntry and filereplace. It runs the listeners only when the stored
 * value actually changed. step moves through levels() starting from the current level, or from the
 * automatic factor snapped to a level when the setting is "auto". The detail helpers parse,
 * rewrite and read the file text without touching State.
 */
#include "draw/Zoom.h"

#include "base/AppPaths.h"
#include "base/FileReplace.h"
#include "platform/mac/Mac.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace kel::zoom {
namespace {

// setting 0 means "auto". loaded is set even when nothing was found, so a missing file is not read
// again on every call. nextId only grows, so an id is never handed out twice.
struct State {
    int setting = 0;
    bool loaded = false;
    int nextId = 1;
    std::map<int, std::function<void()>> listeners;
};

State& state() {
    // Allocated once and never destroyed, so the setting and the listeners stay usable from
    // destructors that run at exit.
    static State* const s = new State;
    return *s;
}

const char* const kEntryStart = "<VALUE name=\"zoom\"";
const char* const kClosingTag = "</PROPERTIES>";
const char* const kFileHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";

// KEL_ZOOM when set and not empty.
const char* environmentZoom() {
    const char* value = std::getenv("KEL_ZOOM");
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

void load(State& s) {
    s.loaded = true;
    // Reset to "auto" first, so every early return below leaves "auto".
    s.setting = 0;
    // The environment wins outright, and the file is not opened at all.
    if (const char* value = environmentZoom()) {
        s.setting = detail::settingFromEnvironment(value);
        return;
    }
    const std::string path = settingsFilePath();
    if (path.empty())
        return;
    // A missing file comes back as empty text, which yields 0. An unreadable or oversized file has
    // no text, and the setting stays "auto".
    const detail::FileText file = detail::readFile(path);
    if (file.text)
        s.setting = detail::settingFromText(*file.text);
}

State& loadedState() {
    State& s = state();
    if (!s.loaded)
        load(s);
    return s;
}

// A file that exists but cannot be read may hold other programs' entries: it is never replaced. Without a
// settings folder the level lives in memory only.
void writeSetting(int setting) {
    const std::string path = settingsFilePath();
    if (path.empty())
        return;
    const detail::FileText file = detail::readFile(path);
    if (file.exists && !file.text)
        return;
    detail::makeFolders(path);
    // A missing file is written from empty text, which withZoomEntry turns into a complete file
    // with its XML head and closing tag.
    filereplace::replace(path, detail::withZoomEntry(file.text.value_or(std::string()), setting),
                         filereplace::Links::Follow);
}

void notify(State& s) {
    // Iterates over a copy, so a listener that adds or removes listeners cannot invalidate the
    // loop. Listeners run in id order.
    const auto listeners = s.listeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener();
}

// The automatic factor in whole percent, kept inside a range lroundf can represent.
int percentOf(float factor) {
    if (!std::isfinite(factor))
        return 0;
    // The clamp keeps the product inside the range of long before rounding. A factor of 1.5 gives
    // 150; a negative factor gives -1, which snapToLevel turns into "auto".
    return int(std::lroundf(std::clamp(factor * 100.0f, -1.0f, 100000.0f)));
}

} // namespace

const std::vector<int>& levels() {
    static const std::vector<int> list{100, 125, 150, 175, 200};
    return list;
}

int setting() {
    return loadedState().setting;
}

void setSetting(int level, bool persist) {
    State& s = loadedState();
    const int old = s.setting;
    // For example, 130 snaps to 125 (5 away rather than 20). Zero or a negative level becomes
    // "auto". Persisting writes even when the value is unchanged, but listeners run only on a
    // change.
    s.setting = detail::snapToLevel(level);
    if (persist && environmentZoom() == nullptr)
        writeSetting(s.setting);
    if (s.setting != old)
        notify(s);
}

int step(int direction, float automaticFactor) {
    State& s = loadedState();
    const bool fromAuto = s.setting == 0;
    // An automatic factor of 1.3 gives 130, which snaps to 125. A factor at or below zero snaps to
    // 0, which is not in the list, so index stays at 0 (the 100 level).
    const int start = fromAuto ? detail::snapToLevel(percentOf(automaticFactor)) : s.setting;
    const std::vector<int>& list = levels();
    std::size_t index = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == start)
            index = i;
    if (direction > 0 && index + 1 < list.size())
        ++index;
    if (direction < 0 && index > 0)
        --index;
    const float factor = float(list[index]) / 100.0f;
    // For example, an automatic factor of 2.5 starts at 200. Stepping up stays at index 4, the
    // factor 2.0 is below 2.5, and so the setting stays "auto" and nothing is written.
    if (fromAuto &&
        ((direction > 0 && factor < automaticFactor) || (direction < 0 && factor > automaticFactor)))
        return s.setting;
    setSetting(list[index], true);
    return s.setting;
}

void reset() {
    setSetting(0, true);
}

float resolve(float automaticFactor) {
    const int s = loadedState().setting;
    return s != 0 ? float(s) / 100.0f : automaticFactor;
}

float roundToQuarter(float x) {
    // 1.3 becomes floor(5.7) × 0.25 = 1.25, and 0.6 becomes 0.5, which is raised to 1. NaN fails
    // the comparison and also gives 1.
    const float r = std::floor(x * 4.0f + 0.5f) * 0.25f;
    return r >= 1.0f ? r : 1.0f;
}

float detectAutoFactor() {
    return detail::clampAutoFactor(mac::mainScreenScale());
}

int addListener(std::function<void()> listener) {
    State& s = state();
    // Ids start at 1, so 0 is never returned.
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void removeListener(int id) {
    state().listeners.erase(id);
}

std::string settingsFilePath() {
    std::string folder = apppaths::utf8(apppaths::settingsFolder());
    if (folder.empty())
        return {};
    // A separator is added only when missing, so "/a" and "/a/" give the same path.
    if (folder.back() != '/')
        folder += '/';
    return folder + "plugins.settings";
}

namespace detail {

int snapToLevel(int percent) {
    if (percent <= 0)
        return 0;
    // The levels are 25 apart, so an integer is never equally far from two of them. Anything above
    // 200 snaps to 200.
    int best = levels().front();
    for (int level : levels())
        if (std::abs(level - percent) < std::abs(best - percent))
            best = level;
    return best;
}

int parseInt(const std::string& text) {
    std::size_t i = 0;
    // Skips a space and tab through carriage return, the same white space that isspace accepts in
    // the C locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int settingFromEnvironment(const std::string& value) {
    return value == "auto" ? 0 : snapToLevel(parseInt(value));
}

int settingFromText(const std::string& text) {
    // Takes the first val=" found after the first name="zoom", wherever in the text it lies.
    const std::size_t name = text.find("name=\"zoom\"");
    if (name == std::string::npos)
        return 0;
    const std::size_t val = text.find("val=\"", name);
    if (val == std::string::npos)
        return 0;
    // 5 is the length of val=".
    const std::size_t begin = val + 5;
    const std::size_t end = text.find('"', begin);
    if (end == std::string::npos)
        return 0;
    const std::string value = text.substr(begin, end - begin);
    // A value without digits, such as "abc", parses to 0 and means "auto".
    return value.empty() || value == "auto" ? 0 : snapToLevel(parseInt(value));
}

std::string entryLine(int setting) {
    const std::string value = setting == 0 ? "auto" : std::to_string(setting);
    return "  <VALUE name=\"zoom\" val=\"" + value + "\"/>\r\n";
}

std::string withZoomEntry(const std::string& text, int setting) {
    const std::string line = entryLine(setting);
    const std::size_t entry = text.find(kEntryStart);
    if (entry != std::string::npos) {
        // The entry ends with its tag's '>'; a tag cut short ends before the next line or tag.
        std::size_t end = std::min(text.find_first_of("<>\r\n", entry + 1), text.size());
        if (end < text.size() && text[end] == '>')
            ++end;
        // The line without its two-space indent and its CR LF, so the file's existing indentation
        // and line ending around the entry are kept.
        const std::string tag = line.substr(2, line.size() - 4);
        return text.substr(0, entry) + tag + text.substr(end);
    }
    const std::size_t closing = text.find(kClosingTag);
    if (closing != std::string::npos)
        return text.substr(0, closing) + line + text.substr(closing);
    if (text.empty())
        return std::string(kFileHead) + line + kClosingTag + "\r\n";
    const bool endsLine = text.back() == '\n';
    return text + (endsLine ? "" : "\r\n") + line;
}

FileText readFile(const std::string& path) {
    FileText result;
    // Non-blocking, so that a pipe in the file's place cannot stall the program; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOENT and ENOTDIR mean the file is missing, and it then reads as empty text. Any other
        // error, such as EACCES, marks the file as existing but with no text.
        result.exists = errno != ENOENT && errno != ENOTDIR;
        if (!result.exists)
            result.text = std::string();
        return result;
    }
    result.exists = true;
    struct stat info {};
    // Anything that is not a regular file counts as existing but unreadable, so writeSetting
    // leaves it alone.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return result;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Going past kMaxSettingsBytes abandons the read with no text, so a file that is too large
        // is never rewritten.
        if (n < 0 || text.size() + std::size_t(n) > kMaxSettingsBytes) {
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    result.text = std::move(text);
    return result;
}

void makeFolders(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    if (last == std::string::npos)
        return;
    const std::string folder = path.substr(0, last);
    // Starting at 1 skips the leading '/' of an absolute path. Each prefix is passed to mkdir, and
    // EEXIST and other errors are ignored.
    for (std::size_t i = 1; i < folder.size(); ++i)
        if (folder[i] == '/')
            ::mkdir(folder.substr(0, i).c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);
}

float clampAutoFactor(float backingScale) {
    // The negated comparison also sends NaN to 1.
    if (!(backingScale >= 1.0f))
        return 1.0f;
    return std::min(backingScale, 3.0f);
}

} // namespace detail
} // namespace kel::zoom
