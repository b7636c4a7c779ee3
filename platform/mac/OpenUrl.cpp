// Opening a link through the system's launcher (xdg-open here), detached from the program.

#include "platform/mac/OpenUrl.h"

#include "base/ChildProcess.h"

namespace kelspende {
namespace {

constexpr const char* kLauncher = "xdg-open";

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

bool openUrl(const std::string& url) {
    if (!startsWith(url, "mailto:") && !startsWith(url, "https://"))
        return false;
    // Looked up before starting, so only an absolute program runs; the handler goes on detached from us.
    const std::string launcher = kel::child::findInPath(kLauncher);
    if (launcher.empty())
        return false;
    return kel::child::startDetached({launcher, url});
}

} // namespace kelspende
