#include "base/DataMove.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kel::datamove {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkerName = ".kel-migrated";
constexpr const char* kNoticeName = "Kelvara UMZUG-HINWEIS.txt";
constexpr const char* kPartSuffix = ".kel-part";
constexpr std::size_t kCompareChunk = 65536;
constexpr auto kLockRetry = std::chrono::milliseconds(50);

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The path without "." elements and without a trailing separator, so that a link named "x/" is still seen as
// the link itself.
fs::path tidy(const fs::path& p) {
    if (p.empty())
        return p;
    fs::path n = p.lexically_normal();
    if (n.filename().empty() && !n.relative_path().empty())
        n = n.parent_path();
    return n;
}

// Whether inner is outer or lies below it, element by element (both canonical).
bool within(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue;
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

// True when a and b are the same folder or one lies inside the other; an error counts as an overlap, so that
// nothing is touched when that cannot be ruled out.
bool overlaps(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec)
        return true;
    std::error_code ecA, ecB;
    const fs::path ca = fs::weakly_canonical(a, ecA);
    const fs::path cb = fs::weakly_canonical(b, ecB);
    if (ecA || ecB)
        return true;
    return within(ca, cb) || within(cb, ca);
}

// Writes the whole text to a new or truncated file without following a link at that name; with sync, the
// data reaches the disk before this returns true.
bool writeFile(const fs::path& p, const std::string& text, bool sync) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && sync && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

// fsync of a file or folder. Folders on file systems that cannot sync them (EINVAL) count as synced.
std::error_code syncPath(const fs::path& p, bool folder) {
    int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return {errno, std::system_category()};
    std::error_code result;
    if (::fsync(fd) != 0 && !(folder && errno == EINVAL))
        result = {errno, std::system_category()};
    ::close(fd);
    return result;
}

std::string noticeText(const fs::path& to, const std::vector<std::string>& stayed) {
    std::string text = "The data of this folder moved to:\n  " + to.string() + "\n\nMoved on " +
                       detail::now() + ". What is listed below stayed here and was not removed:\n";
    for (const std::string& entry : stayed)
        text += "  " + entry + "\n";
    text += "\nThis folder can be deleted once nothing in it is needed any more.\n";
    return text;
}

bool listed(const std::vector<std::string>& stayed, const std::string& relative) {
    return std::any_of(stayed.begin(), stayed.end(), [&](const std::string& entry) {
        return entry == relative || entry.starts_with(relative + " ");
    });
}

bool switchedOff() {
    const char* value = std::getenv("KEL_NO_MIGRATION");
    return value && value[0] != '\0' && value[0] != '0';
}

} // namespace

