#include "app/ReportFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kelspende::ui {
namespace {

constexpr int kNameAttempts = 16;

// A hidden name beside target that no other save of this or another process uses.
std::string temporaryName(const std::string& target, int attempt) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + ".kel-" + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           "-" + std::to_string(attempt) + ".part";
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes bytes into a new temporary beside target; its name, or "" when anything failed (nothing is left).
std::string writeTemporary(const std::string& target, const std::string& bytes) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = temporaryName(target, attempt);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        if (written && closed)
            return path;
        ::unlink(path.c_str());
        return {};
    }
    return {};
}

} // namespace

std::string reportBase(const std::string& folder, const std::string& fileBase) {
    const bool needsSeparator = !folder.empty() && folder.back() != '/' && folder.back() != '\\';
    return folder + (needsSeparator ? "/" : "") + fileBase;
}

bool saveReportFiles(const std::string& base, const std::string& json, const std::string& text) {
    const std::string jsonPath = base + ".json";
    const std::string textPath = base + ".txt";
    const std::string jsonTemp = writeTemporary(jsonPath, json);
    if (jsonTemp.empty())
        return false;
    const std::string textTemp = writeTemporary(textPath, text);
    if (textTemp.empty()) {
        ::unlink(jsonTemp.c_str());
        return false;
    }
    if (std::rename(jsonTemp.c_str(), jsonPath.c_str()) != 0) {
        ::unlink(jsonTemp.c_str());
        ::unlink(textTemp.c_str());
        return false;
    }
    if (std::rename(textTemp.c_str(), textPath.c_str()) != 0) {
        ::unlink(textTemp.c_str());
        return false;
    }
    return true;
}

} // namespace kelspende::ui
