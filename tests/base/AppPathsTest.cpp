/*
 * Checks how kel::apppaths picks the settings and library folders. layout maps an operating system
 * family and an Env of variables to a Layout of new and old folders and override flags, without
 * reading the process. currentEnv fills an Env from the process environment and the user database.
 * settingsFolder combines the two, moves an old settings folder to the new place, remembers the
 * answer under a key built from the environment, and reports trouble on standard error through
 * note. The fixture clears the variables involved and points HOME and the user database at a
 * temporary folder.
 */
#include "base/AppPaths.h"
#include "base/FilePath.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kel::apppaths::Env;
using kel::apppaths::Layout;
using kel::apppaths::Os;
namespace datamove = kel::datamove;

TEST(AppPaths, Layouts) {
    // Env fields run home, XDG config, XDG data, APPDATA, settings override, library override.
    // plain sets only a home, custom adds the three platform variables, and overridden names both
    // overrides, one relative.
    const Env plain{"/h", "", "", "", "", ""};
    const Env custom{"/h", "/cfg", "/dat", "C:/App", "", ""};
    const Env overridden{"/h", "/cfg", "/dat", "/app", "relative/dir", "/lib"};
    const Env noHome{"", "", "", "", "", ""};
    // An override is used exactly as given, even relative; it sets its flag and leaves no old
    // folder. Only the XDG family has an old settings folder, directly in the home, and Mac
    // ignores the XDG variables and APPDATA. Relative values count as absent and a trailing
    // separator is dropped. Without an absolute home only absolute variables give folders, and an
    // unknown family gets none but its overrides.
    struct Case {
        const char* name;
        Os os;
        Env env;
        Layout expected;
    } cases[] = {
        {"mac",
         Os::Mac,
         plain,
         {"/h/Library/Application Support/Ombel Tarnik", "",
          "/h/Library/Application Support/Kelvara Soundlibrary", "/h/Library/Kelvara Sampler/Library", false,
          false}},
        {"mac ignores xdg and appdata",
         Os::Mac,
         custom,
         {"/h/Library/Application Support/Ombel Tarnik", "",
          "/h/Library/Application Support/Kelvara Soundlibrary", "/h/Library/Kelvara Sampler/Library", false,
          false}},
        {"mac without a home has no folders", Os::Mac, noHome, {"", "", "", "", false, false}},
        {"mac with a relative home has no folders",
         Os::Mac,
         Env{"rel/home", "", "", "", "", ""},
         {"", "", "", "", false, false}},
        {"windows default",
         Os::Windows,
         plain,
         {"/h/AppData/Roaming/Ombel Tarnik", "", "/h/AppData/Roaming/Kelvara Soundlibrary",
          "/h/AppData/Roaming/Kelvara Sampler/Library", false, false}},
        {"windows APPDATA",
         Os::Windows,
         custom,
         {"C:/App/Ombel Tarnik", "", "C:/App/Kelvara Soundlibrary", "C:/App/Kelvara Sampler/Library", false,
          false}},
        {"xdg default",
         Os::Xdg,
         plain,
         {"/h/.config/Ombel Tarnik", "/h/Ombel Tarnik", "/h/.local/share/Kelvara Soundlibrary",
          "/h/.config/Kelvara Sampler/Library", false, false}},
        {"xdg variables; the old library stays under .config",
         Os::Xdg,
         custom,
         {"/cfg/Ombel Tarnik", "/h/Ombel Tarnik", "/dat/Kelvara Soundlibrary",
          "/h/.config/Kelvara Sampler/Library", false, false}},
        {"xdg with a trailing separator",
         Os::Xdg,
         Env{"/h/", "/cfg/", "", "", "", ""},
         {"/cfg/Ombel Tarnik", "/h/Ombel Tarnik", "/h/.local/share/Kelvara Soundlibrary",
          "/h/.config/Kelvara Sampler/Library", false, false}},
        {"xdg ignores relative variables",
         Os::Xdg,
         Env{"/h", "cfg", "./dat", "", "", ""},
         {"/h/.config/Ombel Tarnik", "/h/Ombel Tarnik", "/h/.local/share/Kelvara Soundlibrary",
          "/h/.config/Kelvara Sampler/Library", false, false}},
        {"xdg without a home has no folders", Os::Xdg, noHome, {"", "", "", "", false, false}},
        {"xdg without a home, absolute variables",
         Os::Xdg,
         Env{"", "/cfg", "/dat", "", "", ""},
         {"/cfg/Ombel Tarnik", "", "/dat/Kelvara Soundlibrary", "", false, false}},
        {"windows without a home or APPDATA has no folders",
         Os::Windows,
         noHome,
         {"", "", "", "", false, false}},
        {"overrides without a home",
         Os::Xdg,
         Env{"", "", "", "", "relative/dir", "/lib"},
         {"relative/dir", "", "/lib", "", true, true}},
        {"xdg with a relative HOME has nothing to move from, even with absolute variables",
         Os::Xdg,
         Env{"rel/home", "/cfg", "/dat", "", "", ""},
         {"/cfg/Ombel Tarnik", "", "/dat/Kelvara Soundlibrary", "", false, false}},
        {"xdg overridden", Os::Xdg, overridden, {"relative/dir", "", "/lib", "", true, true}},
        {"mac overridden", Os::Mac, overridden, {"relative/dir", "", "/lib", "", true, true}},
        {"windows overridden", Os::Windows, overridden, {"relative/dir", "", "/lib", "", true, true}},
        {"unknown family", static_cast<Os>(3), plain, {"", "", "", "", false, false}},
        {"unknown family, overrides still apply",
         static_cast<Os>(3),
         overridden,
         {"relative/dir", "", "/lib", "", true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // layout reads nothing from the process, so these cases need neither the fixture nor a
        // temporary folder.
        const Layout l = kel::apppaths::layout(c.os, c.env);
        EXPECT_EQ(l.settings, c.expected.settings);
        EXPECT_EQ(l.oldSettings, c.expected.oldSettings);
        EXPECT_EQ(l.library, c.expected.library);
        EXPECT_EQ(l.oldLibrary, c.expected.oldLibrary);
        EXPECT_EQ(l.settingsOverridden, c.expected.settingsOverridden);
        EXPECT_EQ(l.libraryOverridden, c.expected.libraryOverridden);
    }
}

// The environment variables these tests change, restored afterwards. The user database stands in with no home
// (or one below the test's folder), so that no test reaches the machine's own home.
class AppPathsEnv : public testing::Test {
protected:
    // The replacement reads databaseHome_ at each lookup, so a test can change the user database's
    // answer between calls. It starts empty.
    void SetUp() override {
        kel::filepath_detail::replaceUserDatabase([this] { return databaseHome_; });
        // Each ScopedEnv clears its variable now and puts it back when env_ is destroyed; a deque
        // keeps every entry in place as more are added.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "APPDATA",
                                 "KEL_PLUGINS_SETTINGS_DIR", "KELL_LIBRARY_DIR", "KEL_NO_MIGRATION"})
            env_.emplace_back(name, nullptr);
        ASSERT_FALSE(folder_.path().empty());
        root_ = folder_.path();
        home_ = root_ / "home";
        fs::create_directories(home_);
        // HOME is set only after its entry in env_ was made, so the value from before the test is
        // what comes back.
        setenv("HOME", home_.c_str(), 1);
    }
    void TearDown() override { kel::filepath_detail::replaceUserDatabase({}); }
    // An ASSERT here ends only put, not the calling test.
    static void put(const fs::path& p, const std::string& content) {
        ASSERT_TRUE(kel::test::writeFile(p, content));
    }
    static std::string get(const fs::path& p) { return kel::test::readFile(p); }

    std::deque<kel::test::ScopedEnv> env_;
    kel::test::TempFolder folder_{"apppaths"};
    fs::path root_, home_;
    std::string databaseHome_;
};

