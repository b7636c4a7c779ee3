/*
 * Checks how a language is picked: `indexOfCode` turns a locale-style code into an index into a
 * table of 24 codes, `systemCode` takes a code from the locale variables, and `currentIndex` walks
 * a priority chain of `KEL_LANGUAGE`, the chosen setting in plugins.settings, then the locale.
 * Because `currentIndex` caches its answer for the life of the process, each chain case runs in a
 * child process that reports the index as its exit code. `settingsFile` is checked for where it
 * looks and what it creates, including when no home can be found.
 */
#include "base/Language.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kel::Text;

// Only the first two letters count and case is ignored, so "de_DE.UTF-8" and "DE" both give 3; one
// letter, an empty string, "C", an unknown pair or a non-ASCII start give -1.
TEST(Language, IndexOfCode) {
    struct Case {
        const char* code;
        int expected;
    } cases[] = {
        {"bg", 0}, {"en", 5}, {"sv", 23}, {"DE", 3},         {"pt_BR", 19}, {"de_DE.UTF-8", 3}, {"d", -1},
        {"", -1},  {"C", -1}, {"xx", -1}, {"\xC3\x84n", -1}, {"Fr", 9},     {"fr:de", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(kel::language::indexOfCode(Text(c.code)), c.expected);
    }
    // Every expected index in this file rests on this table; adding or reordering codes moves
    // them.
    ASSERT_EQ(kel::language::codes.size(), 24u);
    EXPECT_STREQ(kel::language::codes[kel::language::kEnglish], "en");
}

// Each variable field is the value to set, with null meaning unset; `expected` is the exit code
// the child must end with.
struct ChainCase {
    const char* name;
    const char* kelLanguage; // null: unset
    const char* settings;    // content of plugins.settings; null: no file
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    int expected;
};

// A null value unsets the variable, while an empty string is set as empty; the chain cases show
// the reader treating empty as unset.
void setOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// Builds the CRLF layout of plugins.settings, with `chosen` as the value of languageChosen, which
// is read as a boolean.
std::string settingsWith(const char* chosen, const char* language) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
    text += std::string("  <VALUE name=\"languageChosen\" val=\"") + chosen + "\"/>\r\n";
    text += std::string("  <VALUE name=\"language\" val=\"") + language + "\"/>\r\n";
    return text + "</PROPERTIES>\r\n";
}

// The chosen index, or 100 when a second call after changing every source does not return the cached one;
// 101 when there is no folder to work in.
int chosenIndex(const ChainCase& c) {
    // 101 and 100 lie above every index (0 to 23), so they can never be mistaken for a choice.
    const kel::test::TempFolder folder("language");
    if (folder.path().empty())
        return 101;
    const fs::path settings = folder / "settings";
    fs::create_directories(settings);
    if (c.settings)
        std::ofstream(settings / "plugins.settings", std::ios::binary) << c.settings;
    // HOME and the settings folder point into the temporary folder, so no real user settings are
    // read.
    setenv("HOME", folder.path().c_str(), 1);
    setenv("KEL_PLUGINS_SETTINGS_DIR", settings.c_str(), 1);
    unsetenv("KEL_PSEUDO");
    setOrUnset("KEL_LANGUAGE", c.kelLanguage);
    setOrUnset("LC_ALL", c.lcAll);
    setOrUnset("LC_MESSAGES", c.lcMessages);
    setOrUnset("LANG", c.lang);
    setOrUnset("LANGUAGE", c.language);
    const int index = kel::language::currentIndex();

    // KEL_LANGUAGE alone would now give 23, which no case expects, so any re-reading of the
    // sources turns into 100.
    setenv("KEL_LANGUAGE", "sv", 1);
    setenv("LC_ALL", "fi_FI", 1);
    std::ofstream(settings / "plugins.settings", std::ios::binary) << settingsWith("1", "pl");
    const int again = kel::language::currentIndex();
    return again == index ? index : 100;
}

// Runs in a fresh process: the choice is cached for the life of the process. Exits with the index.
void chooseInFreshProcess(const ChainCase& c) {
    // The index becomes the exit status, and every value used fits below 256.
    std::exit(chosenIndex(c));
}

