// The clipboard formats that carry files.

#include "platform/mac/ClipboardFiles.h"

#include "platform/mac/UriList.h"

namespace kel::clipboard {

// Builds all four formats in one pass, in path order. With no non-empty path, copiedFiles is only
// "copy" or "cut", and uriList and plainPaths stay empty.
FileFormats formatFiles(const std::vector<std::string>& paths, bool cut) {
    FileFormats f;
    f.copiedFiles = cut ? "cut" : "copy";
    f.cutMarker = cut ? "1" : "0";
    for (const std::string& p : paths) {
        if (p.empty())
            continue;
        const std::string uri = encodeFileUri(p);
        f.uriList += uri + "\r\n";
        f.copiedFiles += "\n" + uri;
        // LF goes before every path but the first, so there is no trailing LF: {"/a", "", "/b"}
        // gives "/a\n/b".
        if (!f.plainPaths.empty())
            f.plainPaths += '\n';
        f.plainPaths += p;
    }
    return f;
}

bool setFiles(const std::vector<std::string>&, bool) {
    return false;
}

void clearFiles() {}

} // namespace kel::clipboard
