#include "app/ReportFiles.h"

#include "base/FileReplace.h"
#include "session/MailLink.h"
#include "session/Session.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kel::test::namesIn;
using kel::test::readFile;
using kel::test::TempFolder;
using kel::test::writeFile;
using kelspende::ui::reportBase;
using kelspende::ui::reportDevice;
using kelspende::ui::saveNewReportFiles;
using kelspende::ui::saveReport;
using kelspende::ui::saveReportFiles;
using kelspende::ui::Saving;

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
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"kel-controller-spende-Keys-2024-05-01.json",
                                        "kel-controller-spende-Keys-2024-05-01.txt"}));
}

TEST(ReportFiles, SavingTwiceReplacesBothFiles) {
    TempFolder folder;
    const std::string base = reportBase(folder.path().string(), "r");
    ASSERT_TRUE(saveReportFiles(base, std::string(5000, 'j'), std::string(7000, 't')));
    ASSERT_TRUE(saveReportFiles(base, "second json", "second text"));
    EXPECT_EQ(readFile(base + ".json"), "second json");
    EXPECT_EQ(readFile(base + ".txt"), "second text");
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST(ReportFiles, AFolderThatCannotBeWrittenChangesNothing) {
    TempFolder folder;
    writeFile(folder.path().string() + "/plain-file", "x");
    const std::string missing = reportBase(folder.path().string() + "/no-such-folder", "r");
    EXPECT_FALSE(saveReportFiles(missing, "j", "t"));
    EXPECT_FALSE(saveReportFiles(reportBase(folder.path().string() + "/plain-file", "r"), "j", "t"));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"plain-file"}));
}

// Permissions bind only an unprivileged user: the save runs as one.
TEST(ReportFiles, AReadOnlyFolderKeepsItsFiles) {
    TempFolder folder;
    const std::filesystem::path locked = folder / "locked";
    writeFile(locked / "r.json", "old json");
    kel::test::handToOtherUser(folder.path());
    ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
    const int code = kel::test::runForked([&] {
        if (!kel::test::becomeOtherUser())
            return 2;
        return saveReportFiles(reportBase(locked.string(), "r"), "j", "t") ? 1 : 0;
    });
    ASSERT_EQ(chmod(locked.c_str(), 0700), 0);
    EXPECT_EQ(code, 0) << "the save must fail";
    EXPECT_EQ(readFile(locked / "r.json"), "old json");
    EXPECT_EQ(namesIn(locked), (std::vector<std::string>{"r.json"}));
}

// A drop box: a folder its user may write and enter but not list, so it cannot be opened to be synced. Both
// files still go in, and the save says so.
TEST(ReportFiles, ADropBoxGetsBothFilesAndTheSaveSucceeds) {
    TempFolder folder;
    const std::filesystem::path box = folder / "box";
    const std::string base = reportBase(box.string(), "r");
    writeFile(base + ".json", "old json");
    writeFile(base + ".txt", "old text");
    kel::test::handToOtherUser(folder.path());
    ASSERT_EQ(chmod(box.c_str(), 0300), 0);
    const int code = kel::test::runForked([&] {
        if (!kel::test::becomeOtherUser())
            return 2;
        return saveReportFiles(base, "new json", "new text") ? 0 : 1;
    });
    ASSERT_EQ(chmod(box.c_str(), 0700), 0);
    EXPECT_EQ(code, 0) << "the files are in place, so the save succeeded";
    EXPECT_EQ(readFile(base + ".json"), "new json");
    EXPECT_EQ(readFile(base + ".txt"), "new text");
    EXPECT_EQ(namesIn(box), (std::vector<std::string>{"r.json", "r.txt"}));
}

// A failed write of the second file (the file size limit stands in for a full disk) must leave both earlier
// files as they were and no temporary behind. Runs in a child so that the limit binds nobody else.
TEST(ReportFiles, AFailedWriteLeavesTheEarlierFilesAsTheyWere) {
    TempFolder folder;
    const std::string base = reportBase(folder.path().string(), "r");
    writeFile(base + ".json", "old json");
    writeFile(base + ".txt", "old text");
    const int code = kel::test::runForked([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return saveReportFiles(base, std::string(100, 'j'), std::string(10000, 't')) ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the save must report the failure";
    EXPECT_EQ(readFile(base + ".json"), "old json");
    EXPECT_EQ(readFile(base + ".txt"), "old text");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"r.json", "r.txt"}));
}

