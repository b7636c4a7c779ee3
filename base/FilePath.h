#pragma once
// An absolute, lexically normalised UTF-8 path, resolved once when it is built ("~" expanded, relative paths
// taken against the current folder, no trailing separator), and whole-file reading.

#include "base/Text.h"

#include <cstddef>
#include <filesystem>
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
// Drops a trailing separator unless the path is only a root.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path);

} // namespace filepath_detail
} // namespace kel
