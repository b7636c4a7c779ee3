/*
 * Tests kel::datamove::migrate, which moves a data folder from an old place to a new one; each
 * case checks the returned Outcome, message, folder to use and list of items that stayed behind.
 * The fixture sets up a temporary folder with old/Data as the source and new/parent/Data as the
 * target, and keeps KEL_NO_MIGRATION unset. A typical test fills the source, calls migrate with
 * Options from options(), then compares the file trees before and after with tree(). Cases that
 * need a file-size limit, a race between two movers or a less privileged user run in child
 * processes, and the Result comes back encoded in the exit status.
 */
#include "base/DataMove.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kel::datamove::Options;
using kel::datamove::Outcome;
using kel::datamove::Result;

using Tree = std::map<std::string, std::string>; // relative path -> content; links as "-> target"

// The assertion returns only from this helper, not from the calling test, so a test goes on after
// a failed write; the streamed path names the file in the failure.
void put(const fs::path& p, const std::string& content) {
    ASSERT_TRUE(kel::test::writeFile(p, content)) << p;
}

std::string get(const fs::path& p) {
    return kel::test::readFile(p);
}

// Large contents are compared by size and hash so that a failure stays readable.
std::string summary(const std::string& content) {
    // Contents up to 64 bytes are shown as they are. For example, the 200000-byte file from
    // fillFrom becomes "200000 bytes, hash N"; equal contents give equal summaries within one run.
    if (content.size() <= 64)
        return content;
    return std::to_string(content.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(content));
}

// Every file and link below root (links not followed); with folders, empty folders appear as "name/".
Tree tree(const fs::path& root, bool folders = false) {
    Tree out;
    // A missing root, checked without following a link, gives an empty tree instead of an iterator
    // error.
    if (!fs::exists(fs::symlink_status(root)))
        return out;
    // The iterator does not follow links to folders by default, so a linked folder is recorded as
    // a link and its target is never walked.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(root).string();
        // The link test comes first because is_directory follows links, so a link to a folder
        // would otherwise be taken for a folder and dropped.
        if (it->is_symlink())
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory()) {
            // Folders with content are never listed; they show through the files inside them.
            if (folders && fs::is_empty(it->path()))
                out[rel + "/"] = "";
        } else
            out[rel] = summary(get(it->path()));
    }
    return out;
}

std::string big(std::size_t size, char seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(seed + i * 31 + (i >> 9));
    return s;
}

class DataMove : public testing::Test {
protected:
    void SetUp() override {
        // The temporary folder must exist; every path below is built on it.
        ASSERT_FALSE(folder_.path().empty());
        root_ = folder_.path();
        from_ = root_ / "old" / "Data";
        // The target sits two levels below a folder the source does not share, so migrate has to
        // create the missing parents.
        to_ = root_ / "new" / "parent" / "Data";
    }
    void fillFrom() {
        put(from_ / "a.txt", "alpha\n");
        put(from_ / "sub" / "b.txt", "beta");
        put(from_ / "sub" / "deep" / "c.bin", big(200000, 7));
        put(from_ / "sub" / "empty.txt", "");
        fs::create_directories(from_ / "emptyfolder" / "inner");
    }
    Options options(int lockWaitMs = 0) const {
        Options o;
        o.from = from_;
        o.to = to_;
        o.lockWaitMs = lockWaitMs;
        return o;
    }
    // The lock file sits in the target's parent, named after the target's last component.
    fs::path lockPath() const { return to_.parent_path() / ".Data.migrate.lock"; }
    // The notice is written into the old folder and is read from there.
    std::string notice() const { return get(from_ / "Kelvara UMZUG-HINWEIS.txt"); }

    // This member is declared first, so it is constructed before the temporary folder and
    // destroyed after it.
    kel::test::ScopedEnv noMigration_{"KEL_NO_MIGRATION", nullptr};
    kel::test::TempFolder folder_{"move"};
    fs::path root_, from_, to_;
};