TEST_F(AppPathsEnv, CurrentEnvReadsTheVariablesAtEachCall) {
    struct Case {
        const char* home; // null: unset
        const char* database;
        const char* expected;
    } homes[] = {
        {"/x", "/db", "/x"}, {nullptr, "/db", "/db"}, {"", "/db", "/db"}, {"rel", "/db", "/db"},
        {nullptr, "", ""},   {"rel", "", ""},         {"rel", "db", ""},
    };
    // HOME counts only when absolute. Unset, empty or relative, the user database's home is used,
    // again only when absolute, else home is empty; "rel" with "db" gives "".
    for (const Case& c : homes) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " / " + c.database);
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        databaseHome_ = c.database;
        EXPECT_EQ(kel::apppaths::currentEnv().home, c.expected);
    }
    setenv("HOME", "/x", 1);
    setenv("XDG_CONFIG_HOME", "/c", 1);
    setenv("XDG_DATA_HOME", "/d", 1);
    setenv("APPDATA", "/a", 1);
    setenv("KEL_PLUGINS_SETTINGS_DIR", "/p", 1);
    setenv("KELL_LIBRARY_DIR", "/l", 1);
    const Env env = kel::apppaths::currentEnv();
    EXPECT_EQ(env.home, "/x");
    EXPECT_EQ(env.xdgConfigHome, "/c");
    EXPECT_EQ(env.xdgDataHome, "/d");
    EXPECT_EQ(env.appData, "/a");
    EXPECT_EQ(env.pluginsSettingsDir, "/p");
    EXPECT_EQ(env.libraryDir, "/l");
}

