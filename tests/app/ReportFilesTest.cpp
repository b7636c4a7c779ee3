#include "app/ReportFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kelspende::test::readFile;
using kelspende::test::TempFolder;
using kelspende::test::writeFile;
using kelspende::ui::reportBase;
using kelspende::ui::saveReportFiles;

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
    const std::string base = reportBase(folder.path, "kel-controller-spende-Keys-2024-05-01");
    ASSERT_TRUE(saveReportFiles(base, "{\"a\": 1}\n", "text\n"));
    EXPECT_EQ(readFile(base + ".json"), "{\"a\": 1}\n");
    EXPECT_EQ(readFile(base + ".txt"), "text\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"kel-controller-spende-Keys-2024-05-01.json",
                                                        "kel-controller-spende-Keys-2024-05-01.txt"}));
}

TEST(ReportFiles, SavingTwiceReplacesBothFiles) {
    TempFolder folder;
    const std::string base = reportBase(folder.path, "r");
    ASSERT_TRUE(saveReportFiles(base, std::string(5000, 'j'), std::string(7000, 't')));
    ASSERT_TRUE(saveReportFiles(base, "second json", "second text"));
    EXPECT_EQ(readFile(base + ".json"), "second json");
    EXPECT_EQ(readFile(base + ".txt"), "second text");
    EXPECT_EQ(folder.names().size(), 2u);
}

TEST(ReportFiles, AFolderThatCannotBeWrittenChangesNothing) {
    TempFolder folder;
    writeFile(folder.path + "/plain-file", "x");
    const std::string missing = reportBase(folder.path + "/no-such-folder", "r");
    EXPECT_FALSE(saveReportFiles(missing, "j", "t"));
    EXPECT_FALSE(saveReportFiles(reportBase(folder.path + "/plain-file", "r"), "j", "t"));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"plain-file"}));
}

TEST(ReportFiles, AReadOnlyFolderKeepsItsFiles) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    TempFolder locked;
    writeFile(locked.path + "/r.json", "old json");
    std::filesystem::permissions(locked.path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(saveReportFiles(reportBase(locked.path, "r"), "j", "t"));
    EXPECT_EQ(readFile(locked.path + "/r.json"), "old json");
}

// A failed write of the second file (the file size limit stands in for a full disk) must leave both earlier
// files as they were and no temporary behind. Runs in a child so that the limit binds nobody else.
TEST(ReportFiles, AFailedWriteLeavesTheEarlierFilesAsTheyWere) {
    TempFolder folder;
    const std::string base = reportBase(folder.path, "r");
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
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"r.json", "r.txt"}));
}

} // namespace