TEST_F(DataMove, MovesAFreshNestedTreeAndRemovesTheOldFolder) {
    fillFrom();
    const Tree before = tree(from_);
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::Moved);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.folder, to_);
    EXPECT_TRUE(r.stayed.empty());
    Tree after = tree(to_);
    // Read whole: a long temporary folder path would make the tree summarise it.
    const std::string marker = get(to_ / ".kel-migrated");
    // The marker is removed before comparing because the source never had it.
    after.erase(".kel-migrated");
    EXPECT_EQ(after, before);
    // The marker records the source path and a time stamp, followed by one newline.
    EXPECT_TRUE(std::regex_match(marker, std::regex("moved from " + from_.string() +
                                                    " on \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n")))
        << marker;
    EXPECT_FALSE(fs::exists(from_));
    // The staging folder is the target path with ".part" appended, and it must be gone after a
    // successful move.
    EXPECT_FALSE(fs::exists(to_.string() + ".part"));
    EXPECT_TRUE(fs::is_regular_file(lockPath()));
    // The lock file outlives the move and has mode 0644.
    EXPECT_EQ(fs::status(lockPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);

    // A file put back into the old place after the move must survive a second call, which only
    // sees the marker and reports AlreadyMoved.
    put(from_ / "late.txt", "x");
    const Result again = kel::datamove::migrate(options());
    EXPECT_EQ(again.outcome, Outcome::AlreadyMoved);
    EXPECT_EQ(again.folder, to_);
    EXPECT_EQ(get(from_ / "late.txt"), "x");
}

TEST_F(DataMove, OnlyEmptyFoldersStillCreateTheNewFolder) {
    fs::create_directories(from_ / "x" / "y");
    fs::create_directories(from_ / "z");
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::Moved);
    // Folders hold no data of their own: the new folder has only the marker.
    EXPECT_EQ(tree(to_, true).size(), 1u);
    EXPECT_TRUE(fs::exists(to_ / ".kel-migrated"));
    EXPECT_FALSE(fs::exists(from_));
}

TEST_F(DataMove, MarkerMeansAlreadyMovedWithoutLookingFurther) {
    put(to_ / ".kel-migrated", "");
    // The marker alone decides the outcome, even though the source is missing.
    const Result r = kel::datamove::migrate(options()); // from does not even exist
    EXPECT_EQ(r.outcome, Outcome::AlreadyMoved);
    EXPECT_EQ(r.folder, to_);
    EXPECT_EQ(r.message, "");
}

