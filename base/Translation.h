#pragma once
// Translation of English source texts into the interface language through registered tables, numbered
// placeholders "{0}", "{1}", ... filled after translation, and a pseudo-locale (KEL_PSEUDO) for layout
// checks. Main thread only: the registry has no lock.

#include "base/Text.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace keltr {

// Constant data, never copied: `count` English keys and, per interface language in the order of
// kel::language::codes, `count` texts (texts[language][row]); a null or empty entry means "not translated".
struct Table {
    std::int32_t count;
    const char* const* keys;
    const char* const* const* texts;
};

// Registers a table; the newest registration is searched first. The same object twice is ignored.
void addTable(const Table& table);

std::string tr(const char* text); // a null pointer counts as ""
std::string tr(const kel::Text& text);
std::string tr(const kel::Text& text, const kel::TextList& args);
std::string tr(const kel::Text& text, const kel::Text& arg0);
std::string tr(const kel::Text& text, const kel::Text& arg0, const kel::Text& arg1);
std::string tr(const kel::Text& text, const kel::Text& arg0, const kel::Text& arg1, const kel::Text& arg2);

// The English text with accented look-alike letters, placeholders kept, padded with tildes in brackets.
std::string pseudo(const std::string& text);

namespace detail {

// Replaces every "{i}" by args[i], for i in order; an argument is never expanded again by its own pass.
std::string replacePlaceholders(std::string text, const kel::TextList& args);
// Whether the pseudo-locale is on; read from the environment once.
bool& pseudoStorage();

} // namespace detail
} // namespace keltr

namespace kel::language::detail {

struct RegisteredTable {
    const keltr::Table* table;
    const char* const* const* texts;
    std::unordered_map<std::string, int> rows; // key to row
};

// Newest registration first.
std::vector<RegisteredTable>& tablesStorage();

} // namespace kel::language::detail
