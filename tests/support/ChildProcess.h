#pragma once
// Other processes for tests: a program run with its output collected, or a function run in a forked copy of
// the test process; and waits on a condition bounded by a deadline no busy machine reaches.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kel::test {

using Clock = std::chrono::steady_clock;

// The outer bound of every wait for a server, a program or a window: long enough for a machine whose every
// core is busy, so reaching it means the awaited thing is not coming.
inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(60);

// Calls step until done answers true or `limit` passes; the answer of the last done.
bool waitUntil(
    const std::function<bool()>& done, const std::function<void()>& step = [] {},
    std::chrono::milliseconds limit = kPatience);

// The exit code of a forked function that let an exception escape.
inline constexpr int kChildThrew = 125;

// A process started by the test, its output collected. One still running when the object goes is ended
// (SIGTERM) and reaped.
class Child {
public:
    // A program found in PATH (no shell): standard input from `input` (none when absent), standard output
    // collected, standard error to the null device. It ends when the test process does.
    explicit Child(const std::vector<std::string>& argv,
                   const std::optional<std::string>& input = std::nullopt);
    // `body` in a forked copy of this process, whose exit code is body's answer; the copy never returns into
    // the caller (an escaping exception is said on standard error and ends it with kChildThrew). What body
    // leaves in `report` is the output.
    explicit Child(const std::function<int(std::string& report)>& body);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Collects output without waiting; true once the child has ended.
    bool poll();
    // Collects output until the child ends, however long that takes; its exit code.
    int wait();

    std::string output;
    int exitCode = -1; // -1 while it runs, when it never started, or when a signal ended it

private:
    void collect(int timeoutMs);

    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
};

// Runs a program to its end, calling step meanwhile (so this process can answer the X server); its output,
// or nothing when it could not start, exited with other than 0, or overran `limit`.
std::optional<std::string> run(
    const std::vector<std::string>& argv, const std::function<void()>& step = [] {},
    std::chrono::milliseconds limit = kPatience);

// Runs body in a forked copy of this process to its end; its exit code, -1 when it could not start or a
// signal ended it.
int runForked(const std::function<int()>& body);

// The id of a process that has ended and been reaped: no process has it now.
pid_t endedProcess();

// The user and group that permission cases run as when the tests run as the super-user, whom permissions do
// not bind ("nobody").
inline constexpr uid_t kOtherUser = 65534;

// For a forked child only, since it cannot be undone: as the super-user, becomes kOtherUser with no
// supplementary groups. True when permissions bind the process now.
bool becomeOtherUser();

// As the super-user, hands a folder and everything in it to kOtherUser, so that a child that became that user
// works in it as its owner; otherwise the folder is the test's own already.
void handToOtherUser(const std::filesystem::path& folder);

} // namespace kel::test
