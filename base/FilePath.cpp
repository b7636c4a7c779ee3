/*
 * Turns text into an absolute, lexically normal path and reads whole regular files under a size
 * cap. `resolve` expands a leading "~" through `homeDirectory`, which tries an absolute HOME, then
 * the user-database lookup, then HOME as it stands. `isAbsolute` counts "~" as absolute, so
 * `resolveChild` resolves such a child on its own. The lookup lives in one function-local static
 * that `replaceUserDatabase` swaps and `userDatabaseHome` reads.
 */
#include "base/FilePath.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kel {

namespace fs = std::filesystem;

namespace {

// A path made of nothing but separators ("//", "///") is the root; the library keeps "//" as it is.
bool onlySeparators(const std::string& s) {
    return !s.empty() && s.find_first_not_of('/') == std::string::npos;
}

std::function<std::string()>& userDatabase() {
    // Empty until `replaceUserDatabase` sets it; while empty, `userDatabaseHome` asks getpwuid.
    static std::function<std::string()> lookup;
    return lookup;
}

} // namespace

FilePath FilePath::resolve(const Text& path) {
    FilePath result;
    if (path.empty())
        return result;
    std::string text = path.str();
    // Only "~" and "~/…" expand, never "~name"; substr(1) keeps the separator, so "~/a" with HOME
    // "/h" gives "/h/a".
    if (text == "~" || text.starts_with("~/"))
        text = filepath_detail::homeDirectory() + text.substr(1);
    fs::path p(text);
    if (!p.has_root_directory()) {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        // When the current folder cannot be read, the path stays relative.
        if (!ec)
            p = cwd / p;
    }
    p = filepath_detail::withoutTrailingSeparator(p.lexically_normal());
    std::string out = p.string();
    if (onlySeparators(out))
        out = "/";
    result.text = Text(std::move(out));
    return result;
}

bool FilePath::isAbsolute(const Text& path) {
    const std::string& s = path.str();
    if (s.empty())
        return false;
    if (s == "~" || s.starts_with("~/"))
        return true;
    return fs::path(s).has_root_directory();
}

FilePath FilePath::resolveChild(const Text& child) const {
    if (isAbsolute(child))
        return resolve(child);
    fs::path p(text.str());
    if (!child.empty())
        p /= fs::path(child.str());
    // An empty child resolves this path itself.
    return resolve(Text(p.string()));
}

std::optional<std::string> FilePath::readText() const {
    if (text.empty())
        return std::nullopt;
    // Non-blocking so that a FIFO at this name cannot stall the open; only regular files are read.
    int fd = ::open(text.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kReadLimit) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    // The loop ends only after the text passes kReadLimit, so a file that grew after fstat is
    // caught below instead of being cut short.
    while (out.size() <= kReadLimit) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (out.size() > kReadLimit) // grew while being read
        return std::nullopt;
    return out;
}

namespace filepath_detail {

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // A relative HOME falls through to the database.
    if (std::string fromDatabase = userDatabaseHome(); !fromDatabase.empty())
        return fromDatabase;
    return home ? home : "";
}

std::string absoluteHome() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    std::string fromDatabase = userDatabaseHome();
    // Unlike homeDirectory, a relative HOME or database entry is never returned.
    return fromDatabase.starts_with('/') ? fromDatabase : std::string();
}

std::string userDatabaseHome() {
    if (const std::function<std::string()>& lookup = userDatabase(); lookup)
        return lookup();
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

void replaceUserDatabase(std::function<std::string()> lookup) {
    userDatabase() = std::move(lookup);
}

fs::path withoutTrailingSeparator(const fs::path& path) {
    // "/a/b/" becomes "/a/b"; "/" has no relative part and stays.
    if (!path.empty() && path.filename().empty() && !path.relative_path().empty())
        return path.parent_path();
    return path;
}

} // namespace filepath_detail
} // namespace kel