TEST_F(DataMove, NothingToDo) {
    put(root_ / "file", "f");
    struct Case {
        const char* name;
        fs::path from, to;
    } cases[] = {
        {"empty from", "", to_},
        {"empty to", from_, ""},
        {"missing from", root_ / "missing", to_},
        {"from is a file", root_ / "file", to_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.from = c.from;
        o.to = c.to;
        const Result r = kel::datamove::migrate(o);
        EXPECT_EQ(r.outcome, Outcome::NothingToDo);
        // The folder echoes the given target even when it is empty.
        EXPECT_EQ(r.folder, c.to);
        EXPECT_EQ(r.message, "");
    }
    // No case may create the target's parent.
    EXPECT_FALSE(fs::exists(to_.parent_path()));
}

TEST_F(DataMove, KelNoMigrationSwitchesTheMoveOff) {
    struct Case {
        const char* value;
        bool off;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"0x", false}, {"1", true}, {"no", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // Each case starts without a target, so a case after a Moved one is not reported as
        // AlreadyMoved.
        fs::remove_all(root_ / "new");
        put(from_ / "a.txt", "a");
        noMigration_.set(c.value);
        const Result r = kel::datamove::migrate(options());
        if (c.off) {
            EXPECT_EQ(r.outcome, Outcome::NothingToDo);
            // When the move is switched off, the folder to use is the old one and nothing is
            // created.
            EXPECT_EQ(r.folder, from_);
            EXPECT_EQ(r.message, "migration switched off (KEL_NO_MIGRATION)");
            EXPECT_FALSE(fs::exists(to_.parent_path()));
            EXPECT_EQ(get(from_ / "a.txt"), "a");
        } else {
            EXPECT_EQ(r.outcome, Outcome::Moved);
            EXPECT_EQ(get(to_ / "a.txt"), "a");
        }
    }
}

TEST_F(DataMove, ExistingTargetKeepsItsFilesAndLosesStaleParts) {
    put(from_ / "same.txt", "same");
    put(from_ / "other.txt", "old content");
    put(from_ / "sub" / "new.txt", "new");
    put(to_ / "same.txt", "same");
    put(to_ / "other.txt", "new content");
    put(to_ / "keep.txt", "only in the new place");
    // Files ending in ".kel-part" in the target are stale pieces and are removed. The
    // ".kel-partial" file only shares the prefix, so it is kept.
    put(to_ / "y.kel-part", "stale");
    put(to_ / "sub" / "x.kel-part", "stale");
    put(to_ / "sub" / "x.kel-partial", "not ours");
    const Result r = kel::datamove::migrate(options());
    // same.txt is identical in both places, so it is dropped from the source. other.txt differs,
    // so the target's version wins, the source's copy stays and it is listed with its reason.
    EXPECT_EQ(r.outcome, Outcome::MovedWithLeftovers);
    EXPECT_EQ(r.folder, to_);
    EXPECT_EQ(r.stayed, std::vector<std::string>{"other.txt (other content in the new place)"});
    EXPECT_EQ(r.message, "1 item(s) stayed in " + from_.string() + " (see Kelvara UMZUG-HINWEIS.txt)");

    Tree after = tree(to_);
    after.erase(".kel-migrated");
    EXPECT_EQ(after, (Tree{{"same.txt", "same"},
                           {"other.txt", "new content"},
                           {"keep.txt", "only in the new place"},
                           {"sub/new.txt", "new"},
                           {"sub/x.kel-partial", "not ours"}}));
    // The old folder keeps only the conflicting file and the notice.
    EXPECT_EQ(tree(from_),
              (Tree{{"other.txt", "old content"}, {"Kelvara UMZUG-HINWEIS.txt", summary(notice())}}));
    EXPECT_TRUE(
        std::regex_match(notice(), std::regex("The data of this folder moved to:\n  " + to_.string() +
                                              "\n\nMoved on \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\. "
                                              "What is listed below stayed here and was not removed:\n"
                                              "  other\\.txt \\(other content in the new place\\)\n\n"
                                              "This folder can be deleted once nothing in it is needed "
                                              "any more\\.\n")))
        << notice();
}

TEST_F(DataMove, StaleStagingFolderIsRebuiltFromNothing) {
    fillFrom();
    const Tree before = tree(from_);
    // The leftover staging folder holds junk, a half-written copy and a part file; after the move
    // none of it remains, so staging starts empty.
    put(to_.string() + ".part/junk.txt", "junk");
    put(to_.string() + ".part/a.txt", "half");
    put(to_.string() + ".part/sub/b.txt.kel-part", "be");
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::Moved);
    Tree after = tree(to_);
    after.erase(".kel-migrated");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(to_.string() + ".part"));
}

TEST_F(DataMove, LinksInsideTheOldFolderStayAndTheirTargetsAreUntouched) {
    put(from_ / "file.txt", "f");
    put(root_ / "outside" / "o.txt", "outside");
    // A link to a folder outside, a link to a file and a named pipe are each not a plain file.
    // None is copied, and each stays in the source with the reason "not a plain file".
    fs::create_directory_symlink(root_ / "outside", from_ / "dirlink");
    fs::create_symlink("file.txt", from_ / "filelink");
    ASSERT_EQ(mkfifo((from_ / "pipe").c_str(), 0600), 0);
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::MovedWithLeftovers);
    std::vector<std::string> stayed = r.stayed;
    // Sorted because the test does not fix the order of stayed.
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(stayed, (std::vector<std::string>{"dirlink (not a plain file)", "filelink (not a plain file)",
                                                "pipe (not a plain file)"}));
    EXPECT_EQ(r.message, "3 item(s) stayed in " + from_.string() + " (see Kelvara UMZUG-HINWEIS.txt)");
    EXPECT_EQ(get(to_ / "file.txt"), "f");
    EXPECT_FALSE(fs::exists(fs::symlink_status(to_ / "filelink")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(to_ / "dirlink")));
    // The plain file was copied and then removed from the old place.
    EXPECT_FALSE(fs::exists(from_ / "file.txt"));
    // The folder the link points to is left exactly as it was.
    EXPECT_EQ(tree(root_ / "outside"), (Tree{{"o.txt", "outside"}}));
    EXPECT_TRUE(fs::is_symlink(from_ / "dirlink"));
}

