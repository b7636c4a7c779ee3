#include "base/ChildProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Long enough for a command that answers at once to answer on a machine whose every core is busy.
constexpr int kLimitMs = 60000;
using kel::child::firstLine;
using kel::test::readFile;

// The file's content once it exists (written whole by a rename), or "" when it never comes.
std::string waitForFile(const fs::path& file) {
    if (!kel::test::waitUntil([&] { return fs::exists(file); }))
        return {};
    return readFile(file);
}

TEST(ChildProcess, FirstLineReadsOnlyTheFirstLineWithinItsLimits) {
    struct Case {
        const char* script;
        std::string want;
    } cases[] = {
        {"echo one; echo two", "one"},
        {"printf 'no line end'", "no line end"},
        {"printf 'trailing  \\r\\n'", "trailing"},
        {"head -c 500 /dev/zero | tr '\\0' x", std::string(kel::child::kLineLimit, 'x')},
        {"exit 3", ""},
        {"echo secret >&2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(firstLine({"/bin/sh", "-c", c.script}, kLimitMs), c.want);
    }
}

TEST(ChildProcess, RunsOnlyAnAbsoluteProgramThatExists) {
    EXPECT_EQ(firstLine({"/bin/echo", "false"}, kLimitMs), "false");
    EXPECT_EQ(firstLine({"echo", "false"}, kLimitMs), "") << "never looked up in PATH";
    EXPECT_EQ(firstLine({"/nonexistent/gsettings"}, kLimitMs), "");
    EXPECT_EQ(firstLine({}, kLimitMs), "");
    EXPECT_EQ(firstLine({""}, kLimitMs), "");
    EXPECT_FALSE(kel::child::startDetached({"sh", "-c", "true"}));
    EXPECT_FALSE(kel::child::startDetached({"/nonexistent/xdg-open", "https://kelvara.example/"}));
    EXPECT_FALSE(kel::child::startDetached({}));
}

TEST(ChildProcess, HandsOverEveryArgumentAsItIsWithoutAShell) {
    const std::string tricky = "a b;echo pwned $(id) `id` \"q\" 'r' $HOME *";
    EXPECT_EQ(firstLine({"/bin/echo", tricky}, kLimitMs), tricky);
    EXPECT_EQ(firstLine({"/bin/sh", "-c", "echo $#", "zero", "", "two", ""}, kLimitMs), "3");
}

TEST(ChildProcess, InheritsNoDescriptorsNoInputAndDefaultSignals) {
    // A descriptor held open without close-on-exec, an ignored and a blocked signal must not reach the
    // command (SIGPIPE is bit 12, SIGTERM bit 14 of the masks the kernel shows).
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 50), 50);
    const auto oldPipe = ::signal(SIGPIPE, SIG_IGN);
    sigset_t blocked, old;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &old);
    const std::string line =
        firstLine({"/bin/sh", "-c",
                   "a=clean; [ -e /proc/$$/fd/50 ] && a=leaked; read x && a=\"$a input\"; "
                   "mask() { sed -n \"s/^$1:[[:space:]]*//p\" /proc/$$/status; }; "
                   "[ $((0x$(mask SigIgn) & 0x1000)) -ne 0 ] && a=\"$a ignored\"; "
                   "[ $((0x$(mask SigBlk) & 0x4000)) -ne 0 ] && a=\"$a blocked\"; echo $a"},
                  kLimitMs);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::signal(SIGPIPE, oldPipe);
    ::close(50);
    ::close(fd);
    EXPECT_EQ(line, "clean");
}

// A program started with its standard input and output closed gets descriptors 0 and 1 for the output pipe;
// pointing the command's streams at the null device must not take the pipe away.
TEST(ChildProcess, FirstLineWorksWhenTheCallersStandardStreamsAreClosed) {
    std::fflush(nullptr);
    const int savedIn = ::fcntl(0, F_DUPFD_CLOEXEC, 10);
    const int savedOut = ::fcntl(1, F_DUPFD_CLOEXEC, 10);
    ASSERT_GE(savedIn, 0);
    ASSERT_GE(savedOut, 0);
    ::close(0);
    ::close(1);
    const std::string line = firstLine({"/bin/echo", "answer"}, kLimitMs);
    ::dup2(savedIn, 0);
    ::dup2(savedOut, 1);
    ::close(savedIn);
    ::close(savedOut);
    EXPECT_EQ(line, "answer");
}

