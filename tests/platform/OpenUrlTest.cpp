/*
 * Tests openUrl against a stub xdg-open in a temporary folder that is the whole PATH. The stub
 * records its pid and its arguments to files, and the tests poll for those files because the
 * launcher runs apart from the test; TearDown kills the stub by that pid. The tests check which
 * links start the stub and that a link arrives as one untouched argument. They also check that the
 * call neither waits for the stub nor leaves a child behind, that the stub's output and stray
 * descriptors stay out of the program, and that a missing or unstartable launcher gives false.
 */
#include "platform/mac/OpenUrl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using kel::test::readFile;

// A stub launcher named xdg-open in a folder that is the whole PATH.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        dir = folder.path();
        path.set(dir.c_str());
    }
    void TearDown() override {
        // The pid file is empty when no stub ran; SIGKILL also ends a stub still waiting on its
        // gate.
        const std::string pid = readFile(dir / "pid");
        if (!pid.empty())
            ::kill(std::atoi(pid.c_str()), SIGKILL);
    }

    // The stub writes its pid and its arguments (count, then one a line), prints to both streams, then runs
    // tail.
    void writeLauncher(const std::string& tail, const std::string& interpreter = "/bin/sh") {
        // Arguments go to args.tmp and are then renamed to args, so a poller never reads half a
        // file; one link gives "1\n<link>\n".
        const fs::path launcher = dir / "xdg-open";
        std::ofstream(launcher) << "#!" << interpreter << "\n"
                                << "echo $$ > '" << (dir / "pid").string() << "'\n"
                                << "printf '%s\\n' \"$#\" \"$@\" > '" << (dir / "args.tmp").string() << "'\n"
                                << "/bin/mv '" << (dir / "args.tmp").string() << "' '"
                                << (dir / "args").string() << "'\n"
                                << "echo launcher-noise; echo launcher-noise >&2\n"
                                << tail << "\n";
        fs::permissions(launcher, fs::perms::owner_all);
    }

    // The arguments the stub saw, or "" when it did not run within `limit`.
    std::string waitForArgs(std::chrono::milliseconds limit = kel::test::kPatience) {
        // Polls for the args file and returns "" on timeout; a stub that ran never gives "", since
        // it always writes the count.
        if (!kel::test::waitUntil([&] { return fs::exists(dir / "args"); }, [] {}, limit))
            return {};
        return readFile(dir / "args");
    }

    kel::test::TempFolder folder{"openurl"};
    kel::test::ScopedEnv path{"PATH", nullptr};
    fs::path dir;
};

TEST_F(OpenUrlTest, PassesOnlyMailAndSecureWebLinks) {
    writeLauncher("");
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"mailto:controller-spende@kelvara.example?subject=x", true},
        {"https://kelvara.example/", true},
        {"", false},
        {"http://kelvara.example/", false},
        {"HTTPS://kelvara.example/", false},
        {"Mailto:someone@kelvara.example", false},
        {"file:///etc/passwd", false},
        {" https://kelvara.example/", false},
        {"mailto", false},
        {"https:/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        if (!c.opens) {
            EXPECT_FALSE(kelspende::openUrl(c.url));
        }
    }
    // Absence can only be shown by waiting, so a short limit is used.
    EXPECT_EQ(waitForArgs(std::chrono::milliseconds(300)), "") << "a refused link starts no process";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        if (!c.opens)
            continue;
        // Removed so that the previous link's file is not taken for this one.
        fs::remove(dir / "args");
        EXPECT_TRUE(kelspende::openUrl(c.url));
        EXPECT_EQ(waitForArgs(), "1\n" + c.url + "\n");
    }
}

