#include "base/FileReplace.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace filereplace = kel::filereplace;
using filereplace::Links;
using kel::test::namesIn;
using kel::test::readFile;
using kel::test::TempFolder;
using kel::test::writeFile;

mode_t modeOf(const fs::path& p) {
    struct stat info {};
    EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
}

// link(2) is a call of its own on some architectures, linkat(2) on all.
constexpr unsigned kLinkCalls[] = {
#ifdef SYS_link
    SYS_link,
#endif
    SYS_linkat};

// For a forked child: the kernel answers this process as a file system would that cannot rename without
// replacing (EINVAL, as some network file systems do) and, with `links`, one without hard links (EPERM). True
// when both answers are in force.
bool refuseRenamesWithoutReplacing(bool links) {
    std::vector<sock_filter> program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    if (links) {
        for (const unsigned call : kLinkCalls) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
        }
    }
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 3));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        return false;
    const bool renamesRefused =
        ::renameat2(AT_FDCWD, "/nonexistent-a", AT_FDCWD, "/nonexistent-b", RENAME_NOREPLACE) != 0 &&
        errno == EINVAL;
    const bool linksRefused = ::link("/nonexistent-a", "/nonexistent-b") != 0 && errno == EPERM;
    return renamesRefused && linksRefused == links;
}

class FileReplace : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
    TempFolder folder{"replace"};
};

TEST_F(FileReplace, KeepsTheOldModeAndGivesANewFileTheUmasksMode) {
    const mode_t saved = ::umask(027);
    const fs::path fresh = folder / "fresh";
    const fs::path kept = folder / "kept";
    writeFile(kept, "old");
    ::chmod(kept.c_str(), 0604);
    EXPECT_FALSE(filereplace::replace(fresh, "new", Links::Follow));
    EXPECT_FALSE(filereplace::replace(kept, "newer", Links::Follow));
    ::umask(saved);
    EXPECT_EQ(readFile(fresh), "new");
    EXPECT_EQ(modeOf(fresh), 0640u);
    EXPECT_EQ(readFile(kept), "newer");
    EXPECT_EQ(modeOf(kept), 0604u);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"fresh", "kept"}));
}

// Links planted at the names the temporaries will take are skipped: what they point at keeps its bytes and
// its mode, and the file itself becomes a plain file.
TEST_F(FileReplace, LinksPlantedAtTheTemporaryNamesAreNeverFollowed) {
    const fs::path file = folder / "settings";
    writeFile(file, "old");
    std::vector<fs::path> victims;
    const unsigned long serial = filereplace::detail::nextSerial();
    for (unsigned long i = 0; i < 8; ++i) {
        const fs::path victim = folder / ("victim" + std::to_string(i));
        writeFile(victim, "victim text");
        ::chmod(victim.c_str(), 0400);
        fs::create_symlink(victim,
                           folder / filereplace::detail::temporaryName("settings", ::getpid(), serial + i));
        victims.push_back(victim);
    }
    EXPECT_FALSE(filereplace::replace(file, "new", Links::Follow));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    for (const fs::path& victim : victims) {
        SCOPED_TRACE(victim);
        EXPECT_EQ(readFile(victim), "victim text");
        EXPECT_EQ(modeOf(victim), 0400u);
    }
}

TEST_F(FileReplace, ALinkStaysALinkAndTheFileAtItsEndIsReplacedInItsOwnFolder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // link name in the folder -> what it holds
    } cases[] = {
        {"absolute link", {{"a", "ABS"}}},
        {"relative link", {{"a", "dots/real"}}},
        {"chain of two", {{"a", "b"}, {"b", "dots/real"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here{"replace-link"};
        const fs::path real = here / "dots" / "real";
        writeFile(real, "old");
        ::chmod(real.c_str(), 0600);
        for (const auto& [name, holds] : c.links)
            fs::create_symlink(holds == "ABS" ? real : fs::path(holds), here / name);
        EXPECT_FALSE(filereplace::replace(here / "a", "new", Links::Follow));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(here / "a")));
        EXPECT_EQ(readFile(here / "a"), "new");
        EXPECT_EQ(readFile(real), "new");
        EXPECT_EQ(modeOf(real), 0600u);
        EXPECT_EQ(namesIn(here / "dots"), std::vector<std::string>{"real"});
    }
}