// A link at the notice's name is an item that stays like any other; the notice is never written through it.
TEST_F(DataMove, ALinkAtTheNoticesNameIsNeverWrittenThrough) {
    put(from_ / "file.txt", "f");
    put(root_ / "outside" / "o.txt", "outside");
    // The link points at a file outside both folders; writing the notice through it would
    // overwrite o.txt.
    fs::create_symlink(root_ / "outside" / "o.txt", from_ / "Kelvara UMZUG-HINWEIS.txt");
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::MovedWithLeftovers);
    EXPECT_EQ(r.stayed, std::vector<std::string>{"Kelvara UMZUG-HINWEIS.txt (not a plain file)"});
    EXPECT_EQ(get(to_ / "file.txt"), "f");
    EXPECT_TRUE(fs::is_symlink(from_ / "Kelvara UMZUG-HINWEIS.txt"));
    EXPECT_EQ(tree(root_ / "outside"), (Tree{{"o.txt", "outside"}}));
    // No notice is written, so the link is the only entry left in the old folder.
    EXPECT_EQ(tree(from_),
              (Tree{{"Kelvara UMZUG-HINWEIS.txt", "-> " + (root_ / "outside" / "o.txt").string()}}));
}

TEST_F(DataMove, OldFolderThatIsALinkIsCopiedButNothingIsRemoved) {
    const fs::path real = root_ / "real";
    put(real / "a.txt", "a");
    put(real / "sub" / "b.txt", "b");
    fs::create_directories(from_.parent_path());
    fs::create_directory_symlink(real, from_);
    Options o = options();
    o.from = from_.string() + "/"; // a trailing separator must not hide the link
    const Result r = kel::datamove::migrate(o);
    // The files are copied, but none is removed through the linked source, so each one is listed
    // as stayed without a reason.
    EXPECT_EQ(r.outcome, Outcome::MovedWithLeftovers);
    std::vector<std::string> stayed = r.stayed;
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(stayed, (std::vector<std::string>{"a.txt", "sub/b.txt"}));
    EXPECT_EQ(get(to_ / "a.txt"), "a");
    EXPECT_EQ(get(to_ / "sub" / "b.txt"), "b");
    EXPECT_EQ(get(real / "a.txt"), "a");
    EXPECT_EQ(get(real / "sub" / "b.txt"), "b");
    EXPECT_TRUE(fs::is_symlink(from_));
}

