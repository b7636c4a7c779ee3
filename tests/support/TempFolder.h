#pragma once
// A fresh folder for one test, removed with everything in it when the object goes, and the small file helpers
// tests use inside it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kel::test {

class TempFolder {
public:
    // Makes "<system temporary folder>/kel-<label>-XXXXXX"; path() is empty when that fails.
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's canonical path, so comparisons with resolved paths hold.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

// Writes `bytes` to `file`, creating its parent folders; false when the file could not be written whole.
bool writeFile(const std::filesystem::path& file, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// The names in a folder, sorted; a folder that cannot be read gives one name that says why, so that no
// expectation of its names holds by accident.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

} // namespace kel::test
