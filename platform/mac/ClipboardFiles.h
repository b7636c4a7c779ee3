#pragma once
// The clipboard formats that carry files. Files on the clipboard are not offered by this platform.

#include <string>
#include <vector>

namespace kel::clipboard {

struct FileFormats {
    std::string uriList;     // each path's URI followed by CR LF
    std::string copiedFiles; // "copy" or "cut", then LF and a URI per path
    std::string plainPaths;  // the paths joined by LF
    std::string cutMarker;   // "1" for cut, "0" for copy
};

// Empty paths are skipped.
FileFormats formatFiles(const std::vector<std::string>& paths, bool cut);
// Always false here: the clipboard of this platform takes text only.
bool setFiles(const std::vector<std::string>& paths, bool cut);
void clearFiles();

} // namespace kel::clipboard
