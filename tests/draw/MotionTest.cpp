/*
 * Checks the animation helpers: surface::Motion's preference and step toward a target, and how the
 * anim functions decide reduced motion from KEL_REDUCE_MOTION or from the answer of a system
 * command. Values that are read once per process are tested inside EXPECT_EXIT children, and each
 * child reports one bool as its exit code through exitWith. setSystemCommand chooses the command
 * that is run to ask the system, askSystem starts it, and waitForSystemAnswer waits for its
 * answer, so each case picks the answer or the hang it needs. The tests outside a child leave the
 * preference at System, so no test depends on the order tests run in.
 */
#include "draw/Motion.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace kel;
using surface::Motion;

namespace {

// The environment and the system answer are read once per process, so each case runs in a child process of
// its own. The test process itself never reads them and starts no thread, so a plain fork is a fresh start.
class MotionProcess : public ::testing::Test {
protected:
    // The "fast" style forks the child straight from the current process without starting it
    // again, so the child inherits whatever the parent has already read; that is why the parent
    // must never touch those values.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

// Exits with 1 for true and 0 for false, so the parent can read a bool from a child process.
[[noreturn]] void exitWith(bool value) {
    // _Exit skips atexit handlers and static destructors, so the child ends with exactly this code
    // and does not run gtest's teardown.
    std::_Exit(value ? 1 : 0);
}

// A null value unsets the variable, which covers the "(unset)" case.
void setReduceMotion(const char* value) {
    if (value)
        setenv("KEL_REDUCE_MOTION", value, 1);
    else
        unsetenv("KEL_REDUCE_MOTION");
}

} // namespace

TEST(Motion, ApproachMovesAtOneUnitPerDurationWithoutOvershoot) {
    Motion::setPreference(Motion::Full);
    struct Case {
        float current, target, elapsed, duration, want;
    } cases[] = {
        {0.2f, 1, 0.1f, 0.5f, 0.4f},    {0.9f, 1, 0.1f, 0.5f, 1}, {0.5f, 0, 0.1f, 0, 0},
        {0.8f, 0, 0.1f, 0.5f, 0.6f},    {0.1f, 0, 0.1f, 0.5f, 0}, {0.3f, 0.7f, 0.6f, 0.5f, 0.7f},
        {0.5f, 0.5f, 0.1f, 0.5f, 0.5f}, {0.5f, 1, 0, 0.5f, 0.5f}, {0.2f, 1, 0.1f, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.current << " to " << c.target << " after " << c.elapsed << " of " << c.duration);
        EXPECT_NEAR(Motion::approach(c.current, c.target, c.elapsed, c.duration), c.want, 1e-6);
    }
    // Under Reduced the step jumps to the target and durations become 0; the preference is
    // process-wide, so the test restores System at its end.
    Motion::setPreference(Motion::Reduced);
    EXPECT_FLOAT_EQ(Motion::approach(0.2f, 1, 0.01f, 0.5f), 1) << "reduced motion jumps to the target";
    EXPECT_FLOAT_EQ(Motion::duration(0.3f), 0);
    Motion::setPreference(Motion::System);
}

TEST(Motion, PreferenceOverridesTheEnvironment) {
    Motion::setPreference(Motion::Full);
    EXPECT_EQ(Motion::preference(), Motion::Full);
    EXPECT_FALSE(Motion::reduced());
    EXPECT_FLOAT_EQ(Motion::duration(0.3f), 0.3f);
    Motion::setPreference(Motion::Reduced);
    EXPECT_TRUE(Motion::reduced());
    // A value outside the enumeration behaves like Full.
    Motion::setPreference(static_cast<Motion::Preference>(7));
    EXPECT_FALSE(Motion::reduced()) << "any other preference means full motion";
    Motion::setPreference(Motion::System);
}

TEST_F(MotionProcess, FullPreferenceIgnoresAReducingEnvironment) {
    EXPECT_EXIT(
        {
            setReduceMotion("1");
            Motion::setPreference(Motion::Full);
            exitWith(Motion::duration(0.3f) == 0.3f && !Motion::reduced());
        },
        ::testing::ExitedWithCode(1), "");
}

// "1", "y" and "Y" reduce motion. The variable is then flipped, and the child exits with 1 only if
// the toolkit policy and systemWantsReducedMotion still agree with the first reading.
TEST_F(MotionProcess, EnvironmentDecidesTheToolkitPolicy) {
    struct Case {
        const char* value;
        bool reduced;
    } cases[] = {{"1", true}, {"y", true}, {"Y", true}, {"0", false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EXIT(
            {
                setReduceMotion(c.value);
                Motion::setPreference(Motion::System);
                const bool first = Motion::reduced();
                setReduceMotion(first ? "0" : "1"); // read once: a later change does not count
                exitWith(first && Motion::systemWantsReducedMotion());
            },
            ::testing::ExitedWithCode(c.reduced ? 1 : 0), "");
    }
}

// The command would answer reduced, so results of false for "y" and "0" show that it is not
// consulted; the second call must give the same result as the first.
TEST_F(MotionProcess, EnvironmentDecidesTheSystemFlagWhenSet) {
    // Unlike the toolkit policy, only "1" counts here; the system is not asked when the variable is set.
    struct Case {
        const char* value;
        bool reduced;
    } cases[] = {{"10", true}, {"y", false}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EXIT(
            {
                setReduceMotion(c.value);
                anim::detail::setSystemCommand({"/bin/echo", "false"});
                const bool first = anim::motionReduced();
                exitWith(first && anim::motionReduced());
            },
            ::testing::ExitedWithCode(c.reduced ? 1 : 0), "");
    }
}

// The system's answer "false" means reduced; "true" or a command that cannot run gives full
// motion.
TEST_F(MotionProcess, SystemAnswerFalseMeansReduced) {
    struct Case {
        std::vector<std::string> command;
        bool reduced;
    } cases[] = {
        {{"/bin/echo", "false"}, true},
        {{"/bin/echo", "true"}, false},
        {{"/nonexistent/gsettings"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.empty() ? "(empty)" : c.command.back());
        EXPECT_EXIT(
            {
                setReduceMotion(nullptr);
                anim::detail::setSystemCommand(c.command);
                exitWith(anim::detail::waitForSystemAnswer() && anim::motionReduced());
            },
            ::testing::ExitedWithCode(c.reduced ? 1 : 0), "");
    }
}

// The command answers only once the gate exists, and the gate is opened only after the first call returned:
// a first call that waited for the answer would see the command run out of time and no answer come.
TEST_F(MotionProcess, FirstQuestionNeverBlocksAndTheAnswerFollows) {
    // The TempFolder belongs to the parent, so the gate path exists before the fork and is cleaned
    // up after the child exits.
    const kel::test::TempFolder folder("motion");
    const std::string gate = (folder / "gate").string();
    EXPECT_EXIT(
        {
            setReduceMotion("");
            anim::detail::setSystemCommand(
                {"/bin/sh", "-c", "while [ ! -e '" + gate + "' ]; do sleep 0.01; done; echo false"});
            const bool early = anim::motionReduced();
            if (std::FILE* opened = std::fopen(gate.c_str(), "w"))
                std::fclose(opened);
            const bool late = anim::detail::waitForSystemAnswer() && anim::motionReduced();
            exitWith(!early && late);
        },
        ::testing::ExitedWithCode(1), "");
}

// The command writes its pid and then sleeps for 30 seconds; the wait must give up, motion must
// stay full, and kill(pid, 0) failing with ESRCH shows that the process was ended rather than left
// running.
TEST_F(MotionProcess, HangingQuestionGivesFullMotionWithinASecondAndAHalf) {
    const kel::test::TempFolder folder("motion");
    const std::string pidFile = (folder / "pid").string();
    EXPECT_EXIT(
        {
            setReduceMotion(nullptr);
            anim::detail::setSystemCommand({"/bin/sh", "-c", "echo $$ > '" + pidFile + "'; exec sleep 30"});
            const auto start = std::chrono::steady_clock::now();
            anim::askSystem();
            const bool reduced = anim::detail::waitForSystemAnswer() || anim::motionReduced();
            const auto spent = std::chrono::steady_clock::now() - start;
            // The hung command is gone, not left running.
            const pid_t pid = pid_t(std::atoi(kel::test::readFile(pidFile).c_str()));
            const bool gone = pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
            exitWith(!reduced && gone && spent < std::chrono::milliseconds(1500));
        },
        ::testing::ExitedWithCode(1), "");
}

// Each run of the command adds one line to the count file. A setSystemCommand that comes after
// asking returns false and does not change the answer, which stays reduced.
TEST_F(MotionProcess, SystemIsAskedAtMostOncePerProcess) {
    const kel::test::TempFolder folder("motion");
    const std::string countFile = (folder / "count").string();
    EXPECT_EXIT(
        {
            setReduceMotion(nullptr);
            anim::detail::setSystemCommand(
                {"/bin/sh", "-c", "echo asked >> '" + countFile + "'; echo false"});
            anim::askSystem();
            anim::askSystem();
            for (int i = 0; i < 5; ++i)
                anim::motionReduced();
            anim::detail::waitForSystemAnswer();
            anim::detail::waitForSystemAnswer();
            const bool late = anim::detail::setSystemCommand({"/bin/echo", "true"});
            exitWith(!late && anim::motionReduced());
        },
        ::testing::ExitedWithCode(1), "");
    // The parent reads the file after the child has exited; a single line shows that the command
    // ran once across two askSystem calls, five queries and two waits.
    EXPECT_EQ(kel::test::readFile(countFile), "asked\n");
}
