// Every key the program's code looks up with a literal through TR or keltr::tr must be in the wizard's text
// table, or the text would show in English in every language. The keys are found in the sources themselves.
#include "app/SpendeTexts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Use {
    std::string key;
    std::string where; // file:line
};

bool isIdentifier(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::size_t skipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// One C++ string literal starting at s[i] (the opening quote), escapes undone; `i` ends after it.
std::optional<std::string> literal(std::string_view s, std::size_t& i) {
    if (i >= s.size() || s[i] != '"')
        return std::nullopt;
    std::string out;
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            ++i;
            return out;
        }
        if (c == '\\' && i + 1 < s.size()) {
            c = s[++i];
            switch (c) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            default:
                break; // \" \\ \' stand for themselves; the texts use no other escapes
            }
        }
        out.push_back(c);
    }
    return std::nullopt;
}

// The keys of the calls `TR("...")`, `tr("...")` and `tr(kel::Text("..."))` in one source text, adjacent
// literals joined. Calls with a computed key are not seen.
std::vector<Use> usesIn(std::string_view source, const std::string& file) {
    std::vector<Use> uses;
    for (std::size_t at = 0; at < source.size(); ++at) {
        std::size_t name = 0;
        if (source.compare(at, 2, "TR") == 0 || source.compare(at, 2, "tr") == 0)
            name = 2;
        if (name == 0 || (at > 0 && isIdentifier(source[at - 1])))
            continue;
        std::size_t i = skipBlanks(source, at + name);
        if (i >= source.size() || source[i] != '(')
            continue;
        i = skipBlanks(source, i + 1);
        if (source.compare(i, 10, "kel::Text(") == 0)
            i = skipBlanks(source, i + 10);
        std::optional<std::string> key = literal(source, i);
        if (!key)
            continue;
        for (i = skipBlanks(source, i); i < source.size() && source[i] == '"'; i = skipBlanks(source, i)) {
            const std::optional<std::string> more = literal(source, i);
            if (!more)
                break;
            *key += *more;
        }
        const auto line =
            1 + std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        uses.push_back({*key, file + ":" + std::to_string(line)});
    }
    return uses;
}

std::vector<Use> usesInTheProgram() {
    std::vector<Use> uses;
    std::istringstream folders(KEL_SOURCE_FOLDERS);
    for (std::string folder; std::getline(folders, folder, ',');) {
        const fs::path root = fs::path(KEL_SOURCE_DIR) / folder;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            const std::string relative = path.lexically_relative(KEL_SOURCE_DIR).string();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
                relative.starts_with("app/texts/"))
                continue;
            const std::vector<Use> found = usesIn(kel::test::readFile(path), relative);
            uses.insert(uses.end(), found.begin(), found.end());
        }
    }
    return uses;
}

TEST(TextKeys, TheScannerFindsEveryFormOfCall) {
    const std::string source = "x = TR(\"A {0}\", n); y = keltr::tr(\"B\");\n"
                               "z = keltr::tr(kel::Text(\"C \"\n    \"D\"), a);\n"
                               "w = TR (\"E \\\"q\\\" \\\\\");\n"
                               "not = STR(\"F\") + attr(\"G\") + tr(key) + TR(k, \"H\");\n";
    std::vector<std::string> keys;
    for (const Use& use : usesIn(source, "f.cpp"))
        keys.push_back(use.key + "@" + use.where);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"A {0}@f.cpp:1", "B@f.cpp:1", "C D@f.cpp:2", "E \"q\" \\@f.cpp:4"}));
}

TEST(TextKeys, EveryKeyTheCodeLooksUpIsInTheTable) {
    const std::set<std::string_view> table(std::begin(kelspendetexte::keys), std::end(kelspendetexte::keys));
    const std::vector<Use> uses = usesInTheProgram();
    ASSERT_FALSE(uses.empty()) << "the scan found no lookup at all under " << KEL_SOURCE_DIR;
    for (const Use& use : uses)
        EXPECT_TRUE(table.contains(use.key))
            << use.where << ": \"" << use.key << "\" is not in the text table";
}

} // namespace
