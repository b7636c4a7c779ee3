#pragma once
// A private X server for a test: Xvfb on the first free display, with DISPLAY pointing at it while the
// object lives and restored after. The server never outlives the test process, even one that crashed.

#include "tests/support/ScopedEnv.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace kel::test {

class Xvfb {
public:
    // `screen` as Xvfb takes it: width x height x depth.
    explicit Xvfb(const char* screen = "1600x1200x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // False when the server did not start or did not say its display within kPatience.
    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::unique_ptr<ScopedEnv> displayEnv_;
};

} // namespace kel::test
