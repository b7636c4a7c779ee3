/*
 * Starts eight threads that call settingsFolder together on a fresh home holding an old settings
 * folder with a nested file. Each must get HOME/.config/Ombel Tarnik, the nested file must arrive
 * and the old folder must be gone. The other variables involved stay cleared while env lives.
 */
#include "base/AppPaths.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Several threads asking at once: the move runs once and every thread gets the same folder.
TEST(AppPathsThreads, ConcurrentCallersShareOneMove) {
    const kel::test::TempFolder folder("apppaths-threads");
    const fs::path home = folder.path();
    ASSERT_FALSE(home.empty());
    ASSERT_TRUE(kel::test::writeFile(home / "Ombel Tarnik" / "plugins.settings", "settings"));
    ASSERT_TRUE(kel::test::writeFile(home / "Ombel Tarnik" / "sub" / "x", "x"));
    std::deque<kel::test::ScopedEnv> env;
    env.emplace_back("HOME", home.c_str());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "APPDATA", "KEL_PLUGINS_SETTINGS_DIR",
                             "KELL_LIBRARY_DIR", "KEL_NO_MIGRATION"})
        env.emplace_back(name, nullptr);

    std::vector<fs::path> results(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own element of results, and all are joined before any is read.
    for (fs::path& result : results)
        threads.emplace_back([&result] { result = kel::apppaths::settingsFolder(); });
    for (std::thread& t : threads)
        t.join();

    const fs::path expected = home / ".config" / "Ombel Tarnik";
    for (const fs::path& result : results)
        EXPECT_EQ(result, expected);
    EXPECT_EQ(kel::test::readFile(expected / "sub" / "x"), "x");
    EXPECT_FALSE(fs::exists(home / "Ombel Tarnik"));
}

} // namespace
