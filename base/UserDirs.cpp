#include "base/UserDirs.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace kel::userdirs {

namespace {

// A real file holds a few hundred bytes; anything far larger is not one.
constexpr std::size_t kFileLimit = 64 * 1024;

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

struct Value {
    bool underHome = false; // the text began with $HOME, which is not part of `rest`
    std::string rest;
};

// The text between the double quotes with backslash escapes undone; no value when the quoting is broken,
// something follows the closing quote, it holds a control character, or it asks for any expansion other than
// a leading $HOME.
std::optional<Value> unquote(std::string_view quoted) {
    if (quoted.size() < 2 || quoted.front() != '"')
        return std::nullopt;
    Value value;
    std::size_t i = 1;
    if (quoted.substr(1, 5) == "$HOME") {
        value.underHome = true;
        i += 5;
    }
    for (; i < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '"')
            return i + 1 == quoted.size() ? std::optional<Value>(value) : std::nullopt;
        if (c == '\\') {
            if (++i == quoted.size())
                return std::nullopt;
            c = quoted[i];
        } else if (c == '$' || c == '`') {
            return std::nullopt;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
        value.rest.push_back(c);
    }
    return std::nullopt;
}

// The folder a quoted value names, or no value when it is neither absolute nor under an absolute home.
std::optional<std::string> folderOf(std::string_view quoted, std::string_view home) {
    const std::optional<Value> value = unquote(quoted);
    if (!value)
        return std::nullopt;
    if (!value->underHome)
        return !value->rest.empty() && value->rest.front() == '/' ? std::optional<std::string>(value->rest)
                                                                  : std::nullopt;
    if (home.empty() || home.front() != '/' || (!value->rest.empty() && value->rest.front() != '/'))
        return std::nullopt;
    std::string folder(home);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (value->rest.size() > 1)
        folder += folder == "/" ? value->rest.substr(1) : value->rest;
    return folder;
}

} // namespace

std::optional<std::string> find(std::string_view fileText, std::string_view key, std::string_view home) {
    std::optional<std::string> found;
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        std::string_view line = trimmed(fileText.substr(0, end));
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
            continue;
        if (std::optional<std::string> folder = folderOf(line.substr(key.size() + 1), home))
            found = std::move(folder);
    }
    return found;
}

std::optional<std::string> documentsFolder(const std::string& configHome, const std::string& home) {
    if (configHome.empty() || configHome.front() != '/')
        return std::nullopt;
    const std::filesystem::path file = std::filesystem::path(configHome) / "user-dirs.dirs";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) // a FIFO or device would block or never end
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<char> bytes(kFileLimit + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto length = static_cast<std::size_t>(in.gcount());
    if (length > kFileLimit)
        return std::nullopt;
    return find(std::string_view(bytes.data(), length), "XDG_DOCUMENTS_DIR", home);
}

} // namespace kel::userdirs
