#pragma once
// An absolute, lexically normalised UTF-8 path, resolved once when it is built ("~" expanded, relative paths
// taken against the current folder, no trailing separator), and whole-file reading.

#include "base/Text.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kel {

class FilePath {
public:
    // Files above this size are not read: a settings file never comes near it, and an endless or huge file
    // must not fill memory.
    static constexpr std::size_t kReadLimit = 16u << 20;

    FilePath() = default;

    static FilePath resolve(const Text& path);
    // False for an empty text; true for "~", "~/..." and paths that begin with "/".
    static bool isAbsolute(const Text& path);
    // An absolute child is resolved on its own; a relative one is appended to this path and resolved.
    FilePath resolveChild(const Text& child) const;
    // The whole file's bytes, unchanged. No value when the file cannot be opened, is not a regular file or is
    // larger than kReadLimit; an empty file gives an empty string.
    std::optional<std::string> readText() const;

    Text text;
};

namespace filepath_detail {

// HOME when it is an absolute path, else the user database's home folder, else HOME as it is ("" when unset).
std::string homeDirectory();
// HOME when it is an absolute path, else the user database's home folder when that is absolute; "" when there
// is no absolute home. Settings and saved files go only below such a folder, never below the current one.
std::string absoluteHome();
// The current user's home folder from the user database; "" when there is no entry.
std::string userDatabaseHome();
// Stands in for the user database (tests, so that they never reach the machine's own home); an empty function
// restores it. Not for use while another thread asks for a home folder.
void replaceUserDatabase(std::function<std::string()> lookup);
// Drops a trailing separator unless the path is only a root.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path);

} // namespace filepath_detail
} // namespace kel