Result migrate(const Options& options) {
    Result result;
    result.folder = options.to;
    const fs::path from = tidy(options.from);
    const fs::path to = tidy(options.to);
    const std::string fromText = options.from.string();
    const std::string toText = options.to.string();
    const fs::path staging = to.string() + ".part";
    bool freshStaging = false;

    auto finish = [&](Outcome outcome, std::string message) {
        result.outcome = outcome;
        result.message = std::move(message);
        result.folder = options.from;
        return result;
    };
    auto fail = [&](std::string message) {
        if (freshStaging) {
            std::error_code ignored;
            fs::remove_all(staging, ignored);
        }
        return finish(Outcome::Failed, std::move(message));
    };
    auto nothingToDo = [&](const fs::path& folder) {
        result.outcome = Outcome::NothingToDo;
        result.folder = folder;
        return result;
    };

    std::error_code ec;
    if (!to.empty() && present(to / kMarkerName)) {
        result.outcome = Outcome::AlreadyMoved;
        return result;
    }
    if (from.empty() || to.empty() || !fs::is_directory(from, ec))
        return result;
    // One folder reached by two names, or one inside the other: moving would delete the only copy.
    if (overlaps(from, to))
        return nothingToDo(fs::equivalent(from, to, ec) ? options.to : options.from);
    const fs::path toName = to.filename();
    if (toName.empty() || toName == "." || toName == "..")
        return nothingToDo(options.from);
    if (switchedOff()) {
        result.folder = options.from;
        result.message = "migration switched off (KEL_NO_MIGRATION)";
        return result;
    }

    const fs::path parent = to.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec)
            return finish(Outcome::Failed, "cannot create " + parent.string() + ": " + ec.message());
    }

    detail::FileLock lock;
    bool busy = false;
    std::error_code lockError;
    if (!lock.acquire(parent / ("." + toName.string() + ".migrate.lock"), options.lockWaitMs, busy,
                      &lockError)) {
        if (busy)
            return finish(Outcome::Busy, "another process is moving " + fromText + " to " + toText +
                                             "; the old place stays in use");
        if (lockError)
            return finish(Outcome::Failed, "cannot take the lock for " + toText + ": " + lockError.message());
        return finish(Outcome::Failed, "cannot take the lock for " + toText);
    }

    if (present(to / kMarkerName)) {
        result.outcome = Outcome::AlreadyMoved;
        return result;
    }
    if (!fs::is_directory(from, ec))
        return result;

    std::vector<fs::path> files;
    std::vector<fs::path> others;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const fs::file_status status = it->symlink_status(typeError);
        if (typeError) {
            ec = typeError;
            break;
        }
        if (fs::is_directory(status))
            continue;
        (fs::is_regular_file(status) ? files : others).push_back(it->path().lexically_relative(from));
    }
    if (ec)
        return finish(Outcome::Failed, "cannot read " + fromText + ": " + ec.message());

    const bool toExisted = fs::exists(to, ec);
    const fs::path stage = toExisted ? to : staging;
    if (!toExisted) {
        // The staging folder is removed and rebuilt; it must not hold the data being moved.
        if (overlaps(from, staging))
            return nothingToDo(options.from);
        freshStaging = true;
        fs::remove_all(staging, ec);
        fs::create_directory(staging, ec);
    } else if (!fs::is_directory(to, ec)) {
        return finish(Outcome::Failed, toText + " exists and is not a folder");
    } else {
        detail::removeStaleParts(stage);
    }

    std::vector<fs::path> moved;
    std::vector<fs::path> conflicts;
    for (const fs::path& f : files) {
        const fs::path destination = stage / f;
        if (toExisted && present(destination)) {
            (detail::sameContent(from / f, destination) ? moved : conflicts).push_back(f);
            continue;
        }
        std::string errorText;
        if (!detail::copyOne(from / f, destination, errorText))
            return fail(errorText);
        moved.push_back(f);
    }

    for (const fs::path& f : moved)
        if (!detail::sameContent(from / f, stage / f))
            return fail("the copy of " + f.string() + " differs from the original (changed while copying?)");
    if (options.check) {
        for (const fs::path& f : moved) {
            const std::string answer = options.check(stage / f, f);
            if (!answer.empty())
                return fail("check of " + f.string() + " failed: " + answer);
        }
    }
    if (options.rewrite) {
        const std::string answer = options.rewrite(stage, options.from, options.to);
        if (!answer.empty())
            return fail("rewriting paths failed: " + answer);
    }

    // Every copy and every folder that received one reaches the disk before the marker can exist.
    std::set<fs::path> folders{stage};
    for (const fs::path& f : moved) {
        if (std::error_code syncError = syncPath(stage / f, false))
            return fail("cannot sync " + (stage / f).string() + ": " + syncError.message());
        for (fs::path p = f.parent_path(); !p.empty(); p = p.parent_path())
            folders.insert(stage / p);
    }
    for (const fs::path& folder : folders)
        if (std::error_code syncError = syncPath(folder, true))
            return fail("cannot sync " + folder.string() + ": " + syncError.message());

    if (!toExisted) {
        fs::rename(staging, to, ec);
        if (ec)
            return fail("cannot put " + toText + " in place: " + ec.message());
        freshStaging = false;
        if (std::error_code syncError = syncPath(parent.empty() ? fs::path(".") : parent, true))
            return finish(Outcome::Failed, "cannot sync " + parent.string() + ": " + syncError.message());
    }

    const fs::path marker = to / kMarkerName;
    if (!writeFile(marker, "moved from " + fromText + " on " + detail::now() + "\n", true) ||
        syncPath(to, true))
        return finish(Outcome::Failed, "cannot write " + marker.string());

    const bool fromIsLink = fs::is_symlink(fs::symlink_status(from, ec));
    for (const fs::path& f : moved) {
        const fs::path original = from / f;
        const fs::path copy = to / f;
        std::error_code sameError;
        const bool sameFile = fs::equivalent(original, copy, sameError);
        if (fromIsLink || sameFile || !detail::sameContent(original, copy)) {
            result.stayed.push_back(f.string());
            continue;
        }
        fs::remove(original, ec);
    }
    for (const fs::path& f : conflicts)
        result.stayed.push_back(f.string() + " (other content in the new place)");
    for (const fs::path& f : others)
        result.stayed.push_back(f.string() + " (not a plain file)");

    if (!fromIsLink) {
        std::vector<fs::path> folderList;
        for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (fs::is_directory(it->symlink_status(typeError)) && !typeError)
                folderList.push_back(it->path());
        }
        std::stable_sort(folderList.begin(), folderList.end(), [](const fs::path& a, const fs::path& b) {
            return a.native().size() > b.native().size();
        });
        for (const fs::path& folder : folderList)
            ::rmdir(folder.c_str()); // only empty folders go; the rest shows up below
    }

    bool remaining = false;
    {
        std::error_code walkError;
        for (fs::recursive_directory_iterator it(from, walkError), end; !walkError && it != end;
             it.increment(walkError)) {
            std::error_code typeError;
            if (it->is_directory(typeError) && !typeError)
                continue;
            remaining = true;
            const std::string relative = it->path().lexically_relative(from).string();
            if (!listed(result.stayed, relative))
                result.stayed.push_back(relative + " (new since the move)");
        }
        // What could not be looked at may still hold data.
        if (walkError)
            remaining = true;
    }

    if (result.stayed.empty() && !remaining && !fromIsLink) {
        ::rmdir(from.c_str());
        result.outcome = Outcome::Moved;
    } else {
        result.outcome = Outcome::MovedWithLeftovers;
        writeFile(from / kNoticeName, noticeText(options.to, result.stayed), false);
        result.message = std::to_string(result.stayed.size()) + " item(s) stayed in " + fromText + " (see " +
                         kNoticeName + ")";
    }
    result.folder = options.to;
    return result;
}