// In a folder that others may write, anyone's link could lead to any of the user's files: a chain is followed
// only when each of its links is the user's own. The same links followed by their owner lead on.
TEST_F(FileReplace, FollowsOnlyTheLinksOfTheUserRunningIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the super-user can make links that belong to another user";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> chain; // link name -> whether another user owns it
    } cases[] = {
        {"another user's link", {{"a", true}}},
        {"the user's link to another user's", {{"a", false}, {"b", true}}},
        {"another user's link to the user's", {{"a", true}, {"b", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here{"replace-owner"};
        const fs::path real = here / "dots" / "real";
        writeFile(real, "old");
        for (std::size_t i = 0; i < c.chain.size(); ++i) {
            const fs::path link = here / c.chain[i].first;
            fs::create_symlink(i + 1 < c.chain.size() ? here / c.chain[i + 1].first : real, link);
            if (c.chain[i].second) {
                ASSERT_EQ(::lchown(link.c_str(), kel::test::kOtherUser, kel::test::kOtherUser), 0);
            }
        }
        const std::vector<std::string> before = namesIn(here.path());
        EXPECT_EQ(filereplace::replace(here / "a", "new", Links::Follow), std::errc::permission_denied);
        EXPECT_EQ(readFile(real), "old");
        EXPECT_EQ(namesIn(here.path()), before);
        EXPECT_EQ(namesIn(here / "dots"), std::vector<std::string>{"real"});
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(here / "a")));

        kel::test::handToOtherUser(here.path());
        const int code = kel::test::runForked([&] {
            if (!kel::test::becomeOtherUser())
                return 2;
            return filereplace::replace(here / "a", "theirs", Links::Follow) ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << "the owner of every link follows the chain";
        EXPECT_EQ(readFile(real), "theirs");
    }
}

TEST_F(FileReplace, RefusesWhatIsNoPlainFileAndChangesNothing) {
    const fs::path elsewhere = folder / "elsewhere";
    writeFile(elsewhere, "elsewhere");
    fs::create_symlink(elsewhere, folder / "link");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "loop", folder / "loop");
    struct Case {
        const char* name;
        Links links;
        std::errc expected;
    } cases[] = {
        {"link", Links::Refuse, std::errc::too_many_symbolic_link_levels},
        {"loop", Links::Follow, std::errc::too_many_symbolic_link_levels},
        {"folder", Links::Follow, std::errc::is_a_directory},
        {"pipe", Links::Follow, std::errc::file_exists},
        {"missing/file", Links::Follow, std::errc::no_such_file_or_directory},
    };
    const std::vector<std::string> before = namesIn(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filereplace::replace(folder / c.name, "new", c.links), c.expected);
    }
    EXPECT_EQ(readFile(elsewhere), "elsewhere");
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    EXPECT_EQ(namesIn(folder.path()), before);
}

// The file size limit stands in for a full disk; it binds only the child that sets it.
TEST_F(FileReplace, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path file = folder / "file";
    writeFile(file, "old bytes");
    const int code = kel::test::runForked([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::error_code error = filereplace::replace(file, std::string(1000, 'n'), Links::Follow);
        return error == std::errc::file_too_large ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the failure is reported";
    EXPECT_EQ(readFile(file), "old bytes");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"file"});
}

// A drop box: a folder its user may write and enter but not list. Once the file is renamed into place the
// save is done, although the folder cannot be opened to be synced; syncFolder itself still says why.
TEST_F(FileReplace, AFolderThatCannotBeSyncedAfterTheRenameFailsNothing) {
    const fs::path box = folder / "box";
    writeFile(box / "file", "old");
    kel::test::handToOtherUser(folder.path());
    ASSERT_EQ(::chmod(box.c_str(), 0300), 0);
    const int code = kel::test::runForked([&] {
        if (!kel::test::becomeOtherUser())
            return 2;
        if (filereplace::syncFolder(box) != std::errc::permission_denied)
            return 3;
        return filereplace::replace(box / "file", "new", Links::Follow) ? 1 : 0;
    });
    ASSERT_EQ(::chmod(box.c_str(), 0700), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(box / "file"), "new");
    EXPECT_EQ(namesIn(box), std::vector<std::string>{"file"});
}

