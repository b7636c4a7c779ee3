/*
 * Tests kel::FilePath path resolution and reading, plus the home-folder lookup in filepath_detail.
 * The fixture creates home and cwd folders in a temporary folder, makes cwd the process's current
 * folder and home the value of HOME, so expected paths can be spelt with home() and cwd().
 * TearDown puts the previous current folder back. The resolve cases cover "~", ".", "..", repeated
 * separators and relative input; the readText cases cover empty, missing, folder, pipe, device and
 * size-limit inputs.
 */
#include "base/FilePath.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kel::FilePath;
using kel::Text;

// A fresh temporary folder as the current folder and as HOME; both restored afterwards.
class FilePathTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        root_ = folder_.path();
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "cwd");
        // The current folder is saved before it is changed, so TearDown can restore it.
        previous_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        home_.set((root_ / "home").c_str());
    }
    void TearDown() override { fs::current_path(previous_); }
    std::string home() const { return (root_ / "home").string(); }
    std::string cwd() const { return (root_ / "cwd").string(); }

    kel::test::TempFolder folder_{"path"};
    kel::test::ScopedEnv home_{"HOME", nullptr};
    fs::path root_;
    fs::path previous_;
};

std::string userDatabaseHome() {
    const passwd* entry = getpwuid(getuid());
    // Gives an empty string when there is no entry for the user or it has no home folder.
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

TEST_F(FilePathTest, Resolve) {
    struct Case {
        std::string in, expected;
    } cases[] = {
        {"", ""},
        {"~", home()},
        {"~/", home()},
        {"~/a/../b/", home() + "/b"},
        {"~//x", home() + "/x"},
        {"~user", cwd() + "/~user"},
        {"~user/x", cwd() + "/~user/x"},
        {"/a/./b//c/", "/a/b/c"},
        {"/a/b/..", "/a"},
        {"/a/b/../", "/a"},
        {"/..", "/"},
        {"/../..", "/"},
        {"/", "/"},
        {"//", "/"},
        {"///", "/"},
        {"//a//b", "/a/b"},
        {"a/../b", cwd() + "/b"},
        {"./x/./", cwd() + "/x"},
        {".", cwd()},
        {"..", root_.string()},
        {"a/../..", root_.string()},
        {"\xC3\xA4/\xE2\x82\xAC", cwd() + "/\xC3\xA4/\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FilePath::resolve(Text(c.in)).text.str(), c.expected);
    }
}

TEST_F(FilePathTest, HomeComesFromTheUserDatabaseWhenHomeIsNotAbsolute) {
    // A relative or unset HOME falls back to the user database; an absolute HOME wins and is also
    // what "~" expands to.
    setenv("HOME", "relative/home", 1);
    EXPECT_EQ(kel::filepath_detail::homeDirectory(), userDatabaseHome());
    unsetenv("HOME");
    EXPECT_EQ(kel::filepath_detail::homeDirectory(), userDatabaseHome());
    setenv("HOME", "/abs/home", 1);
    EXPECT_EQ(kel::filepath_detail::homeDirectory(), "/abs/home");
    EXPECT_EQ(FilePath::resolve(Text("~/x")).text.str(), "/abs/home/x");
}

// Settings and saved files go only below an absolute home: a relative HOME, or a relative home in the user
// database, is no home at all.
TEST_F(FilePathTest, AbsoluteHomeNeverFallsBackToARelativeOne) {
    struct Case {
        const char* home; // null: unset
        const char* database;
        const char* expected;
    } cases[] = {
        {"/abs/home", "/db", "/abs/home"}, {"relative/home", "/db", "/db"},
        {nullptr, "/db", "/db"},           {"", "/db", "/db"},
        {"relative/home", "", ""},         {nullptr, "", ""},
        {"relative/home", "db", ""},
    };
    std::string database;
    // The replacement captures database by reference, so each case's assignment below is what the
    // lookup returns.
    kel::filepath_detail::replaceUserDatabase([&] { return database; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " / " + c.database);
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        database = c.database;
        EXPECT_EQ(kel::filepath_detail::absoluteHome(), c.expected);
    }
    // An empty function restores the real lookup, which is checked against getpwuid.
    kel::filepath_detail::replaceUserDatabase({});
    EXPECT_EQ(kel::filepath_detail::userDatabaseHome(), userDatabaseHome());
}

TEST_F(FilePathTest, IsAbsolute) {
    struct Case {
        const char* in;
        bool expected;
    } cases[] = {{"~", true},   {"~/x", true}, {"/", true}, {"/a", true},   {"//a", true},
                 {"~x", false}, {"x", false},  {"", false}, {"./a", false}, {"../a", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FilePath::isAbsolute(Text(c.in)), c.expected);
    }
}

TEST_F(FilePathTest, ResolveChild) {
    const FilePath base = FilePath::resolve(Text("/base/dir"));
    struct Case {
        const char* child;
        std::string expected;
    } cases[] = {
        {"", "/base/dir"},           {"plugins.settings", "/base/dir/plugins.settings"},
        {"a/./b/", "/base/dir/a/b"}, {"../x", "/base/x"},
        {"/etc/x", "/etc/x"},        {"~/x", home() + "/x"},
        {"~x", "/base/dir/~x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        EXPECT_EQ(base.resolveChild(Text(c.child)).text.str(), c.expected);
    }
    EXPECT_EQ(FilePath::resolve(Text("/")).resolveChild(Text("x")).text.str(), "/x");
    // A default FilePath resolves its child against the current folder.
    EXPECT_EQ(FilePath().resolveChild(Text("x")).text.str(), cwd() + "/x");
}

TEST_F(FilePathTest, ReadTextReturnsTheBytesUnchanged) {
    // The length is given explicitly so the embedded NUL byte is kept, along with the CR and 0xFF
    // bytes.
    const std::string bytes("a\r\nb\0c\xFF\n", 8);
    std::ofstream(root_ / "file", std::ios::binary) << bytes;
    std::ofstream(root_ / "empty", std::ios::binary);
    EXPECT_EQ(FilePath::resolve(Text((root_ / "file").string())).readText(), bytes);
    EXPECT_EQ(FilePath::resolve(Text((root_ / "empty").string())).readText(), std::string());
    EXPECT_EQ(FilePath::resolve(Text((root_ / "missing").string())).readText(), std::nullopt);
    // A folder gives nullopt, just as a missing file does.
    EXPECT_EQ(FilePath::resolve(Text(root_.string())).readText(), std::nullopt);
    EXPECT_EQ(FilePath().readText(), std::nullopt);
}

TEST_F(FilePathTest, ReadTextRefusesWhatIsNoPlainFileOrTooLarge) {
    const fs::path fifo = root_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FilePath::resolve(Text(fifo.string())).readText(), std::nullopt); // and does not block
    // A character device is refused even though reading it would succeed.
    EXPECT_EQ(FilePath::resolve(Text("/dev/zero")).readText(), std::nullopt);
    const fs::path big = root_ / "big";
    { std::ofstream out(big, std::ios::binary); }
    // One byte over kReadLimit is refused, while exactly kReadLimit is read whole.
    fs::resize_file(big, FilePath::kReadLimit + 1);
    EXPECT_EQ(FilePath::resolve(Text(big.string())).readText(), std::nullopt);
    fs::resize_file(big, FilePath::kReadLimit);
    auto limit = FilePath::resolve(Text(big.string())).readText();
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->size(), FilePath::kReadLimit);
}

} // namespace
