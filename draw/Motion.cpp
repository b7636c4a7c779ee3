#include "draw/Motion.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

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
    if (gPreference != System)
        return false;
    return systemWantsReducedMotion();
}

float Motion::duration(float seconds) {
    return reduced() ? 0.0f : seconds;
}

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
constexpr std::size_t kLineLimit = 127;

using Clock = std::chrono::steady_clock;

// Waits for `pid` until `deadline`; kills its process group when it is still running then. Never leaves a
// zombie behind.
void reap(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return;
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<pid_t> spawn(const std::vector<std::string>& argv, int outFd) {
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/')
        return std::nullopt;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Its own process group, so a hung command and anything it started can be killed together.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    return pid;
}

// Reads up to the first line feed, the byte limit, the end of output or the deadline.
std::string readLine(int fd, Clock::time_point deadline, const std::atomic<bool>* stop) {
    std::string line;
    while (line.size() < kLineLimit) {
        if (stop && stop->load())
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(std::min<long long>(left, 50)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buf[kLineLimit];
        const ssize_t n = read(fd, buf, kLineLimit - line.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        line.append(buf, std::size_t(n));
        if (line.find('\n') != std::string::npos)
            break;
    }
    const std::size_t lf = line.find('\n');
    if (lf != std::string::npos)
        line.resize(lf);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\n'))
        line.pop_back();
    return line;
}

std::string firstLineUntil(const std::vector<std::string>& argv, int limitMs, const std::atomic<bool>* stop) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const std::optional<pid_t> pid = spawn(argv, fds[1]);
    close(fds[1]);
    if (!pid) {
        close(fds[0]);
        return {};
    }
    std::string line = readLine(fds[0], deadline, stop);
    close(fds[0]);
    // Once it has spoken (or gone quiet) it gets only a short grace to exit on its own.
    reap(*pid, (stop && stop->load()) ? Clock::now()
                                      : std::min(deadline, Clock::now() + std::chrono::milliseconds(200)));
    return line;
}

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

    ~SystemQuestion() {
        stopping = true;
        if (worker.joinable())
            worker.join();
    }

    // Called with the mutex held.
    void start() {
        if (started)
            return;
        started = true;
        try {
            worker = std::thread([this] {
                const bool answer = firstLineUntil(command, kAnswerLimitMs, &stopping) == "false";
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
    if (q.started)
        return false;
    q.command = std::move(argv);
    return true;
}

bool waitForSystemAnswer() {
    SystemQuestion& q = question();
    std::unique_lock<std::mutex> lock(q.mutex);
    q.start();
    q.settledSignal.wait(lock, [&] { return q.settled; });
    return q.reduced;
}

std::string firstLineOf(const std::vector<std::string>& argv, int limitMs) {
    return firstLineUntil(argv, limitMs, nullptr);
}

} // namespace detail

} // namespace kel::anim
