/*
 * Sorts incoming messages into capture steps and derives facts per control. feed checks that a
 * step is current, filters the message's kind by that step's family, then searches every step for
 * a control with the same kind, channel and number. A match in another step is ignored, a match in
 * the current step is recorded, and otherwise a new control is appended up to kMaxControls. record
 * keeps min, max, count and a 128-bit value set that possiblyRelative reads to guess at an endless
 * encoder.
 */
#include "session/Session.h"

#include <algorithm>

namespace kelspende {

namespace {

bool accepts(Family family, Kind kind) {
    switch (family) {
    case Family::Knobs:
    case Family::Faders:
        return kind == Kind::ControlChange;
    case Family::Pads:
        return kind == Kind::ControlChange || kind == Kind::Note;
    case Family::Buttons:
        return kind == Kind::ControlChange || kind == Kind::Note || kind == Kind::Program;
    case Family::Wheels:
        return kind == Kind::ControlChange || kind == Kind::PitchBend || kind == Kind::Pressure;
    }
    // Reached only for a Family value outside its five enumerators.
    return false;
}

// A 14-bit bend is kept at 7-bit resolution so every control records values in 0..127.
int32_t recordedValue(const Message& m) {
    // Shifting by 7 keeps the top seven bits, for example 8192 gives 64 and 16383 gives 127.
    return m.kind == Kind::PitchBend ? m.value >> 7 : m.value;
}

void record(Control& c, int32_t v) {
    // The initial min of 1048576 and max of -1 mean the first recorded value sets both.
    c.min = std::min(c.min, v);
    c.max = std::max(c.max, v);
    c.count += 1;
    // Values map to bits 0..127: seen[0] holds 0..63 and seen[1] holds 64..127, so 70 sets bit 6
    // of seen[1].
    const int bit = v & 127;
    c.seen[bit / 64] |= uint64_t{1} << (bit % 64);
}

bool sameIdentity(const Control& c, const Message& m) {
    return c.kind == m.kind && c.channel == m.channel && c.number == m.number;
}

} // namespace

const char* reportName(Kind kind) {
    switch (kind) {
    case Kind::ControlChange:
        return "cc";
    case Kind::Note:
        return "note";
    case Kind::PitchBend:
        return "bend";
    case Kind::Pressure:
        return "pressure";
    default:
        return "program";
    }
}

const char* reportName(Family family) {
    switch (family) {
    case Family::Knobs:
        return "Knobs";
    case Family::Faders:
        return "Faders";
    case Family::Pads:
        return "Pads";
    case Family::Buttons:
        return "Buttons";
    default:
        return "Wheels";
    }
}

bool Control::possiblyRelative() const {
    // Fewer than three messages are never enough to call a control relative.
    if (kind != Kind::ControlChange || count < 3)
        return false;
    int members = 0;
    bool small = false, large = false, allTwosComplement = true, allAroundCentre = true;
    for (int v = 0; v < 128; ++v) {
        if (!(seen[v / 64] >> (v % 64) & 1))
            continue;
        ++members;
        // A two's-complement encoder never sends 0 (no movement): a button's {0, 127} is not one.
        small = small || (v >= 1 && v <= 3);
        large = large || v >= 125;
        allTwosComplement = allTwosComplement && ((v >= 1 && v <= 3) || v >= 125);
        allAroundCentre = allAroundCentre && v >= 58 && v <= 70;
    }
    if (members == 0)
        return false;
    // When every value lies in 1..3 or 125..127, a single value or both sides are needed. For
    // example {1, 127} and {2} count as relative, but {1, 2} does not.
    if (allTwosComplement)
        return members == 1 || (small && large);
    if (allAroundCentre)
        return max - min < 7;
    return false;
}

int32_t Session::feed(const Message& m) {
    if (current < 0 || current >= kStepCount)
        return Ignored;
    Step& step = steps[current];
    if (!accepts(step.family, m.kind))
        return Ignored;
    for (int32_t i = 0; i < kStepCount; ++i) {
        for (Control& c : steps[i].controls) {
            if (!sameIdentity(c, m))
                continue;
            // A control belongs to the step that saw it first.
            if (i != current)
                return Ignored;
            record(c, recordedValue(m));
            return KnownControl;
        }
    }
    // Once a step holds 64 controls, further new controls are ignored while known ones still
    // record.
    if (static_cast<int32_t>(step.controls.size()) >= Step::kMaxControls)
        return Ignored;
    Control c;
    c.family = step.family;
    c.kind = m.kind;
    c.channel = m.channel;
    c.number = m.number;
    record(c, recordedValue(m));
    step.controls.push_back(c);
    return NewControl;
}

void Session::restart() {
    // A default Session resets steps and current; only the fields moved over below survive.
    Session fresh;
    fresh.device = std::move(device);
    fresh.firmware = std::move(firmware);
    fresh.mode = std::move(mode);
    fresh.factoryState = factoryState;
    fresh.consent = consent;
    fresh.dateProvider = std::move(dateProvider);
    *this = std::move(fresh);
}

std::array<Step, Session::kStepCount> Session::initialSteps() {
    // The controls expected in each step, indexed by step, with two for the wheels step.
    static constexpr int32_t kExpected[kStepCount] = {8, 8, 8, 8, 2};
    std::array<Step, kStepCount> result;
    for (int32_t i = 0; i < kStepCount; ++i) {
        // This cast relies on Family's enumerators running 0..4 in step order.
        result[i].family = static_cast<Family>(i);
        result[i].expected = kExpected[i];
    }
    return result;
}

} // namespace kelspende