TEST(Language, PriorityChainDecidedOncePerProcess) {
    // The threadsafe style runs each death test in a freshly started copy of the test binary, so
    // no cached choice is carried over from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string chosenFr = settingsWith("Yes", "fr");
    const std::string notChosen = settingsWith("false", "fr");
    const std::string chosenUnknown = settingsWith("1", "xx");
    const std::string chosenEmpty = settingsWith("true", "");
    // An unknown or too-short KEL_LANGUAGE gives English instead of falling through, unreadable
    // settings text falls through to LANG, and an empty chosen code falls through to the locale.
    const ChainCase cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 5},
        {"KEL_LANGUAGE upper case", "DE", nullptr, nullptr, nullptr, nullptr, nullptr, 3},
        {"KEL_LANGUAGE with region", "pt_BR", nullptr, nullptr, nullptr, "de_DE", nullptr, 19},
        {"KEL_LANGUAGE too short", "d", nullptr, nullptr, nullptr, "fr_FR", nullptr, 5},
        {"KEL_LANGUAGE unknown: no fall-through", "xx", chosenFr.c_str(), nullptr, nullptr, "de", nullptr, 5},
        {"KEL_LANGUAGE beats the settings", "it", chosenFr.c_str(), nullptr, nullptr, nullptr, nullptr, 13},
        {"empty KEL_LANGUAGE is unset", "", chosenFr.c_str(), nullptr, nullptr, "de", nullptr, 9},
        {"chosen setting beats the locale", nullptr, chosenFr.c_str(), "de_DE", nullptr, "de", nullptr, 9},
        {"setting not chosen", nullptr, notChosen.c_str(), nullptr, nullptr, "de_AT.UTF-8", nullptr, 3},
        {"chosen unknown code: English", nullptr, chosenUnknown.c_str(), nullptr, nullptr, "de", nullptr, 5},
        {"chosen empty code: locale", nullptr, chosenEmpty.c_str(), nullptr, nullptr, "de", nullptr, 3},
        {"unreadable settings text", nullptr, "garbage", nullptr, nullptr, "hu_HU", nullptr, 12},
        {"LANG", nullptr, nullptr, nullptr, nullptr, "de_AT.UTF-8", nullptr, 3},
        {"LANG=C", nullptr, nullptr, nullptr, nullptr, "C", nullptr, 5},
        {"LANGUAGE alone", nullptr, nullptr, nullptr, nullptr, nullptr, "fr:de", 9},
        {"LC_ALL beats LANG", nullptr, nullptr, "it_IT", nullptr, "de_DE", nullptr, 13},
        {"LC_MESSAGES beats LANG", nullptr, nullptr, nullptr, "nl_NL", "de_DE", "fr", 17},
        {"empty LC_ALL is unset", nullptr, nullptr, "", "sk_SK", "de_DE", nullptr, 21},
        {"LANG beats LANGUAGE", nullptr, nullptr, nullptr, nullptr, "el_GR", "fr", 4},
        {"unknown locale: no fall-through", nullptr, nullptr, "POSIX", nullptr, "de_DE", nullptr, 5},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty pattern accepts any output on stderr; only the exit code is checked.
        EXPECT_EXIT(chooseInFreshProcess(c), testing::ExitedWithCode(c.expected), "");
    }
}

// The first non-empty variable wins in the order LC_ALL, LC_MESSAGES, LANG, LANGUAGE; its first
// two characters are kept and lower-cased without checking them, so "C.UTF-8" gives "c.", and the
// last case keeps three bytes, so characters are counted rather than bytes.
TEST(Language, SystemCodeReadsTheLocaleVariablesInOrder) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *language, *expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, ""},
        {"", "", "", "", ""},
        {"DE_de", nullptr, nullptr, nullptr, "de"},
        {nullptr, "Ga_IE", "fr", nullptr, "ga"},
        {nullptr, nullptr, "C.UTF-8", "fr", "c."},
        {nullptr, nullptr, nullptr, "fr:de", "fr"},
        {nullptr, nullptr, "\xC3\x84x", nullptr, "\xC3\x84x"},
    };
    for (const Case& c : cases) {
        // The trace shows only LANG and LANGUAGE, with "-" for unset.
        SCOPED_TRACE(testing::Message() << (c.lang ? c.lang : "-") << " " << (c.language ? c.language : "-"));
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_MESSAGES", c.lcMessages);
        setOrUnset("LANG", c.lang);
        setOrUnset("LANGUAGE", c.language);
        EXPECT_EQ(kellang::systemCode().str(), c.expected);
    }
}

// The folder given in KEL_PLUGINS_SETTINGS_DIR is created two levels deep when missing, and the
// file, still absent, reads as empty.
TEST(Language, SettingsFileLiesInTheSettingsFolderAndIsCreatedWithIt) {
    const kel::test::TempFolder folder("language");
    ASSERT_FALSE(folder.path().empty());
    const fs::path settings = folder / "a" / "b";
    const kel::test::ScopedEnv settingsDir("KEL_PLUGINS_SETTINGS_DIR", settings.c_str());
    auto file = kel::language::detail::settingsFile();
    ASSERT_TRUE(file);
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_EQ(file->path.text.str(), (settings / "plugins.settings").string());
    EXPECT_TRUE(file->values.empty());
    std::ofstream(settings / "plugins.settings", std::ios::binary) << settingsWith("1", "fr");
    // A second call reads the bytes written after the first.
    EXPECT_EQ(kel::language::detail::settingsFile()->get(Text("language")).value_or(""), "fr");
}

// With no absolute home and no settings folder given there is no settings file: nothing is read, and no
// folder appears below the folder the program started in.
TEST(Language, WithoutAHomeThereIsNoSettingsFileAndNothingIsMade) {
    const kel::test::TempFolder folder("language");
    ASSERT_FALSE(folder.path().empty());
    const fs::path cwd = folder / "cwd";
    fs::create_directories(cwd);
    std::ofstream(cwd / "plugins.settings", std::ios::binary) << settingsWith("1", "fr");
    const kel::test::ScopedEnv home("HOME", nullptr);
    const kel::test::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    const kel::test::ScopedEnv settingsDir("KEL_PLUGINS_SETTINGS_DIR", nullptr);
    // The user database is made to report an empty home as well, so no source of a home remains.
    kel::filepath_detail::replaceUserDatabase([] { return std::string(); });
    const fs::path previous = fs::current_path();
    // The start folder holds a plugins.settings of its own; a relative path would find it, and the
    // checks below show it is neither read nor joined by new folders.
    fs::current_path(cwd);
    auto file = kel::language::detail::settingsFile();
    // The folder is restored before any assertion can end the test early.
    fs::current_path(previous);
    // An empty function puts back the usual user database lookup.
    kel::filepath_detail::replaceUserDatabase({});
    ASSERT_TRUE(file);
    // An empty path is how "no settings file" shows.
    EXPECT_EQ(file->path.text.str(), "");
    EXPECT_TRUE(file->values.empty());
    EXPECT_EQ(kel::test::namesIn(cwd), std::vector<std::string>{"plugins.settings"});
}

} // namespace
