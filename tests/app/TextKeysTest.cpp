// The program's TR and keltr::tr lookups and the wizard's text table must agree both ways: a key the code
// looks up but the table lacks shows in English in every language, and a table row no code looks up is a dead
// text that translators keep paying for. The keys are found in the sources themselves.
#include "app/SpendeTexts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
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

// What the scan needs of C++ source: names, string literals (escapes undone, adjacent ones joined), brackets
// and commas. Comments and character literals are dropped.
struct Token {
    enum class Kind { Name, Literal, Open, Close, Comma, Other };
    Kind kind;
    std::string text;
    std::size_t line;
};

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Moves `i` past a quoted literal whose opening quote is s[i]; the bytes between the quotes, escapes undone.
// A literal left open ends with its line, so a stray quote cannot swallow the code after it.
std::string quoted(std::string_view s, std::size_t& i) {
    const char quote = s[i];
    std::string out;
    for (++i; i < s.size() && s[i] != quote && s[i] != '\n'; ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            c = s[++i];
            if (c == 'n')
                c = '\n';
            else if (c == 't')
                c = '\t';
            // \" \\ \' stand for themselves; the texts use no other escapes
        }
        out.push_back(c);
    }
    if (i < s.size() && s[i] == quote)
        ++i;
    return out;
}

// Moves `i` past the comment starting at s[i] when there is one.
bool skipComment(std::string_view s, std::size_t& i, std::size_t& line) {
    if (s.substr(i, 2) == "//") {
        i = s.find('\n', i);
        i = i == std::string_view::npos ? s.size() : i;
        return true;
    }
    if (s.substr(i, 2) == "/*") {
        const std::size_t end = s.find("*/", i + 2);
        const std::size_t stop = end == std::string_view::npos ? s.size() : end + 2;
        for (; i < stop; ++i)
            line += s[i] == '\n' ? 1 : 0;
        return true;
    }
    return false;
}

// A name, keyword or number; a number may hold digit separators (1'000), which are not character literals.
std::string name(std::string_view s, std::size_t& i) {
    const bool number = std::isdigit(static_cast<unsigned char>(s[i]));
    const std::size_t start = i;
    while (i < s.size() && (isNameChar(s[i]) || (number && s[i] == '\'')))
        ++i;
    return std::string(s.substr(start, i - start));
}

Token::Kind punctuation(char c) {
    switch (c) {
    case '(':
    case '[':
    case '{':
        return Token::Kind::Open;
    case ')':
    case ']':
    case '}':
        return Token::Kind::Close;
    case ',':
        return Token::Kind::Comma;
    default:
        return Token::Kind::Other;
    }
}

std::vector<Token> tokens(std::string_view s) {
    std::vector<Token> out;
    std::size_t line = 1;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            line += c == '\n' ? 1 : 0;
            ++i;
            continue;
        }
        if (skipComment(s, i, line))
            continue;
        if (c == '\'') {
            quoted(s, i);
            continue;
        }
        if (c == '"') {
            const std::size_t at = line;
            std::string value = quoted(s, i);
            if (!out.empty() && out.back().kind == Token::Kind::Literal)
                out.back().text += value;
            else
                out.push_back({Token::Kind::Literal, std::move(value), at});
            continue;
        }
        if (isNameChar(c)) {
            out.push_back({Token::Kind::Name, name(s, i), line});
            continue;
        }
        out.push_back({punctuation(c), std::string(1, c), line});
        ++i;
    }
    return out;
}

// The literals of a call's first argument, the key: `tr(last ? "Finish" : "Next step")` looks up two keys,
// and `tr(kel::Text("..."))` one. Later arguments fill placeholders and are never translated.
void keysOfCall(const std::vector<Token>& all, std::size_t open, const std::string& file,
                std::vector<Use>& uses) {
    int depth = 0;
    for (std::size_t i = open + 1; i < all.size(); ++i) {
        const Token& t = all[i];
        const bool argumentEnds =
            depth == 0 && (t.kind == Token::Kind::Close || t.kind == Token::Kind::Comma);
        if (argumentEnds)
            return;
        if (t.kind == Token::Kind::Open)
            ++depth;
        else if (t.kind == Token::Kind::Close)
            --depth;
        else if (t.kind == Token::Kind::Literal)
            uses.push_back({t.text, file + ":" + std::to_string(t.line)});
    }
}