TEST_F(DataMove, OverlappingFoldersAreNeverTouched) {
    put(from_ / "a.txt", "a");
    put(from_ / "inner" / "b.txt", "b");
    fs::create_directories(root_ / "new");
    // These links make the two folders overlap in ways that only show once links are resolved.
    fs::create_directory_symlink(from_, root_ / "new" / "link");
    fs::create_directory_symlink(from_.parent_path(), root_ / "new" / "parentlink");
    const Tree before = tree(from_);
    struct Case {
        const char* name;
        fs::path from, to, folder;
    } cases[] = {
        {"to is a link to from", from_, root_ / "new" / "link", root_ / "new" / "link"},
        {"from is a link to to", root_ / "new" / "link", from_, from_},
        {"the same path", from_, from_, from_},
        {"the same path spelt differently", from_, from_ / "inner" / "..", from_ / "inner" / ".."},
        {"to inside from", from_, from_ / "inner", from_},
        {"to inside from through a link", from_, root_ / "new" / "link" / "x", from_},
        {"from inside to", from_ / "inner", from_, from_ / "inner"},
        {"from inside to through a link", from_, root_ / "new" / "parentlink", from_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.from = c.from;
        o.to = c.to;
        const Result r = kel::datamove::migrate(o);
        EXPECT_EQ(r.outcome, Outcome::NothingToDo);
        EXPECT_EQ(r.folder, c.folder);
        // Each case must leave the source unchanged and write no marker into it or into inner.
        EXPECT_EQ(tree(from_), before);
        EXPECT_FALSE(fs::exists(from_ / ".kel-migrated"));
        EXPECT_FALSE(fs::exists(from_ / "inner" / ".kel-migrated"));
    }
}

TEST_F(DataMove, OldFolderThatIsTheStagingFolderIsNeverTouched) {
    // The source is the target's own staging path.
    const fs::path staging = to_.string() + ".part";
    put(staging / "a.txt", "a");
    Options o;
    o.from = staging;
    o.to = to_;
    const Result r = kel::datamove::migrate(o);
    // The outcome is NothingToDo, the staged files are kept and no target is created.
    EXPECT_EQ(r.outcome, Outcome::NothingToDo);
    EXPECT_EQ(r.folder, staging);
    EXPECT_EQ(tree(staging), (Tree{{"a.txt", "a"}}));
    EXPECT_FALSE(fs::exists(to_));
}

TEST_F(DataMove, NewFolderThatIsAFileFails) {
    put(from_ / "a.txt", "a");
    put(to_, "i am a file");
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // A file at the target path is an error, not something to replace. The folder to use stays the
    // old one and the source is kept.
    EXPECT_EQ(r.message, to_.string() + " exists and is not a folder");
    EXPECT_EQ(r.folder, from_);
    EXPECT_EQ(get(from_ / "a.txt"), "a");
}

TEST_F(DataMove, LockHeldElsewhereMeansBusy) {
    put(from_ / "a.txt", "a");
    fs::create_directories(to_.parent_path());
    // The test holds an exclusive flock on the lock file itself, so migrate cannot take it.
    const int fd = open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto start = std::chrono::steady_clock::now();
    // migrate waits up to 150 ms for the lock and then reports Busy.
    const Result r = kel::datamove::migrate(options(150));
    const auto waited = std::chrono::steady_clock::now() - start;
    close(fd);
    EXPECT_EQ(r.outcome, Outcome::Busy);
    EXPECT_EQ(r.folder, from_);
    EXPECT_EQ(r.message, "another process is moving " + from_.string() + " to " + to_.string() +
                             "; the old place stays in use");
    // The measured time shows that the wait was used up before giving up.
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_EQ(get(from_ / "a.txt"), "a");
    EXPECT_FALSE(fs::exists(to_));
    EXPECT_FALSE(fs::exists(to_.string() + ".part"));
}

TEST_F(DataMove, LockFileThatIsALinkIsRefused) {
    put(from_ / "a.txt", "a");
    put(root_ / "victim", "keep me");
    fs::create_directories(to_.parent_path());
    // The lock path is a link to an unrelated file. migrate fails instead of opening through it,
    // and the file keeps its content.
    fs::create_symlink(root_ / "victim", lockPath());
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.message, "cannot take the lock for " + to_.string());
    EXPECT_EQ(r.folder, from_);
    EXPECT_EQ(get(root_ / "victim"), "keep me");
    EXPECT_EQ(get(from_ / "a.txt"), "a");
}

TEST_F(DataMove, TwoProcessesRacingMoveOnce) {
    fillFrom();
    const Tree before = tree(from_);
    // Each child runs this and exits with the numeric outcome; the message argument is not used.
    const auto move = [this](std::string&) {
        Options o = options(0);
        // Holds the lock long enough for the other process to find it taken.
        o.check = [](const fs::path&, const fs::path&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return std::string();
        };
        return static_cast<int>(kel::datamove::migrate(o).outcome);
    };
    // Both children start before either is waited on, so their moves can overlap.
    kel::test::Child first(move), second(move);
    ASSERT_TRUE(first.started() && second.started());
    std::vector<int> outcomes{first.wait(), second.wait()};
    // A negative status means a child did not end normally.
    ASSERT_GE(outcomes[0], 0);
    ASSERT_GE(outcomes[1], 0);
    const int moved = static_cast<int>(Outcome::Moved);
    // Exactly one child moves. The other either sees the marker (AlreadyMoved) or finds the lock
    // taken (Busy).
    ASSERT_EQ(std::count(outcomes.begin(), outcomes.end(), moved), 1);
    const int other = outcomes[0] == moved ? outcomes[1] : outcomes[0];
    EXPECT_TRUE(other == static_cast<int>(Outcome::AlreadyMoved) || other == static_cast<int>(Outcome::Busy))
        << other;
    Tree after = tree(to_);
    after.erase(".kel-migrated");
    EXPECT_EQ(after, before);
}

// Runs a move in a child process. Returns the child's exit status (outcome * 10, plus 1 when the folder is
// `from`) and its message, or -1 when the child did not end normally.
std::pair<int, std::string> inChild(const fs::path& from, const std::function<Result()>& move) {
    kel::test::Child child([&](std::string& message) {
        const Result r = move();
        message = r.message;
        // For example, an outcome of value 3 with the folder equal to from exits with 31. The exit
        // status limits outcome values to 25 or less.
        return static_cast<int>(r.outcome) * 10 + (r.folder == from ? 1 : 0);
    });
    const int status = child.wait();
    return {status, child.output};
}

