#pragma once
// Replacing a whole file so that a reader only ever sees the old bytes or the new ones: the new bytes go into
// a fresh hidden temporary beside the file, every write and the close are checked, the temporary is synced
// and renamed over the file, then the folder is synced. Any failure up to the rename leaves the old file and
// no temporary; once the rename is done the new file is in place, and a folder that cannot be synced after it
// does not undo that.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>

namespace kel::filereplace {

// Which file a name holds: two names hold the same file when both numbers agree.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// What a symbolic link at the path means: Follow replaces the file at the end of its chain, in that file's
// own folder, so the link stays a link; Refuse fails (ELOOP) rather than touch anything a link points at.
// Follow follows only the links of the user running the program (a dotfile manager's links are the user's
// own): a chain with a link of anyone else's fails (EACCES), as anyone who may write the folder could have
// set it to point anywhere.
enum class Links { Follow, Refuse };

// New bytes written to a temporary and waiting to be put in place. The temporary goes with the object unless
// it was put in place.
class Staged {
public:
    // Writes bytes into a new temporary, created exclusively, beside the file that `path` names. A replaced
    // file's mode carries over; a new file gets 0666 less the umask. Before that, temporaries of ours in the
    // same folder that were left behind are removed (see removeStaleTemporaries).
    static Staged write(const std::filesystem::path& path, std::string_view bytes, Links links);

    Staged(Staged&& other) noexcept;
    Staged& operator=(Staged&& other) noexcept;
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;
    ~Staged();

    // The system's error while staging; empty when the temporary is ready.
    std::error_code error() const { return error_; }
    // The file the temporary replaces: the path itself, or the end of its chain of links.
    const std::filesystem::path& target() const { return target_; }
    // Whether the target may be replaced now: it is absent or a regular file (EISDIR for a folder, EEXIST for
    // any other kind).
    std::error_code checkTarget() const;
    // Renames the temporary over the target after checkTarget. The folder is not synced, so that two files
    // can both be renamed before one syncFolder.
    std::error_code replaceTarget();
    // Puts the temporary at the target only while nothing is there, never replacing what is: EEXIST when
    // something is there or appears meanwhile. Where a file system refuses to rename without replacing (as
    // some network ones do), the temporary is linked to the target and then removed; where it refuses links
    // as well, it is renamed once the name was seen still free. The folder is not synced.
    std::error_code createTarget();
    // replaceTarget, then syncFolder. Once the rename is done the file is saved: a folder that cannot be
    // opened or synced then (a drop box, which its user may write but not list) does not fail the commit.
    std::error_code commit();
    // The staged file, which it stays once it is in place.
    FileId file() const { return file_; }

private:
    Staged() = default;
    std::error_code place(bool replacing);
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::error_code error_;
    FileId file_;
};

// Stages and commits in one go.
std::error_code replace(const std::filesystem::path& path, std::string_view bytes, Links links);

// Syncs a folder, so that the renames in it last. A file system that cannot sync folders (EINVAL) counts as
// synced; any other failure, opening the folder included, is the result.
std::error_code syncFolder(const std::filesystem::path& folder);

// The folder a file lies in: "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);

// The file at the end of a path's chain of links, as `links` allows: the path itself when it is no link, the
// last name of the chain when nothing is there. `error` says why a chain may not be followed.
std::filesystem::path finalTarget(const std::filesystem::path& path, Links links, std::error_code& error);

namespace detail {

// ".kel-" + name + "." + pid + "-" + serial + ".part"; a very long name is cut so the result stays a valid
// file name.
std::string temporaryName(std::string_view name, long pid, unsigned long serial);
// The serial the next temporary of this process tries first.
unsigned long nextSerial();
// The writer's process id in one of our temporaries' names; no value for any other name.
std::optional<long> writerOf(std::string_view name);
// Removes the regular files in folder that are our temporaries, whose writer process no longer exists and
// that were not modified for an hour: a process id seen from another PID namespace or another machine sharing
// the folder may be gone here while its writer still runs.
void removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace detail
} // namespace kel::filereplace
