/*
 * Starts test subprocesses in two ways, an exec'd program or a forked copy running a function.
 * Each has its standard output on a nonblocking pipe that the parent drains into output. poll
 * reaps without blocking, wait loops on poll while reading, and the destructor ends and reaps a
 * child still running. run, runForked and endedProcess are built on Child, and waitUntil bounds
 * polling loops with a deadline, while the last two helpers let a super-user test drop to
 * kOtherUser and give it a folder.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kel::test {

namespace {

// Loops because a write to a pipe may take only part of the bytes; on an error it gives up
// silently.
void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// Runs only in the forked child. dup2 copies lack close-on-exec, so the pipe ends survive exec as
// fds 0 and 1 while the originals close; exit code 127 means exec failed.
[[noreturn]] void execProgram(const std::vector<std::string>& argv, int in, int out) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(in, 0);
    ::dup2(out, 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

[[noreturn]] void runBody(const std::function<int(std::string&)>& body, int out) {
    // kChildThrew stays the exit code unless body returns, and the report is written even after an
    // exception.
    int code = kChildThrew;
    std::string report;
    try {
        code = body(report);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception in the child process: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "exception in the child process\n");
    }
    writeAll(out, report);
    // Whatever the body printed (a test's failures) must reach the terminal before _exit skips the flush.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

} // namespace

bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step,
               std::chrono::milliseconds limit) {
    // poll with no descriptors serves as a 2 ms sleep, and done is asked once more at the deadline
    // so that a success at the very end still counts.
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline)
            return done();
        step();
        ::poll(nullptr, 0, 2);
    }
    return true;
}

Child::Child(const std::vector<std::string>& argv, const std::optional<std::string>& input) {
    int out[2], in[2];
    if (argv.empty() || ::pipe2(out, O_CLOEXEC) != 0)
        return;
    if (::pipe2(in, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    // If fork fails, pid_ is -1 and started() is false, so no input is written.
    pid_ = ::fork();
    if (pid_ == 0)
        execProgram(argv, in[0], out[1]);
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    ::fcntl(out_, F_SETFL, O_NONBLOCK);
    if (pid_ > 0 && input)
        writeAll(in[1], *input);
    ::close(in[1]);
}

Child::Child(const std::function<int(std::string& report)>& body) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    // Output still buffered here would be written twice: once by each process.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(out[0]);
        runBody(body, out[1]);
    }
    ::close(out[1]);
    out_ = out[0];
    ::fcntl(out_, F_SETFL, O_NONBLOCK);
}

Child::~Child() {
    // ended_ prevents signalling a pid that was already reaped and may by now belong to another
    // process.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0)
        ::close(out_);
}

void Child::collect(int timeoutMs) {
    if (out_ < 0)
        return;
    pollfd p{out_, POLLIN, 0};
    if (timeoutMs > 0)
        ::poll(&p, 1, timeoutMs);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0)
            break;
        output.append(buf, size_t(n));
    }
}

bool Child::poll() {
    collect(0);
    if (!ended_ && pid_ > 0) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // Catches what the child wrote between the first read and its exit.
            collect(0);
        }
    }
    return ended_;
}

int Child::wait() {
    if (!started())
        return -1;
    // Reading while waiting keeps a child that writes more than a pipe holds from blocking for ever.
    while (!poll())
        collect(50);
    return exitCode;
}

std::optional<std::string> run(const std::vector<std::string>& argv, const std::function<void()>& step,
                               std::chrono::milliseconds limit) {
    Child c(argv);
    if (!c.started() || !waitUntil([&] { return c.poll(); }, step, limit) || c.exitCode != 0)
        return std::nullopt;
    return c.output;
}

int runForked(const std::function<int()>& body) {
    Child c([&](std::string&) { return body(); });
    return c.wait();
}

pid_t endedProcess() {
    // wait has reaped the child by the time pid() is read, so the id is free.
    Child c([](std::string&) { return 0; });
    c.wait();
    return c.pid();
}

bool becomeOtherUser() {
    if (::geteuid() != 0)
        return true;
    // setgroups and setgid must come before setuid, which gives up the right to change them; the
    // last check confirms the process no longer runs as the super-user.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0 &&
           ::geteuid() == kOtherUser;
}

void handToOtherUser(const std::filesystem::path& folder) {
    if (::geteuid() != 0)
        return;
    ::lchown(folder.c_str(), kOtherUser, kOtherUser);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        ::lchown(it->path().c_str(), kOtherUser, kOtherUser);
}

} // namespace kel::test
