#include "base/DataMove.h"

#include "base/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <optional>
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

std::error_code syncFile(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {errno, std::system_category()};
    std::error_code result;
    if (::fsync(fd) != 0)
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

// One run of the move: the paths it works on, what it found, and the result it builds. Each phase below
// either lets the run go on or ends it with a result; nothing in `from` is touched before the marker exists.
struct Move {
    explicit Move(const Options& o)
        : options(o), from(tidy(o.from)), to(tidy(o.to)), fromText(o.from.string()), toText(o.to.string()),
          parent(to.parent_path()), staging(to.string() + ".part") {
        result.folder = o.to;
    }

    // Ends the run with the old folder still in use.
    Result finish(Outcome outcome, std::string message) {
        result.outcome = outcome;
        result.message = std::move(message);
        result.folder = options.from;
        return result;
    }
    // Ends the run after a failure once staging began: a fresh staging folder goes again.
    Result fail(std::string message) {
        if (freshStaging) {
            std::error_code ignored;
            fs::remove_all(staging, ignored);
        }
        return finish(Outcome::Failed, std::move(message));
    }
    Result nothingToDo(const fs::path& folder) {
        result.outcome = Outcome::NothingToDo;
        result.folder = folder;
        return result;
    }
    Result alreadyMoved() {
        result.outcome = Outcome::AlreadyMoved;
        return result;
    }

    const Options& options;
    const fs::path from;
    const fs::path to;
    const std::string fromText;
    const std::string toText;
    const fs::path parent;
    const fs::path staging; // beside `to`, used when `to` did not exist
    fs::path stage;         // where the copies go: `to` itself or the staging folder
    bool toExisted = false;
    bool freshStaging = false;
    detail::FileLock lock;
    std::vector<fs::path> files;     // regular files below `from`, relative to it
    std::vector<fs::path> others;    // links, devices, pipes and sockets below `from`
    std::vector<fs::path> moved;     // files whose copy is (or already was) in the new place
    std::vector<fs::path> conflicts; // files the new place holds with other content
    Result result;
};

// A value ends the run with that result; no value lets it go on.
using Step = std::optional<Result>;

// Whether there is anything to move at all, before any lock or folder is made.
Step checkPaths(Move& m) {
    std::error_code ec;
    if (!m.to.empty() && present(m.to / kMarkerName))
        return m.alreadyMoved();
    if (m.from.empty() || m.to.empty() || !fs::is_directory(m.from, ec))
        return m.result;
    // One folder reached by two names, or one inside the other: moving would delete the only copy.
    if (overlaps(m.from, m.to))
        return m.nothingToDo(fs::equivalent(m.from, m.to, ec) ? m.options.to : m.options.from);
    const fs::path toName = m.to.filename();
    if (toName.empty() || toName == "." || toName == "..")
        return m.nothingToDo(m.options.from);
    if (switchedOff()) {
        m.result.folder = m.options.from;
        m.result.message = "migration switched off (KEL_NO_MIGRATION)";
        return m.result;
    }
    return std::nullopt;
}

// The lock beside the new folder, then a second look: another process may have finished meanwhile.
Step takeLock(Move& m) {
    std::error_code ec;
    if (!m.parent.empty()) {
        fs::create_directories(m.parent, ec);
        if (ec)
            return m.finish(Outcome::Failed, "cannot create " + m.parent.string() + ": " + ec.message());
    }
    bool busy = false;
    std::error_code lockError;
    const fs::path lockFile = m.parent / ("." + m.to.filename().string() + ".migrate.lock");
    if (!m.lock.acquire(lockFile, m.options.lockWaitMs, busy, &lockError)) {
        if (busy)
            return m.finish(Outcome::Busy, "another process is moving " + m.fromText + " to " + m.toText +
                                               "; the old place stays in use");
        if (lockError)
            return m.finish(Outcome::Failed,
                            "cannot take the lock for " + m.toText + ": " + lockError.message());
        return m.finish(Outcome::Failed, "cannot take the lock for " + m.toText);
    }
    if (present(m.to / kMarkerName))
        return m.alreadyMoved();
    if (!fs::is_directory(m.from, ec))
        return m.result;
    return std::nullopt;
}

// Every entry below the old folder, links not followed: regular files to move, everything else to leave.
Step listOldFolder(Move& m) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(m.from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const fs::file_status status = it->symlink_status(typeError);
        if (typeError) {
            ec = typeError;
            break;
        }
        if (fs::is_directory(status))
            continue;
        (fs::is_regular_file(status) ? m.files : m.others).push_back(it->path().lexically_relative(m.from));
    }
    if (ec)
        return m.finish(Outcome::Failed, "cannot read " + m.fromText + ": " + ec.message());
    return std::nullopt;
}

