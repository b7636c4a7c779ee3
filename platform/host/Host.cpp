// The process-wide host and the uptime clock shared by every implementation.
//   [x] default: the SDL2 host, made on first use; a test may install its own
//   [ ] more than one host at a time

#include "platform/host/Host.h"

#include <chrono>

namespace host {
namespace {

std::shared_ptr<Host>& installed() {
    static std::shared_ptr<Host> h;
    return h;
}

std::shared_ptr<Host>& defaultHost() {
    static std::shared_ptr<Host> h;
    return h;
}

} // namespace

double Host::uptime() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::shared_ptr<Host> currentShared() {
    if (installed())
        return installed();
    if (!defaultHost())
        defaultHost() = makeSdlHost();
    return defaultHost();
}

Host& current() {
    return *currentShared();
}

void install(std::shared_ptr<Host> h) {
    installed() = std::move(h);
}

} // namespace host