// A temporary is left behind when its writer is gone and it has lain untouched for an hour. A process id
// alone proves nothing: seen from another PID namespace, or from another machine sharing the folder, the
// writer may look gone while it still writes.
TEST_F(FileReplace, RemovesOnlyTheTemporariesLeftBehind) {
    const std::string gone = std::to_string(kel::test::endedProcess());
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> stale = {".kel-r.json." + gone + "-0.part",
                                            ".kel-other." + gone + "-3-1.part"};
    const std::vector<std::string> kept = {".kel-r.json." + alive + "-0.part", "r.json." + gone + "-0.part",
                                           ".kel-r.json." + gone + "-0.kel-part", ".kel-migrated"};
    const std::vector<std::string> fresh = {".kel-r.json." + gone + "-1.part"};
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(61);
    for (const std::string& name : stale) {
        writeFile(folder / name, "left behind");
        fs::last_write_time(folder / name, old);
    }
    for (const std::string& name : kept) {
        writeFile(folder / name, "not ours to remove");
        fs::last_write_time(folder / name, old);
    }
    for (const std::string& name : fresh)
        writeFile(folder / name, "still being written");
    fs::create_directory(folder / (".kel-folder." + gone + "-0.part"));
    fs::last_write_time(folder / (".kel-folder." + gone + "-0.part"), old);
    EXPECT_FALSE(filereplace::replace(folder / "r.json", "new", Links::Follow));
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(readFile(folder / name), "not ours to remove") << name;
    for (const std::string& name : fresh)
        EXPECT_EQ(readFile(folder / name), "still being written") << name;
    EXPECT_TRUE(fs::is_directory(folder / (".kel-folder." + gone + "-0.part")));
}

// A file put at a name that was free replaces nothing that appeared there after its bytes were staged, on
// every file system: renames that replace nothing, links where those are refused, and a checked rename where
// links are refused as well.
TEST_F(FileReplace, CreatingPutsTheFileOnlyWhereNothingIs) {
    struct Case {
        const char* what;
        bool renamesRefused;
        bool linksRefused;
    } cases[] = {
        {"renames that replace nothing", false, false},
        {"links", true, false},
        {"a checked rename", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here{"replace-create"};
        const int code = kel::test::runForked([&] {
            if (c.renamesRefused && !refuseRenamesWithoutReplacing(c.linksRefused))
                return 2;
            filereplace::Staged fresh = filereplace::Staged::write(here / "fresh", "mine", Links::Refuse);
            filereplace::Staged late = filereplace::Staged::write(here / "late", "mine", Links::Refuse);
            filereplace::Staged link = filereplace::Staged::write(here / "link", "mine", Links::Refuse);
            writeFile(here / "late", "theirs");
            fs::create_symlink(here / "nowhere", here / "link");
            if (fresh.createTarget())
                return 3;
            const bool refused = late.createTarget() == std::errc::file_exists &&
                                 link.createTarget() == std::errc::file_exists;
            return refused ? 0 : 4;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(readFile(here / "fresh"), "mine");
        EXPECT_EQ(readFile(here / "late"), "theirs");
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(here / "link")));
        EXPECT_EQ(namesIn(here.path()), (std::vector<std::string>{"fresh", "late", "link"}));
    }
}

TEST(FileReplaceNames, TheWriterIsReadFromOurTemporariesOnly) {
    struct Case {
        std::string name;
        std::optional<long> writer;
    } cases[] = {
        {filereplace::detail::temporaryName("plugins.settings", 4711, 3), 4711},
        {".kel-a.b.c.42-0.part", 42},
        {".kel-r.json.42-0-1.part", 42},
        {".kel-.42-0.part", 42},
        {".kel-r.json.42.part", std::nullopt},
        {".kel-r.json.42-.part", std::nullopt},
        {".kel-r.json.42--1.part", std::nullopt},
        {".kel-r.json.0-1.part", std::nullopt},
        {".kel-r.json.x42-1.part", std::nullopt},
        {".kel-r.json.99999999999-1.part", std::nullopt},
        {".kel-42-1.part", std::nullopt},
        {"r.json.42-1.part", std::nullopt},
        {".kel-r.json.42-1.kel-part", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filereplace::detail::writerOf(c.name), c.writer);
    }
    const std::string longName = filereplace::detail::temporaryName(std::string(300, 'n'), 2147483647, ~0ul);
    EXPECT_LE(longName.size(), 255u);
    EXPECT_EQ(filereplace::detail::writerOf(longName), 2147483647);
}

} // namespace