// A folder (or another non-file) at either name is found before anything is replaced: the earlier pair stays
// as it was, and no temporary is left.
TEST(ReportFiles, SomethingOtherThanAFileAtEitherNameReplacesNothing) {
    struct Case {
        const char* what;
        const char* blocked; // the extension with a folder in its place
    } cases[] = {{"folder at the .txt name", ".txt"}, {"folder at the .json name", ".json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string base = reportBase(folder.path().string(), "r");
        for (const char* extension : {".json", ".txt"}) {
            if (std::string(extension) == c.blocked)
                std::filesystem::create_directory(base + extension);
            else
                writeFile(base + extension, "old");
        }
        EXPECT_FALSE(saveReportFiles(base, "new json", "new text"));
        const std::string other = std::string(c.blocked) == ".txt" ? ".json" : ".txt";
        EXPECT_EQ(readFile(base + other), "old");
        EXPECT_TRUE(std::filesystem::is_empty(base + c.blocked));
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"r.json", "r.txt"}));
    }
}

TEST(ReportFiles, LinksToFilesStayLinks) {
    TempFolder folder;
    const std::filesystem::path kept = folder / "kept";
    writeFile(kept / "r.json", "old json");
    std::filesystem::create_symlink(kept / "r.json", folder / "r.json");
    ASSERT_TRUE(saveReportFiles(reportBase(folder.path().string(), "r"), "new json", "new text"));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(folder / "r.json")));
    EXPECT_EQ(readFile(kept / "r.json"), "new json");
    EXPECT_EQ(readFile(folder / "r.txt"), "new text");
}

// Temporaries a crashed save left behind an hour ago go at the next save; those of a save still running stay,
// and so does a fresh one, whose writer may run where this process cannot see it.
TEST(ReportFiles, TemporariesOfASaveThatDiedAreRemovedAtTheNextSave) {
    TempFolder folder;
    const pid_t child = kel::test::endedProcess();
    ASSERT_GT(child, 0);
    using kel::filereplace::detail::temporaryName;
    const std::string dead = temporaryName("old-2024-05-01.json", child, 0);
    const std::string running = temporaryName("old-2024-05-01.json", getppid(), 0);
    const std::string fresh = temporaryName("old-2024-05-01.txt", child, 1);
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(61);
    writeFile(folder / dead, "half a report");
    writeFile(folder / running, "being written");
    writeFile(folder / fresh, "being written elsewhere");
    std::filesystem::last_write_time(folder / dead, anHourAgo);
    std::filesystem::last_write_time(folder / running, anHourAgo);
    ASSERT_TRUE(saveReportFiles(reportBase(folder.path().string(), "r"), "j", "t"));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{running, fresh, "r.json", "r.txt"}));
}

TEST(ReportFiles, ReadsTheTopLevelDeviceValue) {
    kelspende::Session session;
    session.device = "Keys \"61\"\n";
    const std::string json = session.json();
    struct Case {
        const char* what;
        std::string json;
        std::optional<std::string> device;
    } cases[] = {
        {"a report", json, "\"Keys \\\"61\\\"\""},
        {"blanks around the colon", "{\"device\" :\n \"A\"}", "\"A\""},
        {"nested device is not the report's", "{\"x\": {\"device\": \"B\"}, \"device\": \"A\"}", "\"A\""},
        {"a value that reads like a key", "{\"name\": \"device\", \"d\": 1}", std::nullopt},
        {"not a string", "{\"device\": 5}", std::nullopt},
        {"unclosed", "{\"device\": \"A", std::nullopt},
        {"no device", "{\"a\": 1}", std::nullopt},
        {"not JSON", "plain text", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reportDevice(c.json), c.device);
    }
}

