#include "tests/support/Xvfb.h"

#include "tests/support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kel::test {

namespace {

[[noreturn]] void execServer(const char* screen, int displayFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    const std::string fd = std::to_string(displayFd);
    // Without -noreset the server starts over whenever its last client leaves, and a client that connects
    // meanwhile is turned away.
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
    ::_exit(127);
}

// The display number the server writes once it accepts clients, up to its newline; empty when none came.
std::string displayNumber(int fd) {
    std::string number;
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (::read(fd, &c, 1) != 1)
            break;
        number += c;
    }
    const size_t end = number.find('\n');
    return end == std::string::npos ? std::string() : number.substr(0, end);
}

} // namespace

Xvfb::Xvfb(const char* screen) {
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        execServer(screen, fds[1]);
    }
    ::close(fds[1]);
    const std::string number = pid_ > 0 ? displayNumber(fds[0]) : std::string();
    ::close(fds[0]);
    if (number.empty())
        return;
    display_ = ":" + number;
    displayEnv_ = std::make_unique<ScopedEnv>("DISPLAY", display_.c_str());
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

} // namespace kel::test
