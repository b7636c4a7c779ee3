/*
 * Checks kel::userdirs::find, which takes the text of a user-dirs file, a key and a home folder
 * and gives back the path for that key or nothing. It also checks documentsFolder, which reads
 * user-dirs.dirs from a config folder. The table test runs every case through find with the key
 * XDG_DOCUMENTS_DIR and compares the result with an optional expected path, so accepted and
 * refused inputs sit side by side. The file test builds real files, a folder and a FIFO under a
 * temporary folder. It expects nothing back when the config folder is empty or relative, or when
 * the file is missing, oversized, a folder or a FIFO.
 */
#include "base/UserDirs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using kel::userdirs::find;

// Only a double-quoted value is accepted, and it must be absolute or begin with $HOME followed by
// a slash or the closing quote. The home is then joined with a single slash: a home of "/" gives
// "/Docs", and a home of "/home/u/" with a bare "$HOME" gives "/home/u". Substitution, backticks,
// other variables, braces, text after the closing quote and control characters all give nothing.
TEST(UserDirs, FindsOnlyQuotedAbsoluteOrHomeValues) {
    struct Case {
        const char* what;
        const char* text;
        const char* home;
        // nullopt means find refuses the line or finds no line with exactly this key.
        std::optional<std::string> expected;
    };
    // The later invalid line in the last-valid-line case does not undo the valid line before it.
    // The empty-home cases show that a home is needed only when the value uses $HOME.
    const Case cases[] = {
        {"the usual line", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u", "/home/u/Documents"},
        {"a translated name", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", "/home/u", "/home/u/Dokumente"},
        {"an absolute value", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/home/u", "/srv/docs"},
        {"$HOME alone is the home folder", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/u", "/home/u"},
        {"$HOME without a slash", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/u/", "/home/u"},
        {"home that is the root", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/", "/Docs"},
        {"blanks around the line and CR LF", "  XDG_DOCUMENTS_DIR=\"$HOME/D\"\t\r\n", "/h", "/h/D"},
        {"escaped quote and backslash", "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\\\\c\"\n", "/h", "/h/a\"b\\c"},
        {"escaped dollar is a plain character", "XDG_DOCUMENTS_DIR=\"$HOME/\\$x\"\n", "/h", "/h/$x"},
        {"the last valid line wins",
         "XDG_DOCUMENTS_DIR=\"$HOME/One\"\nXDG_DOCUMENTS_DIR=\"/two\"\nXDG_DOCUMENTS_DIR=bad\n", "/h",
         "/two"},
        {"other keys are passed over",
         "# "
         "comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR_X=\"/x\"\nMY_XDG_DOCUMENTS_DIR=\"/"
         "y\"\n",
         "/h", std::nullopt},
        {"a commented-out line", "# XDG_DOCUMENTS_DIR=\"/x\"\n", "/h", std::nullopt},
        {"unquoted", "XDG_DOCUMENTS_DIR=$HOME/Documents\n", "/h", std::nullopt},
        {"single quotes", "XDG_DOCUMENTS_DIR='/x'\n", "/h", std::nullopt},
        {"unterminated quote", "XDG_DOCUMENTS_DIR=\"/x\n", "/h", std::nullopt},
        {"text after the quote", "XDG_DOCUMENTS_DIR=\"/x\"; rm -rf /\n", "/h", std::nullopt},
        {"command substitution", "XDG_DOCUMENTS_DIR=\"$(id)\"\n", "/h", std::nullopt},
        {"backticks", "XDG_DOCUMENTS_DIR=\"/x`id`\"\n", "/h", std::nullopt},
        {"another variable", "XDG_DOCUMENTS_DIR=\"$USER/Documents\"\n", "/h", std::nullopt},
        {"braced home", "XDG_DOCUMENTS_DIR=\"${HOME}/Documents\"\n", "/h", std::nullopt},
        {"$HOME later in the value", "XDG_DOCUMENTS_DIR=\"/x/$HOME\"\n", "/h", std::nullopt},
        {"$HOME glued to a name", "XDG_DOCUMENTS_DIR=\"$HOMEX/Documents\"\n", "/h", std::nullopt},
        {"a relative value", "XDG_DOCUMENTS_DIR=\"Documents\"\n", "/h", std::nullopt},
        {"empty value", "XDG_DOCUMENTS_DIR=\"\"\n", "/h", std::nullopt},
        {"blank before the equals sign", "XDG_DOCUMENTS_DIR =\"/x\"\n", "/h", std::nullopt},
        {"a control character", "XDG_DOCUMENTS_DIR=\"/x\ty\"\n", "/h", std::nullopt},
        {"a trailing backslash", "XDG_DOCUMENTS_DIR=\"/x\\", "/h", std::nullopt},
        {"$HOME with a relative home", "XDG_DOCUMENTS_DIR=\"$HOME/D\"\n", "rel", std::nullopt},
        {"$HOME with no home", "XDG_DOCUMENTS_DIR=\"$HOME/D\"\n", "", std::nullopt},
        {"an absolute value needs no home", "XDG_DOCUMENTS_DIR=\"/x\"\n", "", "/x"},
        {"an empty file", "", "/h", std::nullopt},
        {"bytes that are no text", "XDG_DOCUMENTS_DIR=\"\xff\xfe\"\n\x00\x01", "/h", std::nullopt},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's description, since every case shares this one loop.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(find(c.text, "XDG_DOCUMENTS_DIR", c.home), c.expected);
    }
}

// The first call runs before user-dirs.dirs exists, so a missing file must give nothing rather
// than an error.
TEST(UserDirs, DocumentsFolderReadsTheFileInTheConfigFolder) {
    const kel::test::TempFolder folder("userdirs");
    ASSERT_FALSE(folder.path().empty());
    const std::string config = (folder / "config").string();
    EXPECT_EQ(kel::userdirs::documentsFolder(config, "/h"), std::nullopt) << "no file";

    ASSERT_TRUE(
        kel::test::writeFile(folder / "config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"));
    EXPECT_EQ(kel::userdirs::documentsFolder(config, "/h"), "/h/Docs");
    // Both refusals run after a valid file exists, so only the folder argument differs from the
    // passing call above.
    EXPECT_EQ(kel::userdirs::documentsFolder("", "/h"), std::nullopt) << "no config folder";
    EXPECT_EQ(kel::userdirs::documentsFolder("config", "/h"), std::nullopt) << "a relative config folder";

    // Over 100 KiB of comment characters come ahead of a valid key line. Because the whole file is
    // refused, the size limit applies before any key is looked for.
    std::string huge(100 * 1024, '#');
    huge += "\nXDG_DOCUMENTS_DIR=\"/x\"\n";
    ASSERT_TRUE(kel::test::writeFile(folder / "big" / "user-dirs.dirs", huge));
    EXPECT_EQ(kel::userdirs::documentsFolder((folder / "big").string(), "/h"), std::nullopt) << "oversized";

    // A folder named user-dirs.dirs stands where the file would be.
    fs::create_directories(folder / "dir" / "user-dirs.dirs");
    EXPECT_EQ(kel::userdirs::documentsFolder((folder / "dir").string(), "/h"), std::nullopt) << "a folder";

    // A FIFO that nobody writes to would block a reader for ever.
    fs::create_directories(folder / "fifo");
    // ASSERT stops the test if the FIFO cannot be made, since the next check would otherwise only
    // test a missing file.
    ASSERT_EQ(::mkfifo((folder / "fifo" / "user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(kel::userdirs::documentsFolder((folder / "fifo").string(), "/h"), std::nullopt) << "a FIFO";
}

} // namespace
