#include "app/ReportFiles.h"

#include "base/FilePath.h"
#include "base/FileReplace.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kelspende::ui {
namespace {

using kel::filereplace::Links;
using kel::filereplace::Staged;

constexpr const char* kBlanks = " \t\r\n";

// The index just past the JSON string that opens at `start`; npos when it never closes.
std::size_t stringEnd(const std::string& text, std::size_t start) {
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string::npos;
}

// Anything at the name counts, a dangling link too; only a name that is certainly absent is free.
bool present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool holdsReportOf(const std::filesystem::path& jsonFile, const std::string& device) {
    const std::optional<std::string> text = kel::FilePath::resolve(kel::Text(jsonFile.string())).readText();
    return text && reportDevice(*text) == device;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// What a name is to a save of `device`'s report.
enum class NameUse { Free, Own, Taken };

// A name that holds this device's report is replaced. One reached through another user's link is no report
// of this user's, whatever the link leads to; nor is one whose two names end at the same file, which would
// get both reports.
NameUse useOf(const std::string& base, const std::optional<std::string>& device) {
    const std::string jsonPath = base + ".json";
    const std::string textPath = base + ".txt";
    if (!present(jsonPath) && !present(textPath))
        return NameUse::Free;
    std::error_code jsonError;
    std::error_code textError;
    const std::filesystem::path jsonFile = kel::filereplace::finalTarget(jsonPath, Links::Follow, jsonError);
    const std::filesystem::path textFile = kel::filereplace::finalTarget(textPath, Links::Follow, textError);
    if (!device || jsonError || textError || sameFile(jsonFile, textFile))
        return NameUse::Taken;
    return holdsReportOf(jsonFile, *device) ? NameUse::Own : NameUse::Taken;
}

std::string numberedName(const std::string& fileBase, int number) {
    return number == 1 ? fileBase : fileBase + "-" + std::to_string(number);
}

// Removes the file at `path` only while it is `file`: another save may have put its own there since.
void removeIfStill(const std::string& path, kel::filereplace::FileId file) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        kel::filereplace::FileId{info.st_dev, info.st_ino} == file)
        ::unlink(path.c_str());
}

// The folders the two files went to; their sync is the last step, and its failure fails nothing.
void syncFoldersOf(const Staged& jsonFile, const Staged& textFile) {
    const std::filesystem::path jsonFolder = kel::filereplace::folderOf(jsonFile.target());
    const std::filesystem::path textFolder = kel::filereplace::folderOf(textFile.target());
    kel::filereplace::syncFolder(jsonFolder);
    if (textFolder != jsonFolder)
        kel::filereplace::syncFolder(textFolder);
}

} // namespace

std::string reportBase(const std::string& folder, const std::string& fileBase) {
    const bool needsSeparator = !folder.empty() && folder.back() != '/' && folder.back() != '\\';
    return folder + (needsSeparator ? "/" : "") + fileBase;
}

std::optional<std::string> reportDevice(const std::string& json) {
    int depth = 0;
    std::size_t i = 0;
    while (i < json.size()) {
        const char c = json[i];
        if (c != '"') {
            depth += (c == '{' || c == '[') ? 1 : (c == '}' || c == ']') ? -1 : 0;
            ++i;
            continue;
        }
        const std::size_t end = stringEnd(json, i);
        if (end == std::string::npos)
            return std::nullopt;
        const std::size_t colon = json.find_first_not_of(kBlanks, end);
        const bool isKey = colon != std::string::npos && json[colon] == ':';
        if (depth == 1 && isKey && json.compare(i, end - i, "\"device\"") == 0) {
            const std::size_t value = json.find_first_not_of(kBlanks, colon + 1);
            if (value == std::string::npos || json[value] != '"')
                return std::nullopt;
            const std::size_t valueEnd = stringEnd(json, value);
            if (valueEnd == std::string::npos)
                return std::nullopt;
            return json.substr(value, valueEnd - value);
        }
        i = end;
    }
    return std::nullopt;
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
    // Both renames come before the folders are synced: a folder that cannot be synced (a drop box) fails no
    // save whose files are in place, and cannot stop the .txt from following the .json.
    if (jsonFile.replaceTarget() || textFile.replaceTarget())
        return false;
    syncFoldersOf(jsonFile, textFile);
    return true;
}

Saving saveNewReportFiles(const std::string& base, const std::string& json, const std::string& text) {
    const std::string jsonPath = base + ".json";
    const std::string textPath = base + ".txt";
    const auto failure = [&] {
        return present(jsonPath) || present(textPath) ? Saving::NameTaken : Saving::Failed;
    };
    Staged jsonFile = Staged::write(jsonPath, json, Links::Refuse);
    if (jsonFile.error())
        return failure();
    Staged textFile = Staged::write(textPath, text, Links::Refuse);
    if (textFile.error() || jsonFile.createTarget())
        return failure();
    if (textFile.createTarget()) {
        removeIfStill(jsonPath, jsonFile.file());
        return failure();
    }
    syncFoldersOf(jsonFile, textFile);
    return Saving::Saved;
}

std::optional<std::string> saveReport(const std::string& folder, const std::string& fileBase,
                                      const std::string& json, const std::string& text) {
    const std::optional<std::string> device = reportDevice(json);
    for (int number = 1; number <= kLastReportNumber; ++number) {
        const std::string name = numberedName(fileBase, number);
        const std::string base = reportBase(folder, name);
        Saving saving = Saving::NameTaken;
        switch (useOf(base, device)) {
        case NameUse::Free:
            saving = saveNewReportFiles(base, json, text);
            break;
        case NameUse::Own:
            saving = saveReportFiles(base, json, text) ? Saving::Saved : Saving::Failed;
            break;
        case NameUse::Taken:
            break;
        }
        if (saving == Saving::Saved)
            return name;
        if (saving == Saving::Failed)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kelspende::ui
