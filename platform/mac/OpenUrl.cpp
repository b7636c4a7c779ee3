// Opening a link through the system's launcher (xdg-open here), detached from the program.

#include "platform/mac/OpenUrl.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelspende {
namespace {

constexpr const char* kLauncher = "xdg-open";

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The launcher's absolute path from PATH, or "" when there is none. Resolved before forking, so that the
// child only calls functions that are safe between fork and exec.
std::string findLauncher() {
    const char* path = std::getenv("PATH");
    if (!path || !*path)
        return {};
    const std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        // An empty entry means the current folder; a link opener is never taken from there.
        if (!dir.empty() && dir.front() == '/') {
            const std::string candidate = dir + "/" + kLauncher;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

void markInheritedDescriptorsCloseOnExec() {
    if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    rlimit limit{};
    int top = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        top = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
    for (int fd = 3; fd < top; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// Runs in the grandchild: only async-signal-safe calls. Reports the exec error through the pipe and exits.
[[noreturn]] void execLauncher(const char* launcher, char* const argv[], int errorPipe) {
    ::setsid(); // its own session: closing the program's terminal does not end the handler
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // With the program's standard streams closed the pipe may sit on 0..2, where the null device goes next.
    if (errorPipe <= 2) {
        const int moved = ::fcntl(errorPipe, F_DUPFD_CLOEXEC, 3);
        if (moved >= 0)
            errorPipe = moved;
    }
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (null > 2)
            ::close(null);
    }
    markInheritedDescriptorsCloseOnExec();
    ::execv(launcher, argv);
    const int error = errno;
    writeAll(errorPipe, &error, sizeof error);
    ::_exit(127);
}

pid_t waitForChild(pid_t pid, int* status) {
    for (;;) {
        const pid_t r = ::waitpid(pid, status, 0);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

} // namespace

bool openUrl(const std::string& url) {
    if (!startsWith(url, "mailto:") && !startsWith(url, "https://"))
        return false;
    const std::string launcher = findLauncher();
    if (launcher.empty())
        return false;
    std::string arg0 = kLauncher;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};

    // The write end closes when exec succeeds; anything read from it is the error of a failed start.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        return false;
    }
    if (child == 0) {
        ::close(errorPipe[0]);
        // The middle child exits at once, so the handler is not our child and leaves no zombie behind.
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            execLauncher(launcher.c_str(), argv, errorPipe[1]);
        if (grandchild < 0) {
            const int error = errno;
            writeAll(errorPipe[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(errorPipe[1]);
    int status = 0;
    waitForChild(child, &status);

    int error = 0;
    ssize_t n = 0;
    do {
        n = ::read(errorPipe[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    return n == 0;
}

} // namespace kelspende
