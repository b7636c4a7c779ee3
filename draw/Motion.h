#pragma once
// Reduced motion: the toolkit's own policy (kel::surface::Motion, which a program can override) and the
// system's preference (kel::anim::motionReduced). Both are read on the painting thread; neither ever blocks
// it.

#include <string>
#include <vector>

namespace kel::surface {

struct Motion {
    enum Preference : int { System = 0, Reduced = 1, Full = 2 };

    static void setPreference(Preference preference);
    static Preference preference();
    // KEL_REDUCE_MOTION ("1", "y" or "Y" first), read once; the operating system is not asked.
    static bool systemWantsReducedMotion();
    static bool reduced();
    // How long an animation of `seconds` runs: 0 when motion is reduced.
    static float duration(float seconds);
    // Moves `current` toward `target` at one unit per `duration` seconds, never past it; jumps when reduced.
    static float approach(float current, float target, float elapsed, float duration);
};

} // namespace kel::surface

namespace kel::anim {

// Whether motion should be reduced: KEL_REDUCE_MOTION ("1" first) when set and not empty, else the system's
// preference. Never blocks: the first call starts the system question in the background and reports full
// motion until the answer is in, at most about a second later; no answer means full motion for good.
bool motionReduced() noexcept;

// Starts the system question now (once per process), so the answer is in before the first frame.
void askSystem() noexcept;

namespace detail {
// Replaces the system question's command (an absolute program path and its arguments; its first output line
// "false" means reduced). Only before the question has started; false afterwards.
bool setSystemCommand(std::vector<std::string> argv);
// Blocks until the system question has been answered or given up (starting it if need be); its answer.
bool waitForSystemAnswer();
} // namespace detail

} // namespace kel::anim