// A fresh staging folder beside a new folder that does not exist yet, or the existing new folder itself
// without the half-written copies of an earlier run.
Step prepareStaging(Move& m) {
    std::error_code ec;
    m.toExisted = fs::exists(m.to, ec);
    m.stage = m.toExisted ? m.to : m.staging;
    if (!m.toExisted) {
        // The staging folder is removed and rebuilt; it must not hold the data being moved.
        if (overlaps(m.from, m.staging))
            return m.nothingToDo(m.options.from);
        m.freshStaging = true;
        fs::remove_all(m.staging, ec);
        fs::create_directory(m.staging, ec);
    } else if (!fs::is_directory(m.to, ec)) {
        return m.finish(Outcome::Failed, m.toText + " exists and is not a folder");
    } else {
        detail::removeStaleParts(m.stage);
    }
    return std::nullopt;
}

// Copies every file into the staging place; a file the existing new folder already holds is not copied.
Step stageCopies(Move& m) {
    if (Step end = prepareStaging(m))
        return end;
    for (const fs::path& f : m.files) {
        const fs::path destination = m.stage / f;
        if (m.toExisted && present(destination)) {
            (detail::sameContent(m.from / f, destination) ? m.moved : m.conflicts).push_back(f);
            continue;
        }
        std::string errorText;
        if (!detail::copyOne(m.from / f, destination, errorText))
            return m.fail(errorText);
        m.moved.push_back(f);
    }
    return std::nullopt;
}

// Every copy equals its original and passes the hooks, and every copy and every folder that received one
// reaches the disk before the marker can exist.
Step verifyCopies(Move& m) {
    for (const fs::path& f : m.moved)
        if (!detail::sameContent(m.from / f, m.stage / f))
            return m.fail("the copy of " + f.string() +
                          " differs from the original (changed while copying?)");
    if (m.options.check) {
        for (const fs::path& f : m.moved) {
            const std::string answer = m.options.check(m.stage / f, f);
            if (!answer.empty())
                return m.fail("check of " + f.string() + " failed: " + answer);
        }
    }
    if (m.options.rewrite) {
        const std::string answer = m.options.rewrite(m.stage, m.options.from, m.options.to);
        if (!answer.empty())
            return m.fail("rewriting paths failed: " + answer);
    }
    std::set<fs::path> folders{m.stage};
    for (const fs::path& f : m.moved) {
        if (std::error_code syncError = syncFile(m.stage / f))
            return m.fail("cannot sync " + (m.stage / f).string() + ": " + syncError.message());
        for (fs::path p = f.parent_path(); !p.empty(); p = p.parent_path())
            folders.insert(m.stage / p);
    }
    for (const fs::path& folder : folders)
        if (std::error_code syncError = filereplace::syncFolder(folder))
            return m.fail("cannot sync " + folder.string() + ": " + syncError.message());
    return std::nullopt;
}

