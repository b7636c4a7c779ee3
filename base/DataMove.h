#pragma once
// Moves an old data folder's content into a new one, once, under a lock file: copies are staged, synced and
// compared byte for byte before any original goes, and whatever cannot be moved safely stays, listed in a notice.
// Blocks its thread for the whole move, including the lock wait.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace kel::datamove {

struct Options {
    std::filesystem::path from;
    std::filesystem::path to;
    int lockWaitMs = 0;
    // Verifies one copied file (in the staging folder, with its path relative to `from`); non-empty: an
    // error.
    std::function<std::string(const std::filesystem::path& staged, const std::filesystem::path& relative)>
        check;
    // Rewrites paths in the copied data (staging folder, from, to) before it goes live; non-empty: an error.
    std::function<std::string(const std::filesystem::path& staging, const std::filesystem::path& from,
                              const std::filesystem::path& to)>
        rewrite;
};

enum class Outcome : int {
    NothingToDo = 0,
    AlreadyMoved = 1,
    Moved = 2,
    MovedWithLeftovers = 3,
    Busy = 4,
    Failed = 5
};

struct Result {
    Outcome outcome = Outcome::NothingToDo;
    std::string message;             // empty when there is nothing to say
    std::filesystem::path folder;    // the folder to use from now on
    std::vector<std::string> stayed; // paths relative to `from` left in the old folder, some with a reason
};

Result migrate(const Options& options);

namespace detail {

// An exclusive advisory lock on a lock file; released when the descriptor closes.
struct FileLock {
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Waits up to waitMs, retrying every 50 ms; `busy` is set when the wait ran out. Any other failure leaves
    // `busy` false and, when error is given, stores the system's error there.
    bool acquire(const std::filesystem::path& lockPath, int waitMs, bool& busy,
                 std::error_code* error = nullptr);

    int fd = -1;
};

// Removes every "*.kel-part" file below folder, ignoring errors.
void removeStaleParts(const std::filesystem::path& folder);
// Same size and the same bytes; false when either cannot be read.
bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b);
// Copies src to dst through "dst.kel-part"; on failure sets errorText and removes the temporary file.
bool copyOne(const std::filesystem::path& src, const std::filesystem::path& dst, std::string& errorText);
// The local time as "%Y-%m-%d %H:%M:%S".
std::string now();

} // namespace detail
} // namespace kel::datamove
