/*
 * Decides whether animations should be reduced, in two separate ways. kel::surface::Motion
 * combines a process-wide preference with an environment variable that is read once and cached,
 * and derives animation durations and stepped values from the result. kel::anim keeps one lazily
 * created SystemQuestion whose worker thread runs a command once and records whether its first
 * output line was "false". Callers take the mutex only briefly and read whatever has settled. When
 * KEL_REDUCE_MOTION is set, motionReduced and askSystem never start the command.
 */
#include "draw/Motion.h"

#include "base/ChildProcess.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace kel::surface {

namespace {
Motion::Preference gPreference = Motion::System;
int gSystemCache = -1; // -1 not yet read, else 0 or 1
} // namespace

void Motion::setPreference(Preference preference) {
    gPreference = preference;
}

Motion::Preference Motion::preference() {
    return gPreference;
}

// Only the first character counts, so "yes" means reduced but "true" does not; the answer is
// cached for the rest of the process.
bool Motion::systemWantsReducedMotion() {
    if (gSystemCache >= 0)
        return gSystemCache == 1;
    const char* v = std::getenv("KEL_REDUCE_MOTION");
    gSystemCache = (v && (v[0] == '1' || v[0] == 'y' || v[0] == 'Y')) ? 1 : 0;
    return gSystemCache == 1;
}

bool Motion::reduced() {
    if (gPreference == Reduced)
        return true;
    // Full means motion is never reduced, whatever the environment says.
    if (gPreference != System)
        return false;
    return systemWantsReducedMotion();
}

float Motion::duration(float seconds) {
    return reduced() ? 0.0f : seconds;
}

// Each call moves by the fraction elapsed/duration, capped at target. For example, from 0 toward 1
// with elapsed 0.25 and duration 0.5 gives 0.5. A zero or negative duration, or elapsed reaching
// duration, returns target at once.
float Motion::approach(float current, float target, float elapsed, float duration) {
    if (reduced() || duration <= 0 || elapsed >= duration)
        return target;
    const float step = elapsed / duration;
    if (current < target)
        return std::min(current + step, target);
    return std::max(current - step, target);
}

} // namespace kel::surface

namespace kel::anim {

namespace {

// The command's own limit is one second; this bounds a command that ignores it, or a replaced one.
constexpr int kAnswerLimitMs = 1200;

std::vector<std::string> defaultCommand() {
    return {"/usr/bin/timeout", "1", "/usr/bin/gsettings", "get", "org.gnome.desktop.interface",
            "enable-animations"};
}

// The one system question of the process, answered on its own thread.
struct SystemQuestion {
    std::mutex mutex;
    std::condition_variable settledSignal;
    std::vector<std::string> command = defaultCommand();
    bool started = false;
    bool settled = false;
    bool reduced = false;
    std::atomic<bool> stopping{false};
    std::thread worker;

    // stopping is set before the join, so the worker can see it through the flag handed to
    // child::firstLine.
    ~SystemQuestion() {
        stopping = true;
        if (worker.joinable())
            worker.join();
    }

    // Called with the mutex held.
    void start() {
        // started is set before the thread exists, so only one attempt is ever made, even when
        // creating the thread fails.
        if (started)
            return;
        started = true;
        try {
            worker = std::thread([this] {
                const bool answer = child::firstLine(command, kAnswerLimitMs, &stopping) == "false";
                // The command runs outside the mutex and the lock is taken only to publish, so
                // readers never wait on the command.
                std::lock_guard<std::mutex> lock(mutex);
                reduced = answer;
                settled = true;
                settledSignal.notify_all();
            });
        } catch (...) {
            settled = true; // no thread, no answer: full motion
        }
    }
};

SystemQuestion& question() {
    static SystemQuestion q;
    return q;
}

// KEL_REDUCE_MOTION, read once: set and not empty decides on its own.
const std::optional<bool>& environmentAnswer() {
    // Only a leading '1' means reduced; any other non-empty value, such as "y", means full motion,
    // unlike systemWantsReducedMotion.
    static const std::optional<bool> answer = []() -> std::optional<bool> {
        const char* v = std::getenv("KEL_REDUCE_MOTION");
        if (!v || !*v)
            return std::nullopt;
        return v[0] == '1';
    }();
    return answer;
}

} // namespace

bool motionReduced() noexcept {
    if (const std::optional<bool>& env = environmentAnswer())
        return *env;
    SystemQuestion& q = question();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.start();
    // Reports full motion until the worker has settled.
    return q.settled && q.reduced;
}

void askSystem() noexcept {
    if (environmentAnswer())
        return;
    SystemQuestion& q = question();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.start();
}

namespace detail {

bool setSystemCommand(std::vector<std::string> argv) {
    SystemQuestion& q = question();
    std::lock_guard<std::mutex> lock(q.mutex);
    // Once motionReduced, askSystem or waitForSystemAnswer has started the question, the command
    // is fixed.
    if (q.started)
        return false;
    q.command = std::move(argv);
    return true;
}

// Unlike motionReduced, this does not consult KEL_REDUCE_MOTION, so it starts the command even
// when the variable is set; the wait predicate absorbs spurious wakeups.
bool waitForSystemAnswer() {
    SystemQuestion& q = question();
    std::unique_lock<std::mutex> lock(q.mutex);
    q.start();
    q.settledSignal.wait(lock, [&] { return q.settled; });
    return q.reduced;
}

} // namespace detail

} // namespace kel::anim
