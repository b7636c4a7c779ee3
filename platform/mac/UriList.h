#pragma once
// File URI lists as drops and the clipboard carry them (lines of URIs separated by CR LF).

#include <string>
#include <vector>

namespace kel {

// The absolute local paths of the list's file URIs, in order. Comments, other schemes, remote hosts, bad
// escapes, NUL bytes and relative paths are skipped line by line.
std::vector<std::string> decodeUriList(const std::string& list);
// "file://" and the path with every byte outside [A-Za-z0-9/._~-] percent-encoded.
std::string encodeFileUri(const std::string& path);

} // namespace kel
