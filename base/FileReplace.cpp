#include "base/FileReplace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel::filereplace {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = ".kel-";
constexpr std::string_view kSuffix = ".part";
// Room for the prefix, the process id, the serial and the suffix within a file name's 255 bytes.
constexpr std::size_t kNameLimit = 200;
// Names taken by someone else (or planted) are skipped; this many in a row means something is wrong.
constexpr int kNameAttempts = 64;
// Links in one chain, as the system itself allows.
constexpr int kLinkHops = 40;
constexpr long kLargestPid = 0x7fffffff;
// How long a temporary whose writer seems gone must lie untouched before it counts as left behind.
constexpr std::chrono::seconds kStaleAfter = std::chrono::hours(1);

std::atomic<unsigned long> serialCounter{0};

std::error_code systemError(int code) {
    return {code, std::system_category()};
}

std::error_code lastError() {
    return systemError(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool processGone(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool leftUntouched(const struct stat& info) {
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    return std::chrono::system_clock::now() - modified >= kStaleAfter;
}

// Digits, then one or more groups of '-' and digits; the first digits are the process id.
std::optional<long> leadingPid(std::string_view tail) {
    std::size_t i = 0;
    long pid = 0;
    while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9') {
        pid = pid * 10 + (tail[i] - '0');
        if (pid > kLargestPid)
            return std::nullopt;
        ++i;
    }
    if (i == 0 || i == tail.size() || pid <= 0)
        return std::nullopt;
    for (; i < tail.size(); ++i) {
        const bool digit = tail[i] >= '0' && tail[i] <= '9';
        const bool dash = tail[i] == '-' && i + 1 < tail.size() && tail[i + 1] != '-';
        if (!digit && !dash)
            return std::nullopt;
    }
    return pid;
}

// What the link open at `fd` holds, when it is one that may be followed; no value for a file that is no link,
// and for a link that may not be followed, which also sets `error`.
std::optional<fs::path> linkText(int fd, Links links, int hop, std::error_code& error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = lastError();
        return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode))
        return std::nullopt;
    if (links == Links::Refuse || hop == kLinkHops) {
        error = systemError(ELOOP);
        return std::nullopt;
    }
    // Only the user's own links lead elsewhere; in a folder that others may write, theirs could lead
    // anywhere.
    if (info.st_uid != ::geteuid()) {
        error = systemError(EACCES);
        return std::nullopt;
    }
    // Some file systems give a link no size; room for the longest path then.
    std::string text(std::max<std::size_t>(static_cast<std::size_t>(info.st_size), PATH_MAX) + 1, '\0');
    const ssize_t length = ::readlinkat(fd, "", text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) >= text.size()) {
        error = length < 0 ? lastError() : systemError(ENAMETOOLONG);
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(length));
    return fs::path(text);
}

// Links refused by the file system, rather than by the name being taken.
bool linksRefused(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Puts `from` at the free name `to` without replacing anything that appeared there: EEXIST then.
std::error_code placeWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return lastError();
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (!linksRefused(errno))
        return lastError();
    // Left with a plain rename, whatever appears between this look and the rename is replaced.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        return systemError(EEXIST);
    if (errno != ENOENT)
        return lastError();
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}

} // namespace

Staged Staged::write(const fs::path& path, std::string_view bytes, Links links) {
    Staged staged;
    staged.target_ = finalTarget(path, links, staged.error_);
    if (staged.error_)
        return staged;
    if ((staged.error_ = staged.checkTarget()))
        return staged;
    detail::removeStaleTemporaries(folderOf(staged.target_));

    struct stat old {};
    const bool replacing = ::stat(staged.target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const std::string name = staged.target_.filename().string();
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        const fs::path candidate =
            staged.target_.parent_path() / detail::temporaryName(name, ::getpid(), serialCounter++);
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            staged.temporary_ = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        staged.error_ = lastError();
        return staged;
    }
    struct stat written {};
    bool ok = !replacing || ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0 && ::fstat(fd, &written) == 0;
    staged.file_ = {written.st_dev, written.st_ino};
    if (!ok)
        staged.error_ = lastError();
    if (::close(fd) != 0 && ok)
        staged.error_ = lastError();
    if (staged.error_)
        staged.discard();
    return staged;
}

Staged::Staged(Staged&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), error_(other.error_),
      file_(other.file_) {
    other.temporary_.clear();
}

Staged& Staged::operator=(Staged&& other) noexcept {
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        error_ = other.error_;
        file_ = other.file_;
        other.temporary_.clear();
    }
    return *this;
}

Staged::~Staged() {
    discard();
}

std::error_code Staged::checkTarget() const {
    struct stat info {};
    if (::lstat(target_.c_str(), &info) != 0)
        return errno == ENOENT ? std::error_code() : lastError();
    if (S_ISREG(info.st_mode))
        return {};
    return systemError(S_ISDIR(info.st_mode) ? EISDIR : EEXIST);
}

std::error_code Staged::replaceTarget() {
    return place(true);
}

std::error_code Staged::createTarget() {
    return place(false);
}

std::error_code Staged::place(bool replacing) {
    if (error_)
        return error_;
    if (temporary_.empty())
        return systemError(EINVAL);
    std::error_code failed = replacing ? checkTarget() : placeWithoutReplacing(temporary_, target_);
    if (replacing && !failed && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        failed = lastError();
    if (failed) {
        discard();
        return failed;
    }
    temporary_.clear();
    return {};
}

std::error_code Staged::commit() {
    if (std::error_code failed = replaceTarget())
        return failed;
    syncFolder(folderOf(target_));
    return {};
}

void Staged::discard() {
    if (temporary_.empty())
        return;
    ::unlink(temporary_.c_str());
    temporary_.clear();
}

std::error_code replace(const fs::path& path, std::string_view bytes, Links links) {
    Staged staged = Staged::write(path, bytes, links);
    if (staged.error())
        return staged.error();
    return staged.commit();
}

std::error_code syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    std::error_code result;
    if (::fsync(fd) != 0 && errno != EINVAL)
        result = lastError();
    ::close(fd);
    return result;
}

fs::path folderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

fs::path finalTarget(const fs::path& path, Links links, std::error_code& error) {
    error.clear();
    fs::path current = path;
    for (int hop = 0;; ++hop) {
        // The link is opened itself, so that its owner and its text are read from one and the same link even
        // while others may change the folder.
        const int fd = ::open(current.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT)
                error = lastError();
            return current;
        }
        const std::optional<fs::path> next = linkText(fd, links, hop, error);
        ::close(fd);
        if (!next)
            return current;
        current = next->is_absolute() ? *next : current.parent_path() / *next;
    }
}

namespace detail {

std::string temporaryName(std::string_view name, long pid, unsigned long serial) {
    std::string out(kPrefix);
    out += name.substr(0, kNameLimit);
    out += '.';
    out += std::to_string(pid);
    out += '-';
    out += std::to_string(serial);
    out += kSuffix;
    return out;
}

unsigned long nextSerial() {
    return serialCounter.load();
}

std::optional<long> writerOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - kSuffix.size());
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot < kPrefix.size())
        return std::nullopt;
    return leadingPid(stem.substr(dot + 1));
}

void removeStaleTemporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<long> writer = writerOf(it->path().filename().native());
        if (!writer || *writer == ::getpid() || !processGone(*writer))
            continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && leftUntouched(info))
            ::unlink(it->path().c_str());
    }
}

} // namespace detail
} // namespace kel::filereplace