// Two controllers whose names share their first 40 slug bytes get one file name; a save keeps that name only
// while it is free or holds this device's report, else takes the first free number. Nothing of another name
// changes.
TEST(ReportFiles, ASaveTakesANameThatHoldsNoOtherDevicesReport) {
    const std::string mine = "{\n  \"device\": \"Studio A\",\n  \"controls\": []\n}\n";
    const std::string other = "{\n  \"device\": \"Studio B\",\n  \"controls\": []\n}\n";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // name -> content
        std::optional<std::string> expected;
    } cases[] = {
        {"free", {}, "r"},
        {"this device's report", {{"r.json", mine}, {"r.txt", "t"}}, "r"},
        {"another device's report", {{"r.json", other}, {"r.txt", "t"}}, "r-2"},
        {"numbers taken by others", {{"r.json", other}, {"r-2.json", other}, {"r-3.txt", "t"}}, "r-4"},
        {"this device's numbered report",
         {{"r.json", other}, {"r-2.json", other}, {"r-3.json", mine}},
         "r-3"},
        {"only the text file", {{"r.txt", "t"}}, "r-2"},
        {"a file that is no report", {{"r.json", "{\"a\": 1}"}}, "r-2"},
        {"an empty file", {{"r.json", ""}}, "r-2"},
        {"a folder", {{"r.json/x", "x"}}, "r-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        for (const auto& [name, content] : c.files)
            writeFile(folder / name, content);
        ASSERT_EQ(saveReport(folder.path().string(), "r", mine, "text"), c.expected);
        EXPECT_EQ(readFile(folder / (*c.expected + ".json")), mine);
        EXPECT_EQ(readFile(folder / (*c.expected + ".txt")), "text");
        for (const auto& [name, content] : c.files) {
            if (!name.starts_with(*c.expected + ".")) {
                EXPECT_EQ(readFile(folder / name), content) << name;
            }
        }
    }
    TempFolder full;
    writeFile(full / "r.json", other);
    for (int number = 2; number <= kelspende::ui::kLastReportNumber; ++number)
        writeFile(full / ("r-" + std::to_string(number) + ".txt"), "t");
    EXPECT_EQ(saveReport(full.path().string(), "r", mine, "text"), std::nullopt) << "every number taken";
    EXPECT_EQ(namesIn(full.path()).size(), std::size_t(kelspende::ui::kLastReportNumber));
}

// In a folder that others may write, another user plants a report naming this device with a link at one of
// its names to a file of this user's: the name counts as taken, and nothing a link leads to changes.
TEST(ReportFiles, AnotherUsersLinkAtANameMakesItTaken) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only the super-user can make links that belong to another user";
    const std::string planted = "{\"device\": \"Studio A\", \"controls\": []}\n";
    const std::string saved = "{\"device\": \"Studio A\", \"controls\": [1]}\n";
    struct Case {
        const char* what;
        const char* linked; // the name that is another user's link to a file of this user's
    } cases[] = {{"a link at the .txt", "r.txt"}, {"a link at the .json to this device's report", "r.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path own = folder / "own" / "report.json";
        writeFile(own, planted);
        for (const char* name : {"r.json", "r.txt"}) {
            if (std::string(name) == c.linked)
                std::filesystem::create_symlink(own, folder / name);
            else
                writeFile(folder / name, name == std::string("r.json") ? planted : "planted text");
            ASSERT_EQ(lchown((folder / name).c_str(), kel::test::kOtherUser, kel::test::kOtherUser), 0);
        }
        EXPECT_EQ(saveReport(folder.path().string(), "r", saved, "text"), "r-2");
        EXPECT_EQ(readFile(own), planted);
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(folder / c.linked)));
        EXPECT_EQ(readFile(folder / "r-2.json"), saved);
    }
}

// Two names for one file: the text report would go into the .json, or the other way round. Such a name counts
// as taken, and its file stays as it was.
TEST(ReportFiles, ANameWhoseTwoFilesAreOneIsTaken) {
    const std::string old = "{\"device\": \"Studio A\", \"controls\": []}\n";
    const std::string saved = "{\"device\": \"Studio A\", \"controls\": [1]}\n";
    struct Case {
        const char* what;
        void (*join)(const std::filesystem::path& folder);
    } cases[] = {
        {"the .txt a link to the .json",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_symlink("r.json", folder / "r.txt");
         }},
        {"the .txt a second name of the .json",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_hard_link(folder / "r.json", folder / "r.txt");
         }},
        {"both links to one file",
         [](const std::filesystem::path& folder) {
             std::filesystem::rename(folder / "r.json", folder / "both");
             std::filesystem::create_symlink("both", folder / "r.json");
             std::filesystem::create_symlink(folder / "both", folder / "r.txt");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "r.json", old);
        c.join(folder.path());
        EXPECT_EQ(saveReport(folder.path().string(), "r", saved, "text"), "r-2");
        EXPECT_EQ(readFile(folder / "r.json"), old);
        EXPECT_EQ(readFile(folder / "r.txt"), old);
        EXPECT_EQ(readFile(folder / "r-2.json"), saved);
        EXPECT_EQ(readFile(folder / "r-2.txt"), "text");
    }
}

