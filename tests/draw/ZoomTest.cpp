// The zoom levels and their stored setting. The setting is loaded once per process, so every test that reads
// or writes it runs in a child process of its own with its own settings folder.

#include "draw/Zoom.h"

#include "base/FilePath.h"
#include "base/FileReplace.h"
#include "base/SettingsFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace zoom = kel::zoom;
namespace detail = kel::zoom::detail;
using kel::test::namesIn;

// The head a new file starts with: the XML declaration, an empty line and the opening tag, each
// ending in CR LF. It is 56 bytes: 38 for the declaration, 2 for its CR LF, 2 for the empty line,
// 12 for the tag and 2 for its CR LF.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the stream then yields no characters.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the text byte for byte over any earlier content. The stream is a temporary, so it is
// flushed and closed when the statement ends.
void put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The entries as the settings reader of the base services sees them: an oracle independent of the writer.
std::map<std::string, std::string> entriesOf(const std::string& text) {
    // Only the given text is parsed through parseAndFill, so the file object's path is left empty.
    kel::SettingsFile file{kel::FilePath()};
    file.parseAndFill(text);
    // A map, so two texts compare equal when they hold the same entries, whatever order those
    // entries stand in.
    return file.values;
}

// A fresh settings folder for one child process; HOME points beside it so nothing of the machine is read.
struct Folder {
    // Members are initialised in declaration order. temp must stay first because root, settings
    // and file are each built from the member above them.
    kel::test::TempFolder temp{"zoom"};
    fs::path root = temp.path();
    fs::path settings = root / "settings";
    fs::path file = settings / "plugins.settings";
    // A settings folder a test made read-only can be emptied again.
    ~Folder() {
        std::error_code ec;
        // The owner's permissions come back first, because remove_all cannot delete entries inside
        // a folder that has lost its write bit. Errors go into ec, so the destructor does not
        // throw.
        fs::permissions(settings, fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    // Must be called in the child before its first zoom call, because the setting is loaded only
    // once per process. Values are overwritten, so nothing inherited from the parent's environment
    // is used.
    void use(const char* kelZoom) const {
        setenv("HOME", root.c_str(), 1);
        setenv("KEL_PLUGINS_SETTINGS_DIR", settings.c_str(), 1);
        // A null kelZoom unsets the variable. An empty string instead sets it empty, which the
        // load test expects to fall through to the file.
        if (kelZoom)
            setenv("KEL_ZOOM", kelZoom, 1);
        else
            unsetenv("KEL_ZOOM");
    }
};

// Runs body in a child process; its failures are printed there and fail the test here.
void isolated(const std::function<void()>& body) {
    // The lambda runs in the child, and what it returns becomes the child's exit code. HasFailure
    // covers every failed EXPECT inside body, so a child that only printed failures still exits
    // with 1.
    const int code = kel::test::runForked([&] {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the child's failures are above";
}

// Rounds to the nearest multiple of 0.25. For example, 1.13 is 0.13 from 1.0 and 0.12 from 1.25,
// so it gives 1.25; 1.37 is 0.12 from 1.25, so it gives 1.25. Values below 1, negative values and
// NaN all give 1.0.
TEST(Zoom, RoundsToQuarters) {
    struct Case {
        float in, out;
    } cases[] = {{1.1f, 1.0f}, {1.13f, 1.25f}, {1.37f, 1.25f}, {1.38f, 1.5f}, {0.6f, 1.0f},
                 {2.0f, 2.0f}, {2.87f, 2.75f}, {2.88f, 3.0f},  {-4.0f, 1.0f}, {NAN, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(zoom::roundToQuarter(c.in), c.out);
    }
}

// Levels run from 100 to 200 in steps of 25, and a value takes the nearest one: 112 is 12 from 100
// and 13 from 125, so it gives 100; 113 gives 125. Zero and every negative value give 0
// (automatic), 1 gives 100, and anything above 200 gives 200, INT_MAX included.
TEST(Zoom, SnapsToTheNearestLevel) {
    struct Case {
        int in, out;
    } cases[] = {{0, 0},     {-5, 0},     {1, 100},       {100, 100},  {112, 100}, {113, 125},
                 {137, 125}, {138, 150},  {162, 150},     {163, 175},  {187, 175}, {188, 200},
                 {190, 200}, {1000, 200}, {INT_MAX, 200}, {INT_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(detail::snapToLevel(c.in), c.out);
    }
    EXPECT_EQ(zoom::levels(), (std::vector<int>{100, 125, 150, 175, 200}));
}

// parseInt skips leading whitespace, takes one optional sign, then reads digits up to the first
// non-digit. No digits gives 0, so "- 5" gives 0. Values past the int range stop at INT_MAX or
// INT_MIN rather than wrapping. Leading zeros do not count toward overflow, so the 23-digit string
// still gives 150.
TEST(Zoom, ParsesNumbersWithoutOverflow) {
    struct Case {
        const char* in;
        int out;
    } cases[] = {{"130", 130},
                 {"  42abc", 42},
                 {"\t-5", -5},
                 {"+7", 7},
                 {"abc", 0},
                 {"", 0},
                 {"- 5", 0},
                 {"2147483647", INT_MAX},
                 {"2147483648", INT_MAX},
                 {"99999999999999999999999999", INT_MAX},
                 {"-99999999999999999999999999", INT_MIN},
                 {"00000000000000000000150", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(detail::parseInt(c.in), c.out);
    }
}

// "auto" in any letter case gives 0. Any other value is parsed and then snapped: "130" becomes
// 125, "150%" stops at the '%' and gives 150, and "abc" parses to 0.
TEST(Zoom, ReadsTheEnvironmentValue) {
    struct Case {
        const char* in;
        int out;
    } cases[] = {{"auto", 0}, {"130", 125},  {"180", 175},        {"0", 0}, {"-5", 0}, {"abc", 0},
                 {"AUTO", 0}, {"150%", 150}, {"99999999999", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(detail::settingFromEnvironment(c.in), c.out);
    }
}

// The reader looks for the first VALUE tag with exactly one space before name="zoom" and takes the
// next val after it. That val may sit in a later tag, giving 150 in that case. A val that comes
// before the name, or an unclosed quote, gives 0; a found value is snapped to a level.
TEST(Zoom, ReadsTheEntryFromRawText) {
    struct Case {
        const char* name;
        std::string text;
        int out;
    } cases[] = {
        {"175", kHead + "  <VALUE name=\"zoom\" val=\"175\"/>\r\n</PROPERTIES>\r\n", 175},
        {"1000", "<VALUE name=\"zoom\" val=\"1000\"/>", 200},
        {"empty", "<VALUE name=\"zoom\" val=\"\"/>", 0},
        {"auto", "<VALUE name=\"zoom\" val=\"auto\"/>", 0},
        {"huge", "<VALUE name=\"zoom\" val=\"9999999999999999999999\"/>", 200},
        {"no entry", kHead + "  <VALUE name=\"language\" val=\"de\"/>\r\n</PROPERTIES>\r\n", 0},
        {"nothing", "", 0},
        {"unclosed value", "<VALUE name=\"zoom\" val=\"150", 0},
        {"value before name", "<VALUE val=\"150\" name=\"zoom\"/>", 0},
        {"value in a later tag", "<VALUE name=\"zoom\"/>\r\n<VALUE name=\"x\" val=\"150\"/>", 150},
        {"two spaces", "<VALUE  name=\"zoom\" val=\"125\"/>", 125},
        {"first entry wins", "<VALUE name=\"zoom\" val=\"125\"/><VALUE name=\"zoom\" val=\"200\"/>", 125},
    };
    // SCOPED_TRACE adds the case name to any failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detail::settingFromText(c.text), c.out);
    }
}

// The writer replaces the val of an existing zoom entry in place, keeping the file's own line
// ends. Otherwise it inserts a new entry line. A setting of 0 is written as "auto".
TEST(Zoom, WriterChangesOnlyItsOwnEntry) {
    const std::string lfFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                               "  <VALUE name=\"language\" val=\"de\"/>\n"
                               "  <VALUE name=\"zoom\" val=\"100\"/>\n"
                               "  <VALUE name=\"other\" val=\"x\"/>\n</PROPERTIES>\n";
    struct Case {
        const char* name;
        std::string in;
        int setting;
        std::string out;
    } cases[] = {
        {"CR LF file", kHead + "  <VALUE name=\"zoom\" val=\"100\"/>\r\n</PROPERTIES>\r\n", 150,
         kHead + "  <VALUE name=\"zoom\" val=\"150\"/>\r\n</PROPERTIES>\r\n"},
        {"LF file keeps its line ends", lfFile, 0,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
         "  <VALUE name=\"language\" val=\"de\"/>\n"
         "  <VALUE name=\"zoom\" val=\"auto\"/>\n"
         "  <VALUE name=\"other\" val=\"x\"/>\n</PROPERTIES>\n"},
        {"one-line file",
         "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"zoom\" val=\"100\"/>"
         "<VALUE name=\"b\" val=\"2\"/></PROPERTIES>",
         175,
         "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"zoom\" val=\"175\"/>"
         "<VALUE name=\"b\" val=\"2\"/></PROPERTIES>"},
        {"insert before the closing tag, at its '<'",
         kHead + "  <VALUE name=\"language\" val=\"de\"/>\r\n  </PROPERTIES>\r\n", 125,
         kHead + "  <VALUE name=\"language\" val=\"de\"/>\r\n    <VALUE name=\"zoom\" val=\"125\"/>\r\n"
                 "</PROPERTIES>\r\n"},
        {"new file", "", 200, kHead + "  <VALUE name=\"zoom\" val=\"200\"/>\r\n</PROPERTIES>\r\n"},
        {"no closing tag, ends with a line", kHead + "  <VALUE name=\"a\" val=\"1\"/>\r\n", 150,
         kHead + "  <VALUE name=\"a\" val=\"1\"/>\r\n  <VALUE name=\"zoom\" val=\"150\"/>\r\n"},
        {"no closing tag, no line end", "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>", 150,
         "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>\r\n  <VALUE name=\"zoom\" val=\"150\"/>\r\n"},
        {"entry cut short ends with its line",
         "<VALUE name=\"zoom\" val=\"1\r\n<VALUE name=\"a\" val=\"1\"/>", 125,
         "<VALUE name=\"zoom\" val=\"125\"/>\r\n<VALUE name=\"a\" val=\"1\"/>"},
        {"the reader's two-space entry is not the writer's",
         kHead + "  <VALUE  name=\"zoom\" val=\"125\"/>\r\n</PROPERTIES>\r\n", 150,
         kHead + "  <VALUE  name=\"zoom\" val=\"125\"/>\r\n  <VALUE name=\"zoom\" val=\"150\"/>\r\n"
                 "</PROPERTIES>\r\n"},
    };
    // In the insert case, the two spaces that stood before </PROPERTIES> stay in front of the new
    // entry's own two-space indent. That gives four spaces, and the closing tag moves to column
    // zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = detail::withZoomEntry(c.in, c.setting);
        EXPECT_EQ(out, c.out);
        std::map<std::string, std::string> expected = entriesOf(c.in);
        std::map<std::string, std::string> got = entriesOf(out);
        // The entries are compared only for inputs with a PROPERTIES tag. The other inputs are
        // checked by their exact expected text alone.
        if (c.in.find("<PROPERTIES") != std::string::npos) {
            expected.erase("zoom");
            got.erase("zoom");
            EXPECT_EQ(got, expected) << "every other entry survives";
        }
    }
    EXPECT_EQ(kHead.size(), 56u);
    // A file written from empty text must also read back through the base services' parser, with
    // zoom as "125".
    EXPECT_EQ(entriesOf(detail::withZoomEntry("", 125)).at("zoom"), "125");
}

// The second argument of setSetting decides whether the level is written to the file. Listeners
// run only when the level in memory changes.
TEST(Zoom, StoresTheSnappedLevelAndTellsListenersOfChanges) {
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        int calls = 0;
        zoom::addListener([&] { ++calls; });
        // 130 snaps to 125, so the snapped level, not the requested one, is both stored and
        // written. Only plugins.settings is left in the folder afterwards, with no temporary file
        // beside it.
        zoom::setSetting(130, true);
        EXPECT_EQ(zoom::setting(), 125);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(entriesOf(slurp(folder.file)).at("zoom"), "125");
        EXPECT_EQ(namesIn(folder.settings), std::vector<std::string>{"plugins.settings"});

        // The same level again rewrites the file but calls nobody.
        put(folder.file, kHead + "  <VALUE name=\"zoom\" val=\"100\"/>\r\n</PROPERTIES>\r\n");
        // The file was reset to 100 behind the writer's back. Writing 125 again proves the file is
        // rewritten even though the level in memory stays the same.
        zoom::setSetting(125, true);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(entriesOf(slurp(folder.file)).at("zoom"), "125");

        // With false, the level changes in memory and listeners run, but the file keeps its
        // earlier 125.
        zoom::setSetting(150, false);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(entriesOf(slurp(folder.file)).at("zoom"), "125") << "not persisted";
        // reset returns to automatic: setting() gives 0 and the file holds "auto".
        zoom::reset();
        EXPECT_EQ(zoom::setting(), 0);
        EXPECT_EQ(entriesOf(slurp(folder.file)).at("zoom"), "auto");
    });
}

// KEL_ZOOM, when set and not empty, decides the level over the file. An empty value falls through
// to the file. Neither source gives 0.
TEST(Zoom, LoadsFromTheEnvironmentOrTheFile) {
    struct Case {
        const char* name;
        const char* kelZoom; // null: unset
        const char* file;    // null: no file
        int expected;
    } cases[] = {
        {"environment wins", "150", "<VALUE name=\"zoom\" val=\"200\"/>", 150},
        {"environment auto", "auto", "<VALUE name=\"zoom\" val=\"200\"/>", 0},
        {"environment huge", "99999999999999", nullptr, 200},
        {"empty environment reads the file", "", "<VALUE name=\"zoom\" val=\"175\"/>", 175},
        {"file", nullptr, "<VALUE name=\"zoom\" val=\"1000\"/>", 200},
        {"no file", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        isolated([&] {
            Folder folder;
            folder.use(c.kelZoom);
            // The folder is created even in the case without a file, so only the file's absence is
            // being tested.
            fs::create_directories(folder.settings);
            if (c.file)
                put(folder.file, c.file);
            EXPECT_EQ(zoom::setting(), c.expected);
            // Loaded once: later changes of either source are not read.
            put(folder.file, "<VALUE name=\"zoom\" val=\"125\"/>");
            setenv("KEL_ZOOM", "125", 1);
            EXPECT_EQ(zoom::setting(), c.expected);
        });
    }
}

// A level that came from KEL_ZOOM changes in memory and notifies listeners, but no file is
// created.
TEST(Zoom, EnvironmentSettingIsNeverWritten) {
    isolated([] {
        Folder folder;
        folder.use("150");
        int calls = 0;
        zoom::addListener([&] { ++calls; });
        // 150 from the environment, one level up, gives 175.
        EXPECT_EQ(zoom::step(+1, 1.0f), 175);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(fs::exists(folder.file));
    });
}

// One step moves by the sign of direction. From automatic, the start level comes from the factor,
// clamped to 1..3, rounded to a quarter and snapped. For example, 1.3 rounds to 1.25, so up gives
// 150, down gives 100 and 0 stores 125. A step up that would fall below the automatic factor keeps
// automatic: 3.0 starts at 200, and 2.1 rounds to 2.0 then stays at 200, below 2.1.
TEST(Zoom, Steps) {
    struct Case {
        const char* name;
        const char* stored; // the zoom value in the file; null: no file
        int direction;
        float automatic;
        int expected;
        const char* written; // the zoom value in the file afterwards; null: no file
    } cases[] = {
        {"up at 200 stays and writes", "200", +1, 1.0f, 200, "200"},
        {"down at 100 stays", "100", -1, 1.0f, 100, "100"},
        {"up", "125", +1, 1.0f, 150, "150"},
        {"size of the direction does not matter", "150", -7, 1.0f, 125, "125"},
        {"auto 1.3 up", nullptr, +1, 1.3f, 150, "150"},
        {"auto 1.3 down", nullptr, -1, 1.3f, 100, "100"},
        {"auto 1.3 no direction stores its level", nullptr, 0, 1.3f, 125, "125"},
        {"auto 3 up would shrink: stays auto", nullptr, +1, 3.0f, 0, nullptr},
        {"auto 2.1 up would shrink: stays auto", "auto", +1, 2.1f, 0, "auto"},
        {"auto 3 down", nullptr, -1, 3.0f, 175, "175"},
        {"auto 2 up stays 200", nullptr, +1, 2.0f, 200, "200"},
        {"auto 1.1 down", nullptr, -1, 1.1f, 100, "100"},
        {"auto not a number", nullptr, +1, NAN, 125, "125"},
        {"auto huge", nullptr, -1, 1e30f, 175, "175"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        isolated([&] {
            Folder folder;
            folder.use(nullptr);
            if (c.stored) {
                fs::create_directories(folder.settings);
                put(folder.file, std::string("<VALUE name=\"zoom\" val=\"") + c.stored + "\"/>");
            }
            EXPECT_EQ(zoom::step(c.direction, c.automatic), c.expected);
            EXPECT_EQ(zoom::setting(), c.expected);
            // Both sides pass through settingFromText, so "auto" and the numbers are compared as
            // levels rather than as raw file text.
            if (c.written)
                EXPECT_EQ(
                    detail::settingFromText(slurp(folder.file)),
                    detail::settingFromText(std::string("<VALUE name=\"zoom\" val=\"") + c.written + "\"/>"));
            else
                EXPECT_FALSE(fs::exists(folder.file));
        });
    }
}

// While automatic, resolve returns the factor it is given. Once a level is set, it returns that
// level as a factor, 150 giving 1.5 whatever the factor passed.
TEST(Zoom, Resolves) {
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        EXPECT_EQ(zoom::resolve(2.0f), 2.0f);
        zoom::setSetting(150, false);
        EXPECT_EQ(zoom::resolve(2.0f), 1.5f);
    });
}

// The factor is clamped to the range 1 to 3. NaN gives 1 and infinity gives 3.
TEST(Zoom, ClampsTheAutomaticFactor) {
    struct Case {
        float in, out;
    } cases[] = {{2.0f, 2.0f}, {4.0f, 3.0f}, {0.5f, 1.0f}, {1.5f, 1.5f}, {NAN, 1.0f}, {INFINITY, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(detail::clampAutoFactor(c.in), c.out);
    }
}

// During one round of calls, a listener may remove itself and add another. The added listener is
// first called in the next round, and the removed one no longer is. An empty function is skipped,
// and an unknown id is ignored. In a fresh process ids start at 1.
TEST(Zoom, ListenersMayRemoveThemselvesWhileCalled) {
    isolated([] {
        Folder folder;
        folder.use("auto");
        std::vector<std::string> log;
        // self is captured by reference and filled in after addListener returns, before any
        // listener can run.
        int self = 0;
        const int first = zoom::addListener([&] {
            log.push_back("self");
            zoom::removeListener(self);
            zoom::addListener([&] { log.push_back("added"); });
        });
        self = first;
        zoom::addListener([&] { log.push_back("second"); });
        zoom::addListener(std::function<void()>()); // an empty listener is skipped
        zoom::removeListener(12345);
        EXPECT_EQ(first, 1);
        zoom::setSetting(150, true);
        EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
        log.clear();
        zoom::setSetting(175, true);
        EXPECT_EQ(log, (std::vector<std::string>{"second", "added"}));
    });
}

// Setting the level must keep the entries other programs stored in the same file.
TEST(Zoom, KeepsOtherProgramsEntries) {
    const std::string others = kHead + "  <VALUE name=\"language\" val=\"de\"/>\r\n"
                                       "  <VALUE name=\"languageChosen\" val=\"1\"/>\r\n</PROPERTIES>\r\n";
    isolated([&] {
        Folder folder;
        folder.use(nullptr);
        fs::create_directories(folder.settings);
        put(folder.file, others);
        zoom::setSetting(150, true);
        auto entries = entriesOf(slurp(folder.file));
        EXPECT_EQ(entries["language"], "de");
        EXPECT_EQ(entries["languageChosen"], "1");
        EXPECT_EQ(entries["zoom"], "150");
    });
}

// A file that cannot be read is kept as it is, the level only in memory.
TEST(Zoom, LeavesAnUnreadableFileAlone) {
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        fs::create_directories(folder.settings);
        // Larger than the writer will rewrite: what it cannot read whole, it does not replace.
        const std::string big =
            "<VALUE name=\"x\" val=\"" + std::string(detail::kMaxSettingsBytes, 'a') + "\"/>";
        // The file is kMaxSettingsBytes of 'a' plus the tag around it, so it is over the limit the
        // writer will read.
        put(folder.file, big);
        int calls = 0;
        zoom::addListener([&] { ++calls; });
        zoom::setSetting(150, true);
        EXPECT_EQ(zoom::setting(), 150);
        EXPECT_EQ(calls, 1);
        // EXPECT_TRUE with == instead of EXPECT_EQ, so a failure does not print the whole large
        // text.
        EXPECT_TRUE(slurp(folder.file) == big);
        EXPECT_EQ(namesIn(folder.settings), std::vector<std::string>{"plugins.settings"});
    });
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        // A folder in the file's place: the level must still be kept in memory, and the folder
        // must stay.
        fs::create_directories(folder.file); // a folder where the file should be
        zoom::setSetting(125, true);
        EXPECT_EQ(zoom::setting(), 125);
        EXPECT_TRUE(fs::is_directory(folder.file));
        EXPECT_EQ(namesIn(folder.settings), std::vector<std::string>{"plugins.settings"});
    });
    // A pipe in the file's place is neither waited on nor replaced.
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        fs::create_directories(folder.settings);
        // The pipe has no writer. setting() must still return automatic, which also shows that
        // loading did not block on it.
        ASSERT_EQ(mkfifo(folder.file.c_str(), 0644), 0);
        EXPECT_EQ(zoom::setting(), 0);
        zoom::setSetting(175, true);
        EXPECT_EQ(zoom::setting(), 175);
        EXPECT_TRUE(fs::is_fifo(folder.file));
    });
}

