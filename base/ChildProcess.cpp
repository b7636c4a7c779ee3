#include "base/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kel::child {

namespace {

using Clock = std::chrono::steady_clock;

// Once a program has answered it gets this long to exit on its own before its group is killed.
constexpr auto kGrace = std::chrono::milliseconds(200);

struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() { closeOne(read); }
    void closeWrite() { closeOne(write); }
    ~Pipe() {
        closeRead();
        closeWrite();
    }

private:
    static void closeOne(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

int remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

// Reads up to `size` bytes, waiting until the deadline; 0 at the end of the data or the deadline, -1 on
// error.
ssize_t readUntil(int fd, char* buffer, std::size_t size, Clock::time_point deadline,
                  const std::atomic<bool>* stop) {
    for (;;) {
        if ((stop && stop->load()) || Clock::now() >= deadline)
            return 0;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, std::min(remaining(deadline), 50));
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return n;
    }
}

// --- between fork and exec: async-signal-safe calls only ---

void writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A descriptor that sits on 0..2 (the caller's standard streams were closed) moves above them, so that
// pointing the streams elsewhere does not close it.
int aboveStandardStreams(int fd) {
    if (fd < 0 || fd > 2)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return moved >= 0 ? moved : fd;
}

void closeInheritedDescriptorsOnExec() {
    if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    rlimit limit{};
    int top = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        top = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
    for (int fd = 3; fd < top; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Runs the program in the forked process of a detached start, or reports exec's error through `errorPipe` and
// exits.
[[noreturn]] void execDetached(char* const argv[], int errorPipe) {
    ::setsid(); // closing the caller's terminal does not end it
    for (int signal = 1; signal < NSIG; ++signal)
        ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    errorPipe = aboveStandardStreams(errorPipe);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (null > 2)
            ::close(null);
    }
    closeInheritedDescriptorsOnExec();
    ::execv(argv[0], argv);
    const int error = errno;
    writeAll(errorPipe, &error, sizeof error);
    ::_exit(127);
}

// --- the caller's side ---

std::vector<char*> argumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

bool isRunnable(const std::vector<std::string>& argv) {
    return !argv.empty() && !argv[0].empty() && argv[0][0] == '/';
}

pid_t waitUninterrupted(pid_t pid) {
    for (;;) {
        const pid_t r = ::waitpid(pid, nullptr, 0);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

// Waits for `pid` until `deadline`; kills its process group when it is still running then. Never leaves a
// zombie behind.
void reap(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return;
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    waitUninterrupted(pid);
}

// True when the exec succeeded: its close-on-exec closed the pipe without a word. A program that has not
// started by the deadline counts as failed.
bool execSucceeded(Pipe& errors, Clock::time_point deadline) {
    errors.closeWrite();
    int error = 0;
    return readUntil(errors.read, reinterpret_cast<char*>(&error), sizeof error, deadline, nullptr) == 0 &&
           Clock::now() < deadline;
}

// Starts the program with its standard output on `output` (above the standard streams), the others on the
// null device, nothing else inherited, signals at their defaults and in a process group of its own; its pid
// once it runs. A spawn rather than a fork: it runs on the motion question's thread, where a fork of a large
// process is slow.
std::optional<pid_t> startWithOutput(const std::vector<std::string>& argv, int output) {
    std::vector<char*> args = argumentVector(argv);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    // Reports a program that cannot be executed as an error, so a pid means it runs.
    const int rc = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    return pid;
}

std::string withoutTrailingBlanks(std::string line) {
    const std::size_t lf = line.find('\n');
    if (lf != std::string::npos)
        line.resize(lf);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

} // namespace

std::string firstLine(const std::vector<std::string>& argv, int limitMs, const std::atomic<bool>* stop) {
    if (!isRunnable(argv))
        return {};
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(limitMs, 0));
    Pipe output;
    if (!output.open())
        return {};
    // With the caller's standard streams closed the pipe may sit on 0..2, which the spawn points elsewhere.
    if (output.write <= 2) {
        const int moved = ::fcntl(output.write, F_DUPFD_CLOEXEC, 3);
        output.closeWrite();
        if (moved < 0)
            return {};
        output.write = moved;
    }
    const std::optional<pid_t> pid = startWithOutput(argv, output.write);
    output.closeWrite();
    if (!pid)
        return {};
    std::string line;
    char buffer[kLineLimit];
    while (line.size() < kLineLimit && line.find('\n') == std::string::npos) {
        const ssize_t n = readUntil(output.read, buffer, kLineLimit - line.size(), deadline, stop);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    const bool stopped = stop && stop->load();
    reap(*pid, stopped ? Clock::now() : std::min(deadline, Clock::now() + kGrace));
    return withoutTrailingBlanks(std::move(line));
}

bool startDetached(const std::vector<std::string>& argv, int limitMs) {
    if (!isRunnable(argv))
        return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(limitMs, 0));
    std::vector<char*> args = argumentVector(argv);
    Pipe errors;
    if (!errors.open())
        return false;
    const pid_t middle = ::fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        // The middle process exits at once, so the program is not the caller's child.
        errors.closeRead();
        const pid_t program = ::fork();
        if (program == 0)
            execDetached(args.data(), errors.write);
        if (program < 0) {
            const int error = errno;
            writeAll(errors.write, &error, sizeof error);
        }
        ::_exit(0);
    }
    const bool started = execSucceeded(errors, deadline);
    waitUninterrupted(middle); // it only forks and exits
    return started;
}

std::string findInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string folders = path;
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + "/" + name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

} // namespace kel::child
