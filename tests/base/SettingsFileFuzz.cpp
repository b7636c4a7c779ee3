// Feeds arbitrary bytes to the settings-file reader: it must neither crash nor hang, and what it keeps must
// be consistent (every key once in `order`, never empty, values no longer than the input).
#include "base/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kel::SettingsFile file{kel::FilePath()};
    file.parseAndFill(text);
    if (file.order.size() != file.values.size())
        std::abort();
    std::set<std::string> seen;
    for (const std::string& key : file.order) {
        if (key.empty() || !seen.insert(key).second)
            std::abort();
        const auto it = file.values.find(key);
        if (it == file.values.end() || key.size() > size || it->second.size() > size)
            std::abort();
        const bool flag = file.getBool(kel::Text(key), false);
        if (flag != file.getBool(kel::Text(key), true))
            std::abort();
    }
    file.parseAndFill(text); // a second pass finds the same keys
    if (file.order.size() != seen.size())
        std::abort();
    return 0;
}
