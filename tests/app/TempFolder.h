/*
 * Makes a uniquely named folder under the temporary folder with mkdtemp and deletes it, with
 * everything in it, when the object dies. readFile and writeFile move whole files as raw bytes.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of a test.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelspende::test {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X's with a unique suffix in place, so the pattern has to be a
        // writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "kel-wizard-XXXXXX").string();
        // When mkdtemp fails, path stays empty and the destructor deletes nothing.
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) {
            // Giving the owner all rights first lets remove_all clear a folder that a test made
            // unreadable. The error_code overloads keep the destructor from throwing.
            std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
            std::filesystem::remove_all(path, ec);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string path;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace kelspende::test
