#include "app/ReportFiles.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kel::test::readFile;
using kel::test::TempFolder;
using kel::test::writeFile;
using kelspende::ui::reportBase;
using kelspende::ui::saveReportFiles;

// The names in a folder, sorted.
std::vector<std::string> namesIn(const kel::test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReportFiles, JoinsFolderAndNameWithOneSeparator) {
    struct Case {
        std::string folder;
        std::string base;
    };
    const Case cases[] = {
        {"/tmp/out", "/tmp/out/name"},
        {"/tmp/out/", "/tmp/out/name"},
        {"C:\\out\\", "C:\\out\\name"},
        {"", "name"},
        {"/", "/name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(reportBase(c.folder, "name"), c.base);
    }
}

TEST(ReportFiles, WritesBothFilesAndLeavesNothingElse) {
    TempFolder folder;
    const std::string base = reportBase(folder.path().string(), "kel-controller-spende-Keys-2024-05-01");
    ASSERT_TRUE(saveReportFiles(base, "{\"a\": 1}\n", "text\n"));
    EXPECT_EQ(readFile(base + ".json"), "{\"a\": 1}\n");
    EXPECT_EQ(readFile(base + ".txt"), "text\n");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"kel-controller-spende-Keys-2024-05-01.json",
                                                         "kel-controller-spende-Keys-2024-05-01.txt"}));
}

TEST(ReportFiles, SavingTwiceReplacesBothFiles) {
    TempFolder folder;
    const std::string base = reportBase(folder.path().string(), "r");
    ASSERT_TRUE(saveReportFiles(base, std::string(5000, 'j'), std::string(7000, 't')));
    ASSERT_TRUE(saveReportFiles(base, "second json", "second text"));
    EXPECT_EQ(readFile(base + ".json"), "second json");
    EXPECT_EQ(readFile(base + ".txt"), "second text");
    EXPECT_EQ(namesIn(folder).size(), 2u);
}

TEST(ReportFiles, AFolderThatCannotBeWrittenChangesNothing) {
    TempFolder folder;
    writeFile(folder.path().string() + "/plain-file", "x");
    const std::string missing = reportBase(folder.path().string() + "/no-such-folder", "r");
    EXPECT_FALSE(saveReportFiles(missing, "j", "t"));
    EXPECT_FALSE(saveReportFiles(reportBase(folder.path().string() + "/plain-file", "r"), "j", "t"));
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"plain-file"}));
}

TEST(ReportFiles, AReadOnlyFolderKeepsItsFiles) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    TempFolder locked;
    writeFile(locked.path().string() + "/r.json", "old json");
    std::filesystem::permissions(locked.path().string(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(saveReportFiles(reportBase(locked.path().string(), "r"), "j", "t"));
    EXPECT_EQ(readFile(locked.path().string() + "/r.json"), "old json");
    std::filesystem::permissions(locked.path(), std::filesystem::perms::owner_all);
}

// A failed write of the second file (the file size limit stands in for a full disk) must leave both earlier
// files as they were and no temporary behind. Runs in a child so that the limit binds nobody else.
TEST(ReportFiles, AFailedWriteLeavesTheEarlierFilesAsTheyWere) {
    TempFolder folder;
    const std::string base = reportBase(folder.path().string(), "r");
    writeFile(base + ".json", "old json");
    writeFile(base + ".txt", "old text");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = saveReportFiles(base, std::string(100, 'j'), std::string(10000, 't'));
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report the failure";
    EXPECT_EQ(readFile(base + ".json"), "old json");
    EXPECT_EQ(readFile(base + ".txt"), "old text");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"r.json", "r.txt"}));
}

} // namespace