TEST(Zoom, WriteFailureLeavesTheOldFile) {
    const std::string old = kHead + "  <VALUE name=\"zoom\" val=\"100\"/>\r\n</PROPERTIES>\r\n";
    // The file size limit stands in for a full disk: writing the new file fails half-way.
    isolated([&] {
        Folder folder;
        folder.use(nullptr);
        fs::create_directories(folder.settings);
        put(folder.file, old);
        // Going past the file size limit raises SIGXFSZ, which would end the child. Ignoring the
        // signal makes the write fail with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // 16 bytes is smaller than the new text, so the temporary cannot be written whole.
        const rlimit limit{16, 16};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        zoom::setSetting(200, true);
        EXPECT_EQ(zoom::setting(), 200);
        // The old text is still there, and the partly written temporary has not been left behind.
        EXPECT_EQ(slurp(folder.file), old);
        EXPECT_EQ(namesIn(folder.settings), std::vector<std::string>{"plugins.settings"});
    });
    // A read-only folder: the temporary file cannot be made. Permissions bind only an unprivileged user.
    isolated([&] {
        Folder folder;
        folder.use(nullptr);
        fs::create_directories(folder.settings);
        put(folder.file, old);
        // The root stays searchable, the file is made read-only and the settings folder loses
        // every write bit, so no temporary can be created in it.
        fs::permissions(folder.root, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
        fs::permissions(folder.file, fs::perms::owner_read | fs::perms::others_read | fs::perms::group_read);
        fs::permissions(folder.settings, fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::others_read | fs::perms::others_exec |
                                             fs::perms::group_read | fs::perms::group_exec);
        // A child of its own, so that changing the user affects only that child. Exit code 3 means
        // the user change failed; 4 means the level was not kept in memory.
        const int code = kel::test::runForked([] {
            if (!kel::test::becomeOtherUser())
                return 3;
            zoom::setSetting(200, true);
            return zoom::setting() == 200 ? 0 : 4;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(slurp(folder.file), old);
        EXPECT_EQ(namesIn(folder.settings), std::vector<std::string>{"plugins.settings"});
    });
}

// Links planted where the new text is written first (the names the temporaries take) must not carry the
// settings text into other files or change their mode.
TEST(Zoom, LinksPlantedBesideTheSettingsFileAreNeverFollowed) {
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        fs::create_directories(folder.settings);
        put(folder.file, kHead + "  <VALUE name=\"language\" val=\"de\"/>\r\n</PROPERTIES>\r\n");
        std::vector<fs::path> victims;
        const auto plant = [&](const std::string& name) {
            const fs::path victim = folder.root / ("victim-" + std::to_string(victims.size()));
            put(victim, "victim text");
            fs::permissions(victim, fs::perms::owner_read);
            fs::create_symlink(victim, folder.settings / name);
            victims.push_back(victim);
        };
        // The test works out the temporary names this process will use, starting from nextSerial,
        // and plants a symlink to a read-only victim under each of the next four.
        const unsigned long serial = kel::filereplace::detail::nextSerial();
        for (unsigned long i = 0; i < 4; ++i)
            plant(kel::filereplace::detail::temporaryName("plugins.settings", getpid(), serial + i));
        zoom::setSetting(150, true);
        // symlink_status does not follow links, so this checks that the settings file itself is
        // now a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.file)));
        EXPECT_EQ(entriesOf(slurp(folder.file)).at("zoom"), "150");
        EXPECT_EQ(entriesOf(slurp(folder.file)).at("language"), "de");
        for (const fs::path& victim : victims) {
            SCOPED_TRACE(victim);
            EXPECT_EQ(slurp(victim), "victim text");
            EXPECT_EQ(fs::symlink_status(victim).permissions(), fs::perms::owner_read);
        }
    });
}

// Dotfile managers keep the settings file elsewhere and link it in: the link stays, the file it names
// changes.
TEST(Zoom, ALinkedSettingsFileStaysALink) {
    // The link is relative. After writing it must still be the same link, the target must carry
    // the new text with its mode unchanged, and no temporary may be left in either folder.
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        fs::create_directories(folder.settings);
        const fs::path real = folder.root / "dotfiles" / "plugins.settings";
        fs::create_directories(real.parent_path());
        put(real, kHead + "  <VALUE name=\"language\" val=\"de\"/>\r\n</PROPERTIES>\r\n");
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        fs::create_symlink("../dotfiles/plugins.settings", folder.file);
        zoom::setSetting(175, true);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.file)));
        EXPECT_EQ(fs::read_symlink(folder.file), "../dotfiles/plugins.settings");
        EXPECT_EQ(entriesOf(slurp(real)).at("zoom"), "175");
        EXPECT_EQ(entriesOf(slurp(real)).at("language"), "de");
        EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(namesIn(real.parent_path()), std::vector<std::string>{"plugins.settings"});
        EXPECT_EQ(namesIn(folder.settings), std::vector<std::string>{"plugins.settings"});
    });
}