// No status from inChild ends in the digit 9, so 99 cannot be mistaken for an outcome.
constexpr int kNoPrivilegeDrop = 99;

// inChild as another user when the test runs as the superuser (permissions do not stop the superuser).
std::pair<int, std::string> moveInChild(const fs::path& root, const fs::path& from,
                                        const std::function<Result()>& move) {
    // The tree is handed over before the child switches user, so the other user can still work in
    // it.
    kel::test::handToOtherUser(root);
    return inChild(from, [&] {
        // If the switch fails, the child exits 99; the tests assert against that value before
        // reading the status.
        if (!kel::test::becomeOtherUser())
            _exit(kNoPrivilegeDrop);
        return move();
    });
}

// A copy that fails half-way (the file-size limit cuts the large file short) leaves the old folder whole.
TEST_F(DataMove, CopyFailingHalfWayLeavesTheOldFolderWhole) {
    // The run is done twice: once with no target and once with an empty target that already
    // exists.
    for (bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "existing target" : "fresh target");
        fs::remove_all(root_ / "new");
        put(from_ / "a-small.txt", "small");
        put(from_ / "b-large.bin", big(1 << 20, 3));
        put(from_ / "c-small.txt", "small too");
        if (targetExists)
            fs::create_directories(to_);
        const Tree before = tree(from_);
        const auto [status, message] = inChild(from_, [this] {
            // The child sets a 64 KiB file-size limit and ignores SIGXFSZ, so a write past the
            // limit fails with an error instead of killing the process. The 1 MiB file is cut
            // short while the small files fit, and the limit never reaches the test process.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            return kel::datamove::migrate(options());
        });
        // The status means Failed, with the old folder still the one to use.
        EXPECT_EQ(status, static_cast<int>(Outcome::Failed) * 10 + 1);
        EXPECT_TRUE(message.starts_with("cannot copy " + (from_ / "b-large.bin").string() + ": ")) << message;
        EXPECT_EQ(tree(from_), before);
        EXPECT_FALSE(fs::exists(to_.string() + ".part"));
        EXPECT_FALSE(fs::exists(to_ / ".kel-migrated"));
        EXPECT_FALSE(fs::exists(to_ / "b-large.bin.kel-part"));
        // An existing target is kept, and a fresh one is never created.
        EXPECT_EQ(fs::exists(to_), targetExists);
    }
}