// Every key looked up by a call of TR or tr in one source text. A key held in a variable is not seen.
std::vector<Use> usesIn(std::string_view source, const std::string& file) {
    const std::vector<Token> all = tokens(source);
    std::vector<Use> uses;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        const bool call = all[i].kind == Token::Kind::Name && (all[i].text == "tr" || all[i].text == "TR") &&
                          all[i + 1].kind == Token::Kind::Open && all[i + 1].text == "(";
        if (call)
            keysOfCall(all, i + 1, file, uses);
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

TEST(TextKeys, TheScannerFindsEveryKeyOfEveryCall) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> expected; // key@file:line
    };
    const Case cases[] = {
        {"each form of call",
         "x = TR(\"A {0}\", n); y = keltr::tr(\"B\");\n"
         "z = keltr::tr(kel::Text(\"C \"\n    \"D\"), a);\n"
         "w = TR (\"E \\\"q\\\" \\\\\");\n",
         {"A {0}@f.cpp:1", "B@f.cpp:1", "C D@f.cpp:2", "E \"q\" \\@f.cpp:4"}},
        {"both keys of a conditional",
         "label = keltr::tr(last ? \"Finish\"\n                        : \"Next step\");\n",
         {"Finish@f.cpp:1", "Next step@f.cpp:2"}},
        {"brackets and commas inside the key argument",
         "tr(pick(a, b[1]) ? kel::Text(\"X\") : kel::Text{\"Y\"}, \"value\");\n",
         {"X@f.cpp:1", "Y@f.cpp:1"}},
        {"brackets in character literals, numbers with separators, a stray quote",
         "n = 1'000; tr(c == ')' ? \"L\" : \"M\"); tr(c == '\\'' ? \"N\" : \"O\");\n"
         "#error the table's end\ntr(\"Q\");\n",
         {"L@f.cpp:1", "M@f.cpp:1", "N@f.cpp:1", "O@f.cpp:1", "Q@f.cpp:3"}},
        {"no call: other names, computed keys, placeholder values, comments and texts",
         "STR(\"F\") + attr(\"G\") + tr(key) + TR(k, \"H\") + TR(\"K {0}\", f(\"v\"));\n"
         "// tr(\"I\")\n/* TR(\"J\")\n */ s = \"tr(\\\"P\\\")\";\n",
         {"K {0}@f.cpp:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> keys;
        for (const Use& use : usesIn(c.source, "f.cpp"))
            keys.push_back(use.key + "@" + use.where);
        EXPECT_EQ(keys, c.expected);
    }
}

TEST(TextKeys, EveryKeyTheCodeLooksUpIsInTheTable) {
    const std::set<std::string_view> table(std::begin(kelspendetexte::keys), std::end(kelspendetexte::keys));
    const std::vector<Use> uses = usesInTheProgram();
    ASSERT_FALSE(uses.empty()) << "the scan found no lookup at all under " << KEL_SOURCE_DIR;
    for (const Use& use : uses)
        EXPECT_TRUE(table.contains(use.key))
            << use.where << ": \"" << use.key << "\" is not in the text table";
}

TEST(TextKeys, EveryKeyInTheTableIsLookedUpByTheCode) {
    std::set<std::string> used;
    for (const Use& use : usesInTheProgram())
        used.insert(use.key);
    for (const char* key : kelspendetexte::keys)
        EXPECT_TRUE(used.contains(key))
            << "\"" << key << "\" is in the text table, but no TR or tr call of the program looks it up";
}

} // namespace