TEST(ChildProcess, KillsACommandThatOutlivesItsLimitWithAllItStarted) {
    const kel::test::TempFolder folder("child");
    ASSERT_FALSE(folder.path().empty());
    const std::string pidFile = (folder / "pid").string(), late = (folder / "late").string();
    // The limit leaves a loaded machine ample time to start the shell and write the file (whole, by a
    // rename); "late" appears only if the shell lives through its 30 s.
    constexpr int kKillLimitMs = 2000;
    EXPECT_EQ(firstLine({"/bin/sh", "-c",
                         "sleep 30 & echo $! > '" + pidFile + ".tmp'; mv '" + pidFile + ".tmp' '" + pidFile +
                             "'; sleep 30; echo > '" + late + "'"},
                        kKillLimitMs),
              "");
    EXPECT_FALSE(fs::exists(late)) << "the shell ran its course";
    const pid_t background = std::atoi(readFile(pidFile).c_str());
    ASSERT_GT(background, 0);
    // The background sleep was in the command's group: killed, and reaped by init once its shell is gone.
    EXPECT_TRUE(kel::test::waitUntil([&] { return ::kill(background, 0) != 0 && errno == ESRCH; }));
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child of ours is left, running or dead";
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, StopEndsTheWaitAtOnce) {
    std::atomic<bool> stop{false};
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    // Only the stop can end this wait within a minute, however busy the machine is: the limit is two.
    const auto start = Clock::now();
    EXPECT_EQ(firstLine({"/bin/sleep", "600"}, 120000, &stop), "");
    stopper.join();
    EXPECT_LT(Clock::now() - start, kel::test::kPatience);
}

TEST(ChildProcess, ADetachedProgramRunsOnAfterTheCallAndIsNotOurChild) {
    const kel::test::TempFolder folder("child");
    ASSERT_FALSE(folder.path().empty());
    const std::string done = (folder / "done").string(), tmp = (folder / "tmp").string();
    // Without close-on-exec, as a careless library might leave it.
    const int null = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    ASSERT_EQ(::dup2(null, 200), 200);
    ::close(null);
    const std::string gate = (folder / "gate").string();
    // Lines: the session of the program, then ours (field 6 of /proc/<pid>/stat), then its descriptors. Only
    // external commands are redirected, so the shell itself opens nothing while it is looked at.
    const std::string session = "set -- $(cat /proc/$1/stat); echo $6";
    ASSERT_TRUE(kel::child::startDetached(
        {"/bin/sh", "-c",
         "while [ ! -e '" + gate + "' ]; do sleep 0.01; done; /bin/sh -c '" + session + "' x $$ > '" + tmp +
             "'; /bin/sh -c '" + session + "' x " + std::to_string(::getpid()) + " >> '" + tmp +
             "'; /bin/ls /proc/$$/fd >> '" + tmp + "'; /bin/mv '" + tmp + "' '" + done + "'"}));
    // The program waits for the gate, so the call has returned without waiting for it.
    std::FILE* opened = std::fopen(gate.c_str(), "w");
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);
    ::close(200);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "it is not our child";
    EXPECT_EQ(errno, ECHILD);
    const std::string report = waitForFile(done);
    std::istringstream lines(report);
    std::string programSession, ourSession, fds = " ", fd;
    std::getline(lines, programSession);
    std::getline(lines, ourSession);
    while (std::getline(lines, fd))
        fds += fd + " ";
    EXPECT_NE(programSession, "");
    EXPECT_NE(programSession, ourSession) << "a session of its own";
    EXPECT_EQ(fds.find(" 200 "), std::string::npos) << "the descriptor we hold is not inherited: " << fds;
    EXPECT_EQ(fds.rfind(" 0 1 ", 0), 0u) << fds;
}

TEST(ChildProcess, FindInPathTakesOnlyAbsoluteFoldersAndExecutableFiles) {
    const kel::test::TempFolder folder("path");
    ASSERT_FALSE(folder.path().empty());
    const fs::path bin = folder / "bin", plain = folder / "plain", dir = folder / "dir";
    ASSERT_TRUE(kel::test::writeFile(bin / "tool", "#!/bin/sh\n"));
    fs::permissions(bin / "tool", fs::perms::owner_all);
    ASSERT_TRUE(kel::test::writeFile(plain / "tool", "#!/bin/sh\n"));
    fs::create_directories(dir / "tool");
    fs::permissions(dir / "tool", fs::perms::owner_all);
    const fs::path previous = fs::current_path();
    fs::current_path(bin);
    struct Case {
        const char* what;
        std::string path, name, expected;
    } cases[] = {
        {"found", plain.string() + ":" + dir.string() + ":" + bin.string(), "tool", (bin / "tool").string()},
        {"not executable, or a folder", plain.string() + ":" + dir.string(), "tool", ""},
        {"the current folder as an empty entry", ":", "tool", ""},
        {"the current folder as a relative entry", ".", "tool", ""},
        {"empty PATH", "", "tool", ""},
        {"a name with a slash", bin.string(), "bin/tool", ""},
        {"no name", bin.string(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kel::test::ScopedEnv path("PATH", c.path.c_str());
        EXPECT_EQ(kel::child::findInPath(c.name), c.expected);
    }
    fs::current_path(previous);
}

} // namespace
