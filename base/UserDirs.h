#pragma once
// The user's well-known folders as the desktop records them in "user-dirs.dirs" (lines such as
// XDG_DOCUMENTS_DIR="$HOME/Documents"). The file is read as data, never run: a value counts only when it is
// quoted and is either absolute or starts with $HOME; no other expansion takes place.

#include <optional>
#include <string>
#include <string_view>

namespace kel::userdirs {

// The folder that `key` (e.g. "XDG_DOCUMENTS_DIR") names in the file's text, with a leading $HOME replaced by
// `home` (which must be absolute for such a value to count). The last valid line for the key wins; lines that
// are malformed, unquoted, relative or use any other expansion are skipped. No value when none is left.
std::optional<std::string> find(std::string_view fileText, std::string_view key, std::string_view home);

// The documents folder from "user-dirs.dirs" in `configHome` (which must be absolute); no value when the file
// is missing, not a regular file, unreadable, oversized or does not name one.
std::optional<std::string> documentsFolder(const std::string& configHome, const std::string& home);

} // namespace kel::userdirs
