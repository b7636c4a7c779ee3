#pragma once
// The read side of the per-user settings file "plugins.settings": VALUE entries (a name and a text value)
// inside a PROPERTIES element, found by a tolerant byte scan rather than an XML parser. Held by one owner;
// not for concurrent use.

#include "base/FilePath.h"
#include "base/Text.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kel {

class SettingsFile {
public:
    explicit SettingsFile(FilePath file) : path(std::move(file)) {}
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Empties the object and reads `path` again; a missing or unreadable file leaves it empty.
    void reload();
    // Adds the entries found in text to what is there.
    void parseAndFill(const std::string& text);
    // Sets a key's value in memory; a new key goes to the end of `order`, a known one keeps its place.
    void setInMemory(Text key, Text value);
    // "1", "true" or "yes" in any letter case; an absent key gives the default.
    bool getBool(const Text& key, bool defaultValue) const;
    // The value of a key; no value when the key is absent.
    std::optional<std::string> get(const Text& key) const;

    FilePath path;
    std::map<std::string, std::string> values;
    std::vector<std::string> order; // keys in the order of their first appearance
    bool dirty = false;
};

} // namespace kel
