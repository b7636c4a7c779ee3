#pragma once
// The capture session: decoded MIDI messages sorted into the five capture steps, and the reports built from
// them. Plain value data, used on the main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelspende {

enum class Kind : int32_t { ControlChange = 0, Note = 1, PitchBend = 2, Pressure = 3, Program = 4 };

// Step i always collects family i.
enum class Family : int32_t { Knobs = 0, Faders = 1, Pads = 2, Buttons = 3, Wheels = 4 };

// The names the reports use; never translated.
const char* reportName(Kind kind);
const char* reportName(Family family);

struct Message {
    Kind kind = Kind::ControlChange;
    int32_t channel = 1; // 1..16
    int32_t number = 0;  // controller, note or program number; 0 for pitch bend and pressure
    int32_t value = 0;   // 0..127; pitch bend 0..16383
};

// One physical control; its identity is (kind, channel, number).
struct Control {
    Family family = Family::Knobs;
    Kind kind = Kind::ControlChange;
    int32_t channel = 1;
    int32_t number = 0;
    int32_t min = 1048576;
    int32_t max = -1;
    int32_t count = 0;
    std::array<uint64_t, 2> seen{}; // bit v for every recorded value v

    // True when the values look like those of an endless encoder sending small steps.
    bool possiblyRelative() const;
};

struct Step {
    static constexpr int32_t kMaxControls = 64;

    Family family = Family::Knobs;
    int32_t expected = 8;
    bool skipped = false;
    std::vector<Control> controls;
};

struct Session {
    static constexpr int32_t kStepCount = 5;

    enum FeedResult : int32_t { Ignored = 0, NewControl = 1, KnownControl = 2 };

    std::string device;
    std::string firmware;
    std::string mode;
    bool factoryState = true;
    bool consent = false;
    std::function<std::string()> dateProvider;
    std::array<Step, kStepCount> steps = initialSteps();
    int32_t current = 0; // kStepCount means the capture is finished

    // Sorts one message into the current step; returns a FeedResult.
    int32_t feed(const Message& m);
    // Empties every step and goes back to the first; the typed fields, both flags and the date hook stay.
    void restart();

    std::string text() const;
    std::string json() const;
    // The date the reports carry: the date hook's text, or today's date in UTC as YYYY-MM-DD.
    std::string date() const;

    // The mailto: link to the maker's donation address with the readable report as its body; when that would
    // be longer than kMailLinkLimit (session/MailLink.h), a short body asking to attach savedName instead.
    // *fits (may be null) tells which one it is. Defined with the other mail pieces in session/MailLink.cpp.
    std::string mailtoUrl(bool* fits, const std::string& savedName) const;
    std::string mailSubject() const;

private:
    static std::array<Step, kStepCount> initialSteps();
};

// Drops every byte that is not part of well-formed UTF-8, collapses blanks and control characters (C0, DEL,
// C1) into single spaces, drops the invisible direction controls and line separators, trims, and cuts to
// maxBytes on a character boundary: the result is always well-formed UTF-8.
std::string clean(std::string s, size_t maxBytes);
// s as a quoted JSON string literal; bytes from 0x7F up are copied unchanged.
std::string jsonString(const std::string& s);

} // namespace kelspende