// The staging folder becomes the new folder, then the marker says the data is there.
Step putInPlace(Move& m) {
    if (!m.toExisted) {
        std::error_code ec;
        fs::rename(m.staging, m.to, ec);
        if (ec)
            return m.fail("cannot put " + m.toText + " in place: " + ec.message());
        m.freshStaging = false;
        const fs::path folder = filereplace::folderOf(m.to);
        if (std::error_code syncError = filereplace::syncFolder(folder))
            return m.finish(Outcome::Failed, "cannot sync " + folder.string() + ": " + syncError.message());
    }
    const fs::path marker = m.to / kMarkerName;
    const std::string line = "moved from " + m.fromText + " on " + detail::now() + "\n";
    if (filereplace::replace(marker, line, filereplace::Links::Refuse))
        return m.finish(Outcome::Failed, "cannot write " + marker.string());
    return std::nullopt;
}

// Removes each original whose copy is in place and still equal; what cannot go is listed with its reason.
void removeOriginals(Move& m) {
    std::error_code ec;
    const bool fromIsLink = fs::is_symlink(fs::symlink_status(m.from, ec));
    for (const fs::path& f : m.moved) {
        const fs::path original = m.from / f;
        const fs::path copy = m.to / f;
        std::error_code sameError;
        const bool sameFile = fs::equivalent(original, copy, sameError);
        if (fromIsLink || sameFile || !detail::sameContent(original, copy)) {
            m.result.stayed.push_back(f.string());
            continue;
        }
        fs::remove(original, ec);
    }
    for (const fs::path& f : m.conflicts)
        m.result.stayed.push_back(f.string() + " (other content in the new place)");
    for (const fs::path& f : m.others)
        m.result.stayed.push_back(f.string() + " (not a plain file)");
}

// Removes the emptied folders below `from`, deepest first; only empty folders go.
void removeEmptyFolders(const fs::path& from) {
    std::error_code ec;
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
        ::rmdir(folder.c_str()); // only empty folders go; the rest shows up as remaining
}

// Whether anything but folders is left below `from`; entries not yet listed are added as new since the move.
bool listRemaining(const fs::path& from, std::vector<std::string>& stayed) {
    bool remaining = false;
    std::error_code walkError;
    for (fs::recursive_directory_iterator it(from, walkError), end; !walkError && it != end;
         it.increment(walkError)) {
        std::error_code typeError;
        if (it->is_directory(typeError) && !typeError)
            continue;
        remaining = true;
        const std::string relative = it->path().lexically_relative(from).string();
        if (!listed(stayed, relative))
            stayed.push_back(relative + " (new since the move)");
    }
    // What could not be looked at may still hold data.
    return remaining || static_cast<bool>(walkError);
}

// Empties what is left of the old folder, or leaves a notice there naming what stayed.
Result settleLeftovers(Move& m) {
    std::error_code ec;
    const bool fromIsLink = fs::is_symlink(fs::symlink_status(m.from, ec));
    if (!fromIsLink)
        removeEmptyFolders(m.from);
    const bool remaining = listRemaining(m.from, m.result.stayed);
    if (m.result.stayed.empty() && !remaining && !fromIsLink) {
        ::rmdir(m.from.c_str());
        m.result.outcome = Outcome::Moved;
    } else {
        m.result.outcome = Outcome::MovedWithLeftovers;
        filereplace::replace(m.from / kNoticeName, noticeText(m.options.to, m.result.stayed),
                             filereplace::Links::Refuse);
        m.result.message = std::to_string(m.result.stayed.size()) + " item(s) stayed in " + m.fromText +
                           " (see " + kNoticeName + ")";
    }
    m.result.folder = m.options.to;
    return m.result;
}

} // namespace

Result migrate(const Options& options) {
    Move move(options);
    for (Step (*phase)(Move&) : {checkPaths, takeLock, listOldFolder, stageCopies, verifyCopies, putInPlace})
        if (Step end = phase(move))
            return *end;
    removeOriginals(move);
    return settleLeftovers(move);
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
