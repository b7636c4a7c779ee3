#pragma once
// A private X server (Xvfb on a free display) for one test, and child processes run with a deadline.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kel::test {

using Clock = std::chrono::steady_clock;

// The outer bound of every wait for a server, a program or a window: long enough for a machine whose every
// core is busy, so reaching it means the awaited thing is not coming.
inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(60);

// Calls step until done answers true or the deadline passes; the answer of the last done.
inline bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      std::chrono::milliseconds limit = kPatience) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline)
            return done();
        step();
        ::poll(nullptr, 0, 2);
    }
    return true;
}

// A child process with its standard output collected; standard input from `input` when given.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::optional<std::string>& input = std::nullopt) {
        int out[2], in[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 2);
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        out_ = out[0];
        ::fcntl(out_, F_SETFL, O_NONBLOCK);
        if (input) {
            size_t done = 0;
            while (done < input->size()) {
                const ssize_t n = ::write(in[1], input->data() + done, input->size() - done);
                if (n <= 0)
                    break;
                done += size_t(n);
            }
        }
        ::close(in[1]);
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }
    // Collects output; true once the child has exited (status in exitCode).
    bool poll() {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0)
                break;
            output.append(buf, size_t(n));
        }
        if (!exited_ && pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                poll();
            }
        }
        return exited_;
    }
    bool started() const { return pid_ > 0; }

    std::string output;
    int exitCode = -1;

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
};

// Runs a command to its end, calling step meanwhile (so this process can answer the X server); its output,
// or nothing when it failed or overran.
inline std::optional<std::string> run(
    const std::vector<std::string>& argv, const std::function<void()>& step = [] {},
    std::chrono::milliseconds limit = kPatience) {
    Child c(argv);
    if (!c.started() || !waitUntil([&] { return c.poll(); }, step, limit) || c.exitCode != 0)
        return std::nullopt;
    return c.output;
}

// Xvfb on the first free display, with DISPLAY pointing at it while this object lives.
class Xvfb {
public:
    explicit Xvfb(const char* screen = "1600x1200x24") {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives a test that crashed
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char c;
                if (::read(fds[0], &c, 1) != 1)
                    break;
                number += c;
            }
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos)
            return;
        display_ = ":" + number.substr(0, number.find('\n'));
        ::setenv("DISPLAY", display_.c_str(), 1);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        ::unsetenv("DISPLAY");
    }
    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace kel::test