// Two programs zooming at once on one settings file, while a third reads it all the while: every version read
// is whole, keeps every entry that was there before, and holds one of the written levels.
TEST(Zoom, TwoWritersNeverShowAReaderAPartialFile) {
    // This test is not wrapped in isolated, because the reader loop runs here. Each writer calls
    // folder.use before its first setSetting.
    constexpr int kWrites = 1000;
    Folder folder;
    fs::create_directories(folder.settings);
    const std::string before = kHead +
                               "  <VALUE name=\"language\" val=\"de\"/>\r\n"
                               "  <VALUE name=\"languageChosen\" val=\"1\"/>\r\n"
                               "  <VALUE name=\"other\" val=\"" +
                               std::string(300, 'x') + "\"/>\r\n</PROPERTIES>\r\n";
    put(folder.file, before);
    std::vector<std::unique_ptr<kel::test::Child>> writers;
    for (int w = 0; w < 2; ++w) {
        writers.push_back(std::make_unique<kel::test::Child>([&folder, w](std::string&) {
            folder.use(nullptr);
            for (int i = 0; i < kWrites; ++i)
                zoom::setSetting(zoom::levels()[std::size_t(i + w) % zoom::levels().size()], true);
            return 0;
        }));
        ASSERT_TRUE(writers.back()->started());
    }
    std::map<std::string, std::string> expected = entriesOf(before);
    int reads = 0;
    int bad = 0;
    std::string firstBad;
    int running = 2;
    while (running > 0) {
        const std::string text = slurp(folder.file);
        ++reads;
        std::map<std::string, std::string> got = entriesOf(text);
        // The file as first written has no zoom entry, so it counts as "100", a level that snaps
        // to itself.
        const std::string zoomValue = got.count("zoom") ? got["zoom"] : "100";
        got.erase("zoom");
        // A read is whole when it has the head, the closing line, every earlier entry unchanged,
        // and a zoom value that is already a level. Only the first bad text is kept, for the
        // failure message.
        const bool whole = text.starts_with(kHead) && text.ends_with("</PROPERTIES>\r\n") &&
                           got == expected &&
                           detail::snapToLevel(std::atoi(zoomValue.c_str())) == std::atoi(zoomValue.c_str());
        if (!whole && bad++ == 0)
            firstBad = text;
        // Each finished writer is reset, so it is polled only once and running counts down to 0.
        for (auto& writer : writers) {
            if (writer && writer->poll()) {
                EXPECT_EQ(writer->exitCode, 0);
                writer.reset();
                --running;
            }
        }
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first:\n" << firstBad;
    EXPECT_EQ(namesIn(folder.settings), std::vector<std::string>{"plugins.settings"});
}

// With HOME unset the home folder comes from the user database; with no absolute home at all the level lives
// in memory, and nothing is made below the folder the program started in.
TEST(Zoom, WithoutHomeTheUserDatabaseDecidesOrTheLevelStaysInMemory) {
    struct Case {
        const char* what;
        bool databaseHome;
    } cases[] = {{"home from the user database", true}, {"no home at all", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        isolated([&] {
            Folder folder;
            const fs::path home = folder.root / "home";
            const fs::path cwd = folder.root / "cwd";
            fs::create_directories(home);
            fs::create_directories(cwd);
            for (const char* name : {"HOME", "XDG_CONFIG_HOME", "KEL_PLUGINS_SETTINGS_DIR", "KEL_ZOOM"})
                unsetenv(name);
            // The replaced user database gives the home folder; an empty string stands for a user
            // with no home.
            kel::filepath_detail::replaceUserDatabase(
                [&] { return c.databaseHome ? home.string() : std::string(); });
            // The working folder is changed so that any file placed by a relative path would land
            // in cwd, and cwd is then checked to be empty.
            fs::current_path(cwd);
            zoom::setSetting(150, true);
            EXPECT_EQ(zoom::setting(), 150);
            EXPECT_TRUE(fs::is_empty(cwd));
            // With the database home, the file lands in the program's folder under .config in that
            // home.
            const fs::path file = home / ".config" / "Ombel Tarnik" / "plugins.settings";
            if (c.databaseHome)
                EXPECT_EQ(entriesOf(slurp(file)).at("zoom"), "150");
            else
                EXPECT_TRUE(fs::is_empty(home));
        });
    }
}

TEST(Zoom, CreatesTheFoldersOfANewFile) {
    isolated([] {
        Folder folder;
        folder.use(nullptr);
        // A umask of 022 means newly made folders get mode 755. The check below reads that mode on
        // the middle folder a/b.
        umask(022);
        setenv("KEL_PLUGINS_SETTINGS_DIR", (folder.root / "a" / "b" / "c").c_str(), 1);
        zoom::setSetting(175, true);
        const fs::path file = folder.root / "a" / "b" / "c" / "plugins.settings";
        // A new file is the head, the zoom entry and the closing tag, all with CR LF line ends.
        EXPECT_EQ(slurp(file), kHead + "  <VALUE name=\"zoom\" val=\"175\"/>\r\n</PROPERTIES>\r\n");
        EXPECT_EQ(fs::status(folder.root / "a" / "b").permissions() & fs::perms::all,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec);
    });
}

} // namespace
