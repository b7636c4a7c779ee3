#include "app/ReportFiles.h"

#include "base/FileReplace.h"

#include <string>

namespace kelspende::ui {
namespace {

using kel::filereplace::Links;
using kel::filereplace::Staged;

} // namespace

std::string reportBase(const std::string& folder, const std::string& fileBase) {
    const bool needsSeparator = !folder.empty() && folder.back() != '/' && folder.back() != '\\';
    return folder + (needsSeparator ? "/" : "") + fileBase;
}

bool saveReportFiles(const std::string& base, const std::string& json, const std::string& text) {
    Staged jsonFile = Staged::write(base + ".json", json, Links::Follow);
    if (jsonFile.error())
        return false;
    Staged textFile = Staged::write(base + ".txt", text, Links::Follow);
    if (textFile.error())
        return false;
    // Both targets are looked at before either is replaced, so a folder at the second name cannot leave a
    // new .json beside an old .txt.
    if (jsonFile.checkTarget() || textFile.checkTarget())
        return false;
    if (jsonFile.commit())
        return false;
    return !textFile.commit();
}

} // namespace kelspende::ui