namespace detail {

FileLock::~FileLock() {
    if (fd >= 0)
        ::close(fd);
}

bool FileLock::acquire(const fs::path& lockPath, int waitMs, bool& busy, std::error_code* error) {
    busy = false;
    if (error)
        error->clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    if (fd >= 0)
        ::close(fd);
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    while (true) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        const int cause = errno;
        if (cause == EINTR)
            continue;
        if (cause != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            if (cause == EWOULDBLOCK)
                busy = true;
            else if (error)
                *error = std::error_code(cause, std::system_category());
            ::close(fd);
            fd = -1;
            return false;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

void removeStaleParts(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!fs::is_directory(it->symlink_status(typeError)) && it->path().extension() == kPartSuffix)
            stale.push_back(it->path());
    }
    for (const fs::path& p : stale)
        fs::remove(p, ec);
}

bool sameContent(const fs::path& a, const fs::path& b) {
    std::error_code ecA, ecB;
    const std::uintmax_t sizeA = fs::file_size(a, ecA);
    const std::uintmax_t sizeB = fs::file_size(b, ecB);
    if (ecA || ecB || sizeA != sizeB)
        return false;
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    std::vector<char> bufferA(kCompareChunk);
    std::vector<char> bufferB(kCompareChunk);
    while (true) {
        fa.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
        fb.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
        const std::streamsize na = fa.gcount();
        const std::streamsize nb = fb.gcount();
        if (na != nb || !std::equal(bufferA.begin(), bufferA.begin() + na, bufferB.begin()))
            return false;
        if (na == 0 || fa.eof() || fb.eof())
            return fa.eof() == fb.eof() && !fa.bad() && !fb.bad();
    }
}

bool copyOne(const fs::path& src, const fs::path& dst, std::string& errorText) {
    std::error_code ec;
    fs::create_directories(dst.parent_path(), ec);
    fs::path temporary = dst;
    temporary += kPartSuffix;
    fs::remove(temporary, ec);
    ec.clear();
    if (!fs::copy_file(src, temporary, fs::copy_options::overwrite_existing, ec) || ec) {
        errorText = "cannot copy " + src.string() + ": " + ec.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    fs::rename(temporary, dst, ec);
    if (ec) {
        errorText = "cannot place " + dst.string() + ": " + ec.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

std::string now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    char buffer[64] = {};
    if (::localtime_r(&t, &local))
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

} // namespace detail
} // namespace kel::datamove
