/*
 * Reads the settings file with a byte scan. reload empties the object and refills it from the
 * file. parseAndFill walks the VALUE tags of the PROPERTIES element and takes their name and val
 * attributes. decodeEntities turns entities back into bytes, and setInMemory stores each pair
 * while `order` keeps the first-seen order. getBool and get only look up the map.
 */
#include "base/SettingsFile.h"

#include <cstdlib>
#include <string_view>

namespace kel {

namespace {

// Decodes the entities &amp; &lt; &gt; &quot; and decimal references "&#digits;" in one left-to-right pass.
std::string decodeEntities(std::string_view raw) {
    static constexpr struct {
        std::string_view entity;
        char byte;
    } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    out.reserve(raw.size());
    // Found once, so that a "&#" with no semicolon at or after its digits is copied literally
    // rather than searched for again at each ampersand.
    const std::size_t lastSemicolon = raw.rfind(';');
    std::size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '&') {
            out.push_back(raw[i++]);
            continue;
        }
        std::string_view rest = raw.substr(i);
        bool named = false;
        // Named entities are tried first. For example "&lt;b" gives "<b" and moves i past the five
        // bytes of the entity.
        for (const auto& n : kNamed) {
            if (rest.starts_with(n.entity)) {
                out.push_back(n.byte);
                i += n.entity.size();
                named = true;
                break;
            }
        }
        if (named)
            continue;
        // lastSemicolon >= i + 2 guarantees that the find below locates a semicolon.
        if (rest.starts_with("&#") && lastSemicolon != std::string_view::npos && lastSemicolon >= i + 2) {
            const std::size_t semicolon = raw.find(';', i + 2);
            const std::string digits(raw.substr(i + 2, semicolon - (i + 2)));
            // strtoul reads the leading decimal digits. For example "&#233;" gives 233, which is
            // encoded as C3 A9, and i moves past the ';'.
            const unsigned long number = std::strtoul(digits.c_str(), nullptr, 10);
            detail::encodeUtf8(out, static_cast<char32_t>(static_cast<std::uint32_t>(number)));
            i = semicolon + 1;
            continue;
        }
        // An ampersand that begins no entity is kept as it is, as in "a&b".
        out.push_back(raw[i++]);
    }
    return out;
}

// The decoded value of `name="..."` in a tag; no value when the attribute or its closing quote is missing.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    std::string pattern(name);
    pattern += "=\"";
    // The value ends at the next double quote, so a quote inside a value must be written as
    // &quot;.
    const std::size_t at = tag.find(pattern);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + pattern.size();
    const std::size_t end = tag.find('"', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return decodeEntities(tag.substr(start, end - start));
}

} // namespace

void SettingsFile::reload() {
    // Values, order and dirty are reset before reading, so a missing or unreadable file leaves an
    // empty object.
    values.clear();
    order.clear();
    dirty = false;
    if (std::optional<std::string> text = path.readText())
        parseAndFill(*text);
}

void SettingsFile::parseAndFill(const std::string& text) {
    const std::string_view all(text);
    const std::size_t begin = all.find("<PROPERTIES");
    if (begin == std::string_view::npos)
        return;
    // VALUE tags that start after the closing tag are ignored. Without a closing tag, the scan
    // runs to the end of the text.
    const std::size_t bound = all.find("</PROPERTIES", begin);
    std::size_t pos = begin;
    while (true) {
        const std::size_t tagStart = all.find("<VALUE", pos);
        if (tagStart == std::string_view::npos || (bound != std::string_view::npos && tagStart > bound))
            return;
        const std::size_t tagEnd = all.find('>', tagStart);
        // A tag without a closing '>' ends the scan, and the entries read before it stay.
        if (tagEnd == std::string_view::npos)
            return;
        const std::string_view tag = all.substr(tagStart, tagEnd + 1 - tagStart);
        std::optional<std::string> name = attribute(tag, "name");
        // A tag with a missing or empty name is skipped, and a missing val stores "". A name seen
        // twice keeps its last value.
        if (name && !name->empty())
            setInMemory(Text(std::move(*name)), Text(attribute(tag, "val").value_or(std::string())));
        // Resuming after the tag's '>' reads each tag once.
        pos = tagEnd + 1;
    }
}

void SettingsFile::setInMemory(Text key, Text value) {
    // Given "a", "b", then "a" again, order stays {a, b} while a holds its second value.
    auto [it, inserted] = values.insert_or_assign(key.str(), value.str());
    if (inserted)
        order.push_back(it->first);
}

bool SettingsFile::getBool(const Text& key, bool defaultValue) const {
    auto it = values.find(key.str());
    if (it == values.end())
        return defaultValue;
    // Lower-casing goes through toLowerCp, so "TRUE" and "Yes" are true, while "on", "2" or " yes"
    // are false.
    const std::string lowered = Text(it->second).mapCase(detail::toLowerCp).str();
    return lowered == "1" || lowered == "true" || lowered == "yes";
}

std::optional<std::string> SettingsFile::get(const Text& key) const {
    auto it = values.find(key.str());
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

} // namespace kel