TEST_F(AppPathsEnv, KeyChangesWithEveryVariable) {
    const Env env{"h", "c", "d", "a", "p", "l"};
    // The key is the KEL_NO_MIGRATION value followed by each field after a line feed. With the
    // switch unset the key starts with the line feed.
    EXPECT_EQ(kel::apppaths::detail::key(env), "\nh\nc\nd\na\np\nl");
    setenv("KEL_NO_MIGRATION", "1", 1);
    EXPECT_EQ(kel::apppaths::detail::key(env), "1\nh\nc\nd\na\np\nl");
    // The separators stop the same text in different fields from making the same key.
    EXPECT_NE(kel::apppaths::detail::key(Env{"h", "", "", "", "", ""}),
              kel::apppaths::detail::key(Env{"", "h", "", "", "", ""}));
}

TEST_F(AppPathsEnv, OverriddenSettingsFolderIsUsedAsGivenWithoutMoving) {
    put(home_ / "Ombel Tarnik" / "plugins.settings", "old");
    setenv("KEL_PLUGINS_SETTINGS_DIR", "relative/dir", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(kel::apppaths::settingsFolder(), fs::path("relative/dir"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(get(home_ / "Ombel Tarnik" / "plugins.settings"), "old");
    EXPECT_FALSE(fs::exists(home_ / ".config"));
}

TEST_F(AppPathsEnv, MovesTheOldSettingsFolderOnceAndCachesTheResult) {
    put(home_ / "Ombel Tarnik" / "plugins.settings", "settings");
    const fs::path target = home_ / ".config" / "Ombel Tarnik";
    testing::internal::CaptureStderr();
    // With only HOME set the new place is HOME/.config/Ombel Tarnik. The old folder's content ends
    // up there and the old folder is gone.
    EXPECT_EQ(kel::apppaths::settingsFolder(), target);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // a clean move has nothing to say
    EXPECT_EQ(get(target / "plugins.settings"), "settings");
    EXPECT_FALSE(fs::exists(home_ / "Ombel Tarnik"));

    // Same environment: the cached folder, without looking at the disk.
    put(home_ / "Ombel Tarnik" / "late.txt", "late");
    // Removing the marker the move left and adding a file to a recreated old folder would change
    // what a fresh decision finds. The same answer, with late.txt unmoved, shows the cached result
    // was used.
    fs::remove(target / ".kel-migrated");
    EXPECT_EQ(kel::apppaths::settingsFolder(), target);
    EXPECT_EQ(get(home_ / "Ombel Tarnik" / "late.txt"), "late");
    EXPECT_FALSE(fs::exists(target / "late.txt"));

    // A changed KEL_NO_MIGRATION changes the key: decided afresh, and switched off the old place stays in
    // use.
    setenv("KEL_NO_MIGRATION", "1", 1);
    testing::internal::CaptureStderr();
    // The switch keeps the old folder in use. The printed note carries the "[Ombel Tarnik] "
    // prefix, which lastNote leaves out.
    EXPECT_EQ(kel::apppaths::settingsFolder(), home_ / "Ombel Tarnik");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Ombel Tarnik] settings: migration switched off (KEL_NO_MIGRATION)\n");
    EXPECT_EQ(kel::apppaths::detail::state().lastNote, "settings: migration switched off (KEL_NO_MIGRATION)");
}

TEST_F(AppPathsEnv, ConfigHomeEqualToHomeLosesNothing) {
    put(home_ / "Ombel Tarnik" / "plugins.settings", "settings");
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    // With XDG_CONFIG_HOME equal to the home, old and new places are one folder: it is returned,
    // nothing moves and no marker is written.
    EXPECT_EQ(kel::apppaths::settingsFolder(), home_ / "Ombel Tarnik");
    EXPECT_EQ(get(home_ / "Ombel Tarnik" / "plugins.settings"), "settings");
    EXPECT_FALSE(fs::exists(home_ / "Ombel Tarnik" / ".kel-migrated"));

    // The same through a link, and with a trailing separator.
    fs::create_directory_symlink(home_, root_ / "homelink");
    setenv("XDG_CONFIG_HOME", (root_ / "homelink").c_str(), 1);
    // A link to the home counts as the same folder, but the answer keeps the link's spelling.
    EXPECT_EQ(kel::apppaths::settingsFolder(), root_ / "homelink" / "Ombel Tarnik");
    setenv("XDG_CONFIG_HOME", (home_.string() + "/").c_str(), 1);
    EXPECT_EQ(kel::apppaths::settingsFolder(), home_ / "Ombel Tarnik");
    EXPECT_EQ(get(home_ / "Ombel Tarnik" / "plugins.settings"), "settings");
}

// A relative XDG_CONFIG_HOME would tie the settings to the folder the program was started from.
TEST_F(AppPathsEnv, RelativeConfigHomeIsIgnored) {
    put(home_ / "Ombel Tarnik" / "plugins.settings", "settings");
    fs::create_directories(root_ / "cwd");
    const fs::path previous = fs::current_path();
    // "cfg" is relative, so the default HOME/.config is used. The current folder is restored right
    // after the call, before the checks.
    fs::current_path(root_ / "cwd");
    setenv("XDG_CONFIG_HOME", "cfg", 1);
    const fs::path folder = kel::apppaths::settingsFolder();
    fs::current_path(previous);
    EXPECT_EQ(folder, home_ / ".config" / "Ombel Tarnik");
    EXPECT_EQ(get(home_ / ".config" / "Ombel Tarnik" / "plugins.settings"), "settings");
    EXPECT_TRUE(fs::is_empty(root_ / "cwd"));
}

// Without an absolute home (HOME unset, empty or relative, and none in the user database) the settings folder
// would lie below whatever folder the program started in: there is none, unless XDG_CONFIG_HOME names one,
// and nothing moves.
TEST_F(AppPathsEnv, WithoutAnAbsoluteHomeNothingIsMadeBelowTheCurrentFolder) {
    const struct Case {
        const char* what;
        const char* home;
        bool absoluteConfig;
    } cases[] = {{"unset", nullptr, false},
                 {"empty", "", false},
                 {"relative", "here", false},
                 {"unset, absolute XDG_CONFIG_HOME", nullptr, true},
                 {"relative, absolute XDG_CONFIG_HOME", "here", true}};
    const fs::path previous = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path cwd = root_ / "cwd" / c.what;
        // The old folder that a home of "" or "here" would name lies below the current folder. It
        // is seeded there to show it stays untouched.
        const std::string settings =
            c.home && *c.home ? std::string(c.home) + "/Ombel Tarnik" : "Ombel Tarnik";
        put(cwd / settings / "plugins.settings", "settings");
        fs::current_path(cwd);
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        if (c.absoluteConfig)
            setenv("XDG_CONFIG_HOME", (root_ / "cfg").c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        testing::internal::CaptureStderr();
        const fs::path folder = kel::apppaths::settingsFolder();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        fs::current_path(previous);
        // Without an absolute home the answer is empty, or else the absolute XDG_CONFIG_HOME
        // folder. That folder is returned without being created, since nothing moves into it.
        EXPECT_EQ(folder, c.absoluteConfig ? root_ / "cfg" / "Ombel Tarnik" : fs::path());
        EXPECT_EQ(get(cwd / settings / "plugins.settings"), "settings");
        EXPECT_FALSE(fs::exists(root_ / "cfg"));
        EXPECT_FALSE(fs::exists(cwd / ".config"));
    }
}

// With HOME unset or relative the user database names the home folder: settings go below it, wherever the
// program starts, and an old settings folder there moves as usual.
TEST_F(AppPathsEnv, WithoutHomeTheUserDatabaseNamesTheHomeFolder) {
    const fs::path databaseHome = root_ / "dbhome";
    put(databaseHome / "Ombel Tarnik" / "plugins.settings", "settings");
    databaseHome_ = databaseHome.string();
    fs::create_directories(root_ / "cwd");
    const fs::path previous = fs::current_path();
    fs::current_path(root_ / "cwd");
    // Unset and relative HOME both fall back to databaseHome_. The first pass moves the old
    // folder; the second, under another key, still answers with the same new place.
    for (const char* home : {static_cast<const char*>(nullptr), "relative"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(kel::apppaths::settingsFolder(), databaseHome / ".config" / "Ombel Tarnik");
    }
    fs::current_path(previous);
    EXPECT_EQ(get(databaseHome / ".config" / "Ombel Tarnik" / "plugins.settings"), "settings");
    EXPECT_FALSE(fs::exists(databaseHome / "Ombel Tarnik"));
    EXPECT_TRUE(fs::is_empty(root_ / "cwd"));
}

TEST_F(AppPathsEnv, FailedMoveKeepsTheOldFolderAndSaysSo) {
    put(home_ / "Ombel Tarnik" / "plugins.settings", "settings");
    put(root_ / "file", "not a folder");
    // XDG_CONFIG_HOME lies below a regular file, so its folder cannot be created and the move
    // fails.
    setenv("XDG_CONFIG_HOME", (root_ / "file" / "cfg").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(kel::apppaths::settingsFolder(), home_ / "Ombel Tarnik");
    const std::string printed = testing::internal::GetCapturedStderr();
    // The message ends with the system's reason after the colon, so only its start is compared.
    EXPECT_TRUE(printed.starts_with("[Ombel Tarnik] settings: cannot create " +
                                    (root_ / "file" / "cfg").string() + ": "))
        << printed;
    EXPECT_EQ(kel::apppaths::detail::state().noticeLevel, 1);
    EXPECT_EQ(get(home_ / "Ombel Tarnik" / "plugins.settings"), "settings");
}

TEST(AppPaths, NoteLines) {
    // note prints "[Ombel Tarnik] ", the label, ": " and the message, and stores label, ": " and
    // message in lastNote. With an empty message nothing changes, and AlreadyMoved prints nothing.
    // Busy and Failed set noticeLevel to 1 and MovedWithLeftovers to 2. From 1, leftovers keep the
    // level at 1, while Failed brings 2 down to 1; noticeSeen is cleared whenever the level
    // changes. The last case shows the message is printed literally, percent signs included.
    struct Case {
        datamove::Outcome outcome;
        const char* message;
        int levelBefore;
        int levelAfter;
        bool seenAfter;
        const char* printed;
    } cases[] = {
        {datamove::Outcome::Moved, "", 0, 0, true, ""},
        {datamove::Outcome::Failed, "", 0, 0, true, ""},
        {datamove::Outcome::NothingToDo, "switched off", 0, 0, true, "[Ombel Tarnik] data: switched off\n"},
        {datamove::Outcome::Moved, "m", 2, 2, true, "[Ombel Tarnik] data: m\n"},
        {datamove::Outcome::AlreadyMoved, "already", 0, 0, true, ""},
        {datamove::Outcome::Busy, "busy", 0, 1, false, "[Ombel Tarnik] data: busy\n"},
        {datamove::Outcome::Failed, "failed", 2, 1, false, "[Ombel Tarnik] data: failed\n"},
        {datamove::Outcome::MovedWithLeftovers, "left", 0, 2, false, "[Ombel Tarnik] data: left\n"},
        {datamove::Outcome::MovedWithLeftovers, "left", 1, 1, true, "[Ombel Tarnik] data: left\n"},
        {datamove::Outcome::Failed, "100%s %n %d", 0, 1, false, "[Ombel Tarnik] data: 100%s %n %d\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        kel::apppaths::detail::State state;
        state.noticeLevel = c.levelBefore;
        state.noticeSeen = true;
        state.lastNote = "before";
        datamove::Result result;
        result.outcome = c.outcome;
        result.message = c.message;
        testing::internal::CaptureStderr();
        kel::apppaths::detail::note(state, result, "data");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_EQ(state.noticeLevel, c.levelAfter);
        EXPECT_EQ(state.noticeSeen, c.seenAfter);
        EXPECT_EQ(state.lastNote, c.printed[0] ? std::string("data: ") + c.message : "before");
    }
}

TEST(AppPaths, Utf8IsTheNativeText) {
    // utf8 returns the path's native bytes unchanged, non-ASCII ones included, and an empty path
    // gives "".
    EXPECT_EQ(kel::apppaths::utf8(fs::path("/a/\xC3\xA4 b")), "/a/\xC3\xA4 b");
    EXPECT_EQ(kel::apppaths::utf8(fs::path()), "");
}

} // namespace
