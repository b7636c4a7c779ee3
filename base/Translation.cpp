/*
 * Looks up English source texts in registered tables for the current interface language and falls
 * back to the source text. Numbered placeholders are filled after the lookup, so a translation may
 * reorder them. addTable builds a key-to-row map for each table and puts it at the front of a
 * shared registry, which tr scans in order. When the pseudo flag is set, tr skips the tables and
 * returns pseudo of the source for every language, English included.
 */
#include "base/Translation.h"

#include "base/Language.h"

#include <cstdlib>
#include <string_view>

namespace keltr {

namespace {

// Indexed by c - 'a' for ASCII lower-case letters; the upper table below is indexed by c - 'A' the
// same way.
constexpr const char* kPseudoLower[26] = {
    "\u00E1", "\u0180", "\u00E7", "\u00F0", "\u00E9", "\u0192", "\u011D", "\u0127", "\u00ED",
    "\u0135", "\u0137", "\u0142", "\u1E41", "\u00F1", "\u00F3", "\u00FE", "q",      "\u0155",
    "\u0161", "\u0163", "\u00FA", "\u1E7D", "\u0175", "\u0436", "\u00FD", "\u017E",
};
constexpr const char* kPseudoUpper[26] = {
    "\u00C2", "\u0181", "\u00C7", "\u00D0", "\u00C9", "\u0191", "\u011C", "\u0126", "\u00CE",
    "\u0134", "\u0136", "\u0141", "\u1E40", "\u00D1", "\u00D6", "\u00DE", "Q",      "\u0154",
    "\u0160", "\u0162", "\u00DB", "\u1E7C", "\u0174", "\u0416", "\u00DD", "\u017D",
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of a placeholder "{" 1..3 digits "}" at pos, or 0.
std::size_t placeholderAt(const std::string& s, std::size_t pos) {
    // The loop reads at most three digits. "{12}" at pos 0 stops at i = 3 on '}' and gives 2 + 2 =
    // 4. "{1234}" stops on its fourth digit, not on '}', and gives 0.
    std::size_t i = pos + 1;
    while (i < s.size() && i - pos <= 3 && isDigit(s[i]))
        ++i;
    const std::size_t digits = i - pos - 1;
    if (digits >= 1 && digits <= 3 && i < s.size() && s[i] == '}')
        return digits + 2;
    return 0;
}

} // namespace

// The entry keeps pointers into the table, so the table must outlive the registry. A repeated
// address returns before any map is built.
void addTable(const Table& table) {
    auto& registry = kel::language::detail::tablesStorage();
    for (const auto& entry : registry)
        if (entry.table == &table)
            return;
    kel::language::detail::RegisteredTable entry{&table, table.texts, {}};
    // A table without keys gets an empty map, which tr never matches; null keys are skipped row by
    // row.
    if (table.keys) {
        for (std::int32_t row = 0; row < table.count; ++row)
            if (table.keys[row])
                entry.rows.emplace(table.keys[row], row); // the first row keeps a duplicate key
    }
    registry.insert(registry.begin(), std::move(entry));
}

std::string tr(const char* text) {
    return tr(kel::Text(text));
}

std::string tr(const kel::Text& text) {
    // The pseudo-locale wins over any language; empty text falls through and comes back unchanged.
    if (detail::pseudoStorage() && !text.empty())
        return pseudo(text.str());
    const std::int32_t language = kel::language::currentIndex();
    if (language == kel::language::kEnglish)
        return text.str();
    if (text.empty())
        return std::string();
    // A table is passed over when it lacks the key, has no texts, or has no column for this
    // language. A null or empty text also moves on to the next table, and the source text is the
    // last resort.
    for (const auto& entry : kel::language::detail::tablesStorage()) {
        auto it = entry.rows.find(text.str());
        if (it == entry.rows.end() || !entry.texts || !entry.texts[language])
            continue;
        const char* translated = entry.texts[language][it->second];
        if (translated && translated[0] != '\0')
            return translated;
    }
    return text.str();
}

std::string tr(const kel::Text& text, const kel::TextList& args) {
    // Placeholders come from the translated text, and the argument texts themselves are never
    // looked up.
    return detail::replacePlaceholders(tr(text), args);
}

std::string tr(const kel::Text& text, const kel::Text& arg0) {
    return tr(text, kel::TextList{arg0});
}

std::string tr(const kel::Text& text, const kel::Text& arg0, const kel::Text& arg1) {
    return tr(text, kel::TextList{arg0, arg1});
}

std::string tr(const kel::Text& text, const kel::Text& arg0, const kel::Text& arg1, const kel::Text& arg2) {
    return tr(text, kel::TextList{arg0, arg1, arg2});
}

std::string pseudo(const std::string& text) {
    if (text.empty())
        return std::string();
    std::string out = "[";
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '{') {
            const std::size_t length = placeholderAt(text, pos);
            // A '{' that starts no valid placeholder is copied as one plain character.
            out.append(text, pos, length ? length : 1);
            pos += length ? length : 1;
            ++units;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            out += kPseudoLower[c - 'a'];
        else if (c >= 'A' && c <= 'Z')
            out += kPseudoUpper[c - 'A'];
        else
            out.push_back(c);
        // Multi-byte UTF-8 passes through unchanged, and only its lead byte adds a unit, so units
        // counts code points.
        if (!kel::detail::isContinuationByte(c))
            ++units;
        ++pos;
    }
    // The padding is 40 percent of the units, rounded up: "Save" has 4 units, so (8 + 4) / 5 = 2
    // tildes.
    out.append((2 * units + 4) / 5, '~');
    out += "]";
    return out;
}

namespace detail {

std::string replacePlaceholders(std::string text, const kel::TextList& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string key(1, '{');
        key += std::to_string(i);
        key += '}';
        // Passes run in index order, so text inserted for {0} is searched again by the passes for
        // {1} and up. An absent key costs no copy.
        if (text.find(key) == std::string::npos)
            continue;
        // Built anew in one scan, so many occurrences cost linear time, and the inserted argument is skipped.
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(key, from)) != std::string::npos; from = at + key.size()) {
            out.append(text, from, at - from);
            out += args[i].str();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

bool& pseudoStorage() {
    // Initialised on the first call. It is on when KEL_PSEUDO is set, non-empty and not starting
    // with '0': "1" or "yes" turn it on, "0" or "00" leave it off. The returned reference lets
    // callers change it.
    static bool on = [] {
        const char* value = std::getenv("KEL_PSEUDO");
        return value && value[0] != '\0' && value[0] != '0';
    }();
    return on;
}

} // namespace detail
} // namespace keltr

namespace kel::language::detail {

std::vector<RegisteredTable>& tablesStorage() {
    static std::vector<RegisteredTable> tables;
    return tables;
}

} // namespace kel::language::detail
