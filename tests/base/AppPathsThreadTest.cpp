#include "base/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Several threads asking at once: the move runs once and every thread gets the same folder.
TEST(AppPathsThreads, ConcurrentCallersShareOneMove) {
    char folder[] = "/tmp/kel-apppaths-threads-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const fs::path home = folder;
    fs::create_directories(home / "Ombel Tarnik" / "sub");
    std::ofstream(home / "Ombel Tarnik" / "plugins.settings") << "settings";
    std::ofstream(home / "Ombel Tarnik" / "sub" / "x") << "x";
    setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "APPDATA", "KEL_PLUGINS_SETTINGS_DIR",
                             "KELL_LIBRARY_DIR", "KEL_NO_MIGRATION"})
        unsetenv(name);

    std::vector<fs::path> results(8);
    std::vector<std::thread> threads;
    for (fs::path& result : results)
        threads.emplace_back([&result] { result = kel::apppaths::settingsFolder(); });
    for (std::thread& t : threads)
        t.join();

    const fs::path expected = home / ".config" / "Ombel Tarnik";
    for (const fs::path& result : results)
        EXPECT_EQ(result, expected);
    std::ifstream in(expected / "sub" / "x");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");
    EXPECT_FALSE(fs::exists(home / "Ombel Tarnik"));
    fs::remove_all(home);
}

} // namespace
