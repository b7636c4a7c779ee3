/*
 * Makes a unique folder with mkdtemp under the system temporary folder and removes it with its
 * contents on destruction. The file helpers report failure through their return values instead of
 * throwing.
 */
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kel::test {

TempFolder::TempFolder(std::string_view label) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    std::string pattern = (base / ("kel-" + std::string(label) + "-XXXXXX")).string();
    // mkdtemp replaces the six Xs in place and creates the folder; on failure path_ stays empty
    // and the destructor deletes nothing.
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    // Falls back to the unresolved name when resolving fails, so the folder is still removed
    // later.
    path_ = std::filesystem::canonical(pattern, error);
    if (error)
        path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream state after close reflects failures to open, write or flush.
    return static_cast<bool>(out);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    if (error)
        return {"<cannot read " + folder.string() + ": " + error.message() + ">"};
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kel::test