TEST_F(DataMove, RefusingHooksFailBeforeAnythingIsRemoved) {
    struct Case {
        const char* name;
        bool checkRefuses;
        std::string expected;
    } cases[] = {
        {"check", true, "check of sub/b.txt failed: nope"},
        {"rewrite", false, "rewriting paths failed: cannot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "new");
        put(from_ / "a.txt", "a");
        put(from_ / "sub" / "b.txt", "b");
        const Tree before = tree(from_);
        Options o = options();
        if (c.checkRefuses)
            o.check = [](const fs::path& staged, const fs::path& rel) {
                // The check hook gets the staged copy and its relative path. It refuses only
                // sub/b.txt and only when the staged bytes are right, and migrate prefixes its
                // text with "check of <rel> failed: ".
                return rel == "sub/b.txt" && get(staged) == "b" ? std::string("nope") : std::string();
            };
        else
            o.rewrite = [](const fs::path&, const fs::path&, const fs::path&) {
                // The error text from the rewrite hook comes back after "rewriting paths failed:
                // ".
                return std::string("cannot");
            };
        const Result r = kel::datamove::migrate(o);
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_EQ(r.message, c.expected);
        EXPECT_EQ(r.folder, from_);
        // A refused hook leaves the source whole and no target or staging folder behind.
        EXPECT_EQ(tree(from_), before);
        EXPECT_FALSE(fs::exists(to_));
        EXPECT_FALSE(fs::exists(to_.string() + ".part"));
    }
}

TEST_F(DataMove, OriginalsChangedAfterCopyingStay) {
    put(from_ / "grown.txt", "12345");
    put(from_ / "samesize.txt", "abcde");
    put(from_ / "untouched.txt", "u");
    Options o = options();
    // The rewrite hook runs after copying and before the originals are removed, so what it writes
    // looks like changes to the originals.
    o.rewrite = [this](const fs::path&, const fs::path&, const fs::path&) {
        put(from_ / "grown.txt", "123456");
        // Same size but different bytes, so the size alone cannot show the change.
        put(from_ / "samesize.txt", "abcdX"); // same size, other bytes
        put(from_ / "late" / "new.txt", "new");
        return std::string();
    };
    const Result r = kel::datamove::migrate(o);
    EXPECT_EQ(r.outcome, Outcome::MovedWithLeftovers);
    std::vector<std::string> stayed = r.stayed;
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(stayed,
              (std::vector<std::string>{"grown.txt", "late/new.txt (new since the move)", "samesize.txt"}));
    EXPECT_EQ(get(from_ / "grown.txt"), "123456");
    EXPECT_EQ(get(from_ / "samesize.txt"), "abcdX");
    EXPECT_FALSE(fs::exists(from_ / "untouched.txt"));
    // The target keeps the content that was copied.
    EXPECT_EQ(get(to_ / "samesize.txt"), "abcde");
}

TEST_F(DataMove, CopyThatIsTheOriginalItselfIsNeverRemoved) {
    put(from_ / "a.txt", "a");
    put(from_ / "shared" / "b.txt", "b");
    fs::create_directories(to_);
    // The target entries are links back into the source, so removing the "originals" would delete
    // the only data; both files stay listed.
    fs::create_symlink(from_ / "a.txt", to_ / "a.txt");
    fs::create_directory_symlink(from_ / "shared", to_ / "shared");
    const Result r = kel::datamove::migrate(options());
    EXPECT_EQ(r.outcome, Outcome::MovedWithLeftovers);
    std::vector<std::string> stayed = r.stayed;
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(stayed, (std::vector<std::string>{"a.txt", "shared/b.txt"}));
    EXPECT_EQ(get(to_ / "a.txt"), "a");
    EXPECT_EQ(get(to_ / "shared" / "b.txt"), "b");
}

// A folder that cannot be read appears after the copy: what cannot be looked at counts as remaining.
TEST_F(DataMove, WalkErrorWhileCheckingWhatRemainsCountsAsLeftovers) {
    put(from_ / "a.txt", "a");
    const auto [status, message] = moveInChild(root_, from_, [this] {
        Options o = options();
        o.rewrite = [this](const fs::path&, const fs::path&, const fs::path&) {
            put(from_ / "locked" / "secret.txt", "s");
            // The folder is created with no permissions, after the copy, so it cannot be walked
            // when migrate checks what remains.
            fs::permissions(from_ / "locked", fs::perms::none);
            return std::string();
        };
        Result r = kel::datamove::migrate(o);
        // Permissions are restored in the child so the temporary folder can be removed later.
        fs::permissions(from_ / "locked", fs::perms::owner_all);
        return r;
    });
    ASSERT_NE(status, kNoPrivilegeDrop) << "the child could not become another user";
    // No +1 is added, so the folder to use is the new one.
    EXPECT_EQ(status, static_cast<int>(Outcome::MovedWithLeftovers) * 10) << message;
    EXPECT_EQ(get(from_ / "locked" / "secret.txt"), "s");
    EXPECT_EQ(get(to_ / "a.txt"), "a");
    EXPECT_TRUE(fs::exists(from_ / "Kelvara UMZUG-HINWEIS.txt"));
}

TEST_F(DataMove, UnreadableOldFolderFailsAndTouchesNothing) {
    put(from_ / "a.txt", "a");
    put(from_ / "locked" / "b.txt", "b");
    const auto [status, message] = moveInChild(root_, from_, [this] {
        // The folder is unreadable before the move, so migrate fails while reading the source.
        fs::permissions(from_ / "locked", fs::perms::none);
        Result r = kel::datamove::migrate(options());
        fs::permissions(from_ / "locked", fs::perms::owner_all);
        return r;
    });
    ASSERT_NE(status, kNoPrivilegeDrop) << "the child could not become another user";
    EXPECT_EQ(status, static_cast<int>(Outcome::Failed) * 10 + 1);
    EXPECT_TRUE(message.starts_with("cannot read " + from_.string() + ": ")) << message;
    EXPECT_EQ(get(from_ / "a.txt"), "a");
    EXPECT_EQ(get(from_ / "locked" / "b.txt"), "b");
    // Failing early leaves no target.
    EXPECT_FALSE(fs::exists(to_));
}

} // namespace