// A name that was free when it was chosen may be taken before the files are put there: what appeared stays
// as it is, and no half pair of this save remains.
TEST(ReportFiles, ANewPairReplacesNothingThatAppearedAtItsName) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // name -> content
    } cases[] = {
        {"a report at both names", {{"r.json", "other json"}, {"r.txt", "other text"}}},
        {"only the .json", {{"r.json", "other json"}}},
        {"only the .txt", {{"r.txt", "other text"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::vector<std::string> names;
        for (const auto& [name, content] : c.files) {
            writeFile(folder / name, content);
            names.push_back(name);
        }
        EXPECT_EQ(saveNewReportFiles(reportBase(folder.path().string(), "r"), "new json", "new text"),
                  Saving::NameTaken);
        for (const auto& [name, content] : c.files)
            EXPECT_EQ(readFile(folder / name), content) << name;
        EXPECT_EQ(namesIn(folder.path()), names);
    }
    TempFolder free;
    EXPECT_EQ(saveNewReportFiles(reportBase(free.path().string(), "r"), "new json", "new text"),
              Saving::Saved);
    EXPECT_EQ(readFile(free / "r.json"), "new json");
    EXPECT_EQ(readFile(free / "r.txt"), "new text");
    EXPECT_EQ(saveNewReportFiles(reportBase(free.path().string() + "/missing", "r"), "j", "t"),
              Saving::Failed);
}

// Two instances save reports of two devices whose file names agree (their names share the first 40 file-name
// characters, and it is the same day) into one folder at the same moment, a few times over, round after
// round: each device keeps the name its first save got, so no save replaced the other device's report, and
// every pair is whole and of one device.
TEST(ReportFiles, TwoInstancesSavingAtOnceKeepTheirReportsApart) {
    constexpr int kRounds = 12;
    constexpr int kSavesPerRound = 3;
    const std::string devices[] = {"Kelvara Studio Controller Keyboard Edition A",
                                   "Kelvara Studio Controller Keyboard Edition B"};
    ASSERT_EQ(kelspende::slug(devices[0]), kelspende::slug(devices[1]));
    const std::string fileBase = "kel-controller-spende-" + kelspende::slug(devices[0]) + "-2024-05-01";
    // Large enough that writing a pair takes a while; the save number tells each save's report apart.
    const auto report = [&](int device, int save) {
        const std::string filler(64 * 1024, char('a' + device));
        return std::make_pair("{\"device\": \"" + devices[device] + "\", \"save\": " + std::to_string(save) +
                                  ", \"filler\": \"" + filler + "\"}\n",
                              "Device: " + devices[device] + "\nSave: " + std::to_string(save) + "\n" +
                                  filler + "\n");
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<std::unique_ptr<kel::test::Child>> instances;
        for (int device = 0; device < 2; ++device) {
            instances.push_back(std::make_unique<kel::test::Child>([&, device](std::string& names) {
                // Both start when the parent closes the pipe.
                close(start[1]);
                char byte = 0;
                if (read(start[0], &byte, 1) != 0)
                    return 2;
                for (int save = 0; save < kSavesPerRound; ++save) {
                    const auto [json, text] = report(device, save);
                    const std::optional<std::string> name =
                        saveReport(folder.path().string(), fileBase, json, text);
                    if (!name)
                        return 1;
                    names += *name + "\n";
                }
                return 0;
            }));
        }
        close(start[0]);
        close(start[1]);
        std::vector<std::string> names;
        for (int device = 0; device < 2; ++device) {
            kel::test::Child& instance = *instances[device];
            ASSERT_EQ(instance.wait(), 0);
            const std::string first = instance.output.substr(0, instance.output.find('\n'));
            std::string same;
            for (int save = 0; save < kSavesPerRound; ++save)
                same += first + "\n";
            EXPECT_EQ(instance.output, same) << "the device's report stays at the name its first save got";
            const auto [json, text] = report(device, kSavesPerRound - 1);
            EXPECT_TRUE(readFile(folder / (first + ".json")) == json)
                << first << " lost the .json of " << devices[device];
            EXPECT_TRUE(readFile(folder / (first + ".txt")) == text)
                << first << " lost the .txt of " << devices[device];
            names.push_back(first + ".json");
            names.push_back(first + ".txt");
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(namesIn(folder.path()), names);
    }
}

} // namespace