TEST_F(OpenUrlTest, HandsTheLinkOverAsOneArgumentWithoutAShell) {
    writeLauncher("");
    // Spaces, a semicolon, quotes, $( ) and backticks would split the link or create pwned if any
    // shell read it.
    const std::string url =
        "https://kelvara.example/a b;touch '" + (dir / "pwned").string() + "' $(id) `id` \"q\"";
    ASSERT_TRUE(kelspende::openUrl(url));
    EXPECT_EQ(waitForArgs(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(OpenUrlTest, ASlowLauncherDoesNotBlockAndLeavesNoZombie) {
    // The launcher holds on until the test opens the gate (or a minute passes), so a call that waited for it
    // would come back only after "finished" exists, however busy the machine is.
    const fs::path gate = dir / "gate", finished = dir / "finished";
    // The stub checks for the gate file every 10 ms, up to 6000 times, and then writes finished.
    writeLauncher("n=0; while [ ! -e '" + gate.string() +
                  "' ] && [ $n -lt 6000 ]; do /bin/sleep 0.01; n=$((n+1)); "
                  "done; echo > '" +
                  finished.string() + "'");
    ASSERT_TRUE(kelspende::openUrl("https://kelvara.example/"));
    EXPECT_FALSE(fs::exists(finished)) << "the call waited for the launcher";
    EXPECT_NE(waitForArgs(), "");
    int status = 0;
    errno = 0;
    // With WNOHANG, -1 together with ECHILD means this process has no child at all, so the
    // launcher is not left for it to reap.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "no child of ours is left, running or dead";
    EXPECT_EQ(errno, ECHILD);
    std::ofstream(gate) << "";
    EXPECT_TRUE(kel::test::waitUntil([&] { return fs::exists(finished); }));
}

TEST_F(OpenUrlTest, LauncherOutputStaysOffTheProgramsStreams) {
    const fs::path printed = dir / "printed";
    writeLauncher("echo > '" + printed.string() + "'");
    const fs::path captured = dir / "captured";
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // Flushed first so that output already buffered goes to the real streams, not to the capture
    // file.
    std::fflush(nullptr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    ::dup2(file, 1);
    ::dup2(file, 2);
    const bool opened = kelspende::openUrl("https://kelvara.example/");
    const std::string args = waitForArgs();
    // printed is written after the noise, so once it exists any noise that leaked is already in
    // the file.
    const bool done = kel::test::waitUntil([&] { return fs::exists(printed); });
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    ::close(file);
    // Checked only after the streams are restored, so the test's own output is not captured.
    EXPECT_TRUE(opened);
    EXPECT_NE(args, "");
    EXPECT_TRUE(done) << "the launcher printed its noise";
    EXPECT_EQ(readFile(captured), "");
}

TEST_F(OpenUrlTest, MissingLauncherGivesFalse) {
    // No stub has been written yet; after that, PATH is emptied.
    EXPECT_FALSE(kelspende::openUrl("https://kelvara.example/"));
    ::setenv("PATH", "", 1);
    EXPECT_FALSE(kelspende::openUrl("https://kelvara.example/"));
}

TEST_F(OpenUrlTest, LauncherThatCannotStartGivesFalse) {
    // The interpreter is missing, so the exec fails and openUrl has to report it; then the stub is
    // made non-executable.
    writeLauncher("", "/nonexistent/interpreter");
    EXPECT_FALSE(kelspende::openUrl("https://kelvara.example/"));
    fs::permissions(dir / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(kelspende::openUrl("https://kelvara.example/")) << "not executable";
}

// A program started with its standard input and output closed gets descriptors 0 and 1 for the error pipe;
// pointing the launcher's streams at the null device must not close the pipe before a failed start is
// reported.
TEST_F(OpenUrlTest, LauncherThatCannotStartGivesFalseWhenStandardStreamsAreClosed) {
    writeLauncher("", "/nonexistent/interpreter");
    std::fflush(nullptr);
    // Copies placed at 10 or above leave 0 and 1 free for the next descriptors that openUrl opens.
    const int savedIn = ::fcntl(0, F_DUPFD_CLOEXEC, 10);
    const int savedOut = ::fcntl(1, F_DUPFD_CLOEXEC, 10);
    ASSERT_GE(savedIn, 0);
    ASSERT_GE(savedOut, 0);
    ::close(0);
    ::close(1);
    const bool opened = kelspende::openUrl("https://kelvara.example/");
    ::dup2(savedIn, 0);
    ::dup2(savedOut, 1);
    ::close(savedIn);
    ::close(savedOut);
    // Restored before checking, so a failure message can be printed.
    EXPECT_FALSE(opened);
}

TEST_F(OpenUrlTest, TheLauncherInheritsNoDescriptor) {
    // Without close-on-exec, as a careless library might leave it; far above what the shell uses itself.
    const int null = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    const int held = ::fcntl(null, F_DUPFD, 200);
    ::close(null);
    ASSERT_GE(held, 200);
    // The stub lists /proc/$$/fd, its own open descriptors, through a temporary name just as it
    // does for the args file.
    const std::string fdsTmp = (dir / "fds.tmp").string();
    writeLauncher("/bin/ls /proc/$$/fd > '" + fdsTmp + "'; /bin/mv '" + fdsTmp + "' '" +
                  (dir / "fds").string() + "'");
    ASSERT_TRUE(kelspende::openUrl("https://kelvara.example/"));
    ASSERT_NE(waitForArgs(), "");
    std::string fds;
    // The listing may land after the args file does, so it is polled for.
    kel::test::waitUntil([&] { return !(fds = readFile(dir / "fds")).empty(); });
    ::close(held);
    std::istringstream in(fds);
    std::string fd;
    int inherited = 0;
    // Counts the entries equal to held; any match means held was inherited.
    while (in >> fd)
        inherited += std::atoi(fd.c_str()) == held;
    EXPECT_EQ(inherited, 0) << fds;
}

} // namespace
