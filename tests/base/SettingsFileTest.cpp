/*
 * Checks the settings-file reader, which looks for the PROPERTIES element and reads each VALUE
 * tag's name and val attributes into `values`, with `order` keeping the keys in the order they
 * first appear. Entities are decoded in a single pass. `getBool`, `get` and `setInMemory` work on
 * those two members, and `reload` refills them from the file at the file's path. The last test
 * checks that hostile input is parsed in linear time.
 */
#include "base/SettingsFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kel::FilePath;
using kel::SettingsFile;
using kel::Text;

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries in the order of their keys' first appearance.
Entries entriesOf(const SettingsFile& file) {
    // `values.at` throws if `order` lists a key that `values` lacks, so a broken pairing fails the
    // test loudly.
    Entries out;
    for (const std::string& key : file.order)
        out.emplace_back(key, file.values.at(key));
    return out;
}

Entries parse(const std::string& text) {
    SettingsFile file{FilePath()};
    file.parseAndFill(text);
    // This is the same invariant the fuzzer enforces: one `order` entry per stored key.
    EXPECT_EQ(file.order.size(), file.values.size());
    return entriesOf(file);
}

// Tags are found by plain substring search: "<PROPERTIES" need not be closed, "<PROPERTIESX" and
// "<VALUES" match, and "newval=" holds "val=", so it is found first and gives "trap". Only double
// quotes and no spaces around "=" are read, and the first ">" ends a tag, so val="x>y" is cut off
// and becomes empty. A later duplicate replaces the value but keeps the first place, and an empty
// or missing name drops the entry.
TEST(SettingsFile, Parse) {
    struct Case {
        const char* name;
        std::string text;
        Entries expected;
    } cases[] = {
        {"empty", "", {}},
        {"ten bytes", "<PROPERTIE", {}},
        {"no PROPERTIES", "<VALUE name=\"a\" val=\"1\"/>", {}},
        {"lower-case element", "<properties><VALUE name=\"a\" val=\"1\"/></properties>", {}},
        {"shortest", "<PROPERTIES<VALUE name=\"a\" val=\"1\">", {{"a", "1"}}},
        {"one entry", "<PROPERTIES>\r\n  <VALUE name=\"a\" val=\"1\"/>\r\n</PROPERTIES>\r\n", {{"a", "1"}}},
        {"before the opening tag",
         "<VALUE name=\"x\" val=\"0\"/><PROPERTIES><VALUE name=\"a\" val=\"1\"/>",
         {{"a", "1"}}},
        {"after the closing tag",
         "<PROPERTIES><VALUE name=\"a\" val=\"1\"/></PROPERTIES><VALUE name=\"b\" val=\"2\"/>",
         {{"a", "1"}}},
        {"no closing tag: read to the end",
         "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>junk<VALUE name=\"b\" val=\"2\"/>",
         {{"a", "1"}, {"b", "2"}}},
        {"longer tag names match", "<PROPERTIESX><VALUES name=\"a\" val=\"1\"/>", {{"a", "1"}}},
        {"duplicate key: second value, first place",
         "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"b\" val=\"2\"/><VALUE name=\"a\" "
         "val=\"3\"/>",
         {{"a", "3"}, {"b", "2"}}},
        {"missing val", "<PROPERTIES><VALUE name=\"a\"/>", {{"a", ""}}},
        {"missing name", "<PROPERTIES><VALUE val=\"1\"/><VALUE name=\"b\" val=\"2\"/>", {{"b", "2"}}},
        {"empty name", "<PROPERTIES><VALUE name=\"\" val=\"1\"/>", {}},
        {"unclosed name", "<PROPERTIES><VALUE name=\"a val=1/>", {}},
        {"unclosed val", "<PROPERTIES><VALUE name=\"a\" val=\"1/>", {{"a", ""}}},
        {"single quotes not read", "<PROPERTIES><VALUE name='a' val='1'/>", {}},
        {"spaces around = not read", "<PROPERTIES><VALUE name = \"a\" val=\"1\"/>", {}},
        {"> inside a value ends the tag", "<PROPERTIES><VALUE name=\"a\" val=\"x>y\"/>", {{"a", ""}}},
        {"escaped > inside a value", "<PROPERTIES><VALUE name=\"a\" val=\"x&gt;y\"/>", {{"a", "x>y"}}},
        {"the newval= trap", "<PROPERTIES><VALUE newval=\"trap\" name=\"a\" val=\"1\"/>", {{"a", "trap"}}},
        {"filename= is read as name=", "<PROPERTIES><VALUE filename=\"f\" val=\"1\"/>", {{"f", "1"}}},
        {"tag without >",
         "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"b\" val=\"2\"",
         {{"a", "1"}}},
        {"tag inside a comment is read", "<PROPERTIES><!-- <VALUE name=\"c\" val=\"1\"/> -->", {{"c", "1"}}},
        {"not self-closing", "<PROPERTIES><VALUE name=\"a\" val=\"1\"></VALUE>", {{"a", "1"}}},
        {"entities in the name",
         "<PROPERTIES><VALUE name=\"a&amp;b\" val=\"&quot;q&quot;\"/>",
         {{"a&b", "\"q\""}}},
        {"val before name", "<PROPERTIES><VALUE val=\"1\" name=\"a\"/>", {{"a", "1"}}},
        {"bytes kept", "<PROPERTIES><VALUE name=\"\xC3\xA4\" val=\"\xFF\x01\"/>", {{"\xC3\xA4", "\xFF\x01"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.text), c.expected);
    }
}

// Only &amp; &lt; &gt; &quot; and decimal &#N; are decoded, with numbers written as UTF-8. After
// "&#" everything up to the first ";" is consumed, and the number is read from its leading digits,
// accepting leading white space and a sign. Negative and overflowing numbers give the same four
// bytes. An "&#" with no ";" after it is kept as it stands.
TEST(SettingsFile, DecodesEntitiesInOnePass) {
    struct Case {
        std::string raw, expected;
    } cases[] = {
        {"A&amp;B", "A&B"},
        {"&lt;&gt;&quot;", "<>\""},
        {"&#228;", "\xC3\xA4"},
        {"&#65", "&#65"}, // no ";" after it: kept
        {"&#65;&#66", "A&#66"},
        {"&#x41;", std::string(1, '\0')}, // hexadecimal is not read: code point 0
        {"&#;", std::string(1, '\0')},
        {"&# 66;", "B"}, // leading white space accepted
        {"&#+67;", "C"},
        {"&#68abc;", "D"}, // reading stops at the first non-digit, the rest is consumed
        {"&#8364;", "\xE2\x82\xAC"},
        {"&#1114111;", "\xF4\x8F\xBF\xBF"},
        {"&#-1;", "\xFF\xBF\xBF\xBF"},
        {"&#99999999999999999999999;", "\xFF\xBF\xBF\xBF"},
        {"&amp;lt;", "&lt;"}, // one pass
        {"&apos;", "&apos;"},
        {"&", "&"},
        {"&am", "&am"},
        {"&#&#65;", std::string(1, '\0')}, // "&#" reads everything up to the first ";"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // None of the raw strings holds a quote or a ">", so the tag around them stays intact.
        const Entries entries = parse("<PROPERTIES><VALUE name=\"k\" val=\"" + c.raw + "\"/>");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].second, c.expected);
    }
}

// Only "true", "yes" and "1" in any ASCII case count as true, with no trimming; "on", "2" and
// non-ASCII text are false. Each value gets its own key, "k" followed by the value, so the empty
// value is stored under "k".
TEST(SettingsFile, GetBool) {
    SettingsFile file{FilePath()};
    const char* values[] = {"TRUE",  "Yes",  "1",   "",     "no", "on",      "2",
                            "true ", " yes", "YES", "tRuE", "0",  "\xC4\xB0"};
    for (const char* value : values)
        file.setInMemory(Text(std::string("k") + value), Text(value));
    struct Case {
        const char* value;
        bool expected;
    } cases[] = {{"TRUE", true},  {"Yes", true}, {"1", true},        {"YES", true}, {"tRuE", true},
                 {"", false},     {"no", false}, {"on", false},      {"2", false},  {"true ", false},
                 {" yes", false}, {"0", false},  {"\xC4\xB0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Text key(std::string("k") + c.value);
        EXPECT_EQ(file.getBool(key, false), c.expected);
        // The default only matters for an absent key: a present key gives the same answer with
        // either default.
        EXPECT_EQ(file.getBool(key, true), c.expected);
    }
    EXPECT_TRUE(file.getBool(Text("absent"), true));
    EXPECT_FALSE(file.getBool(Text("absent"), false));
    EXPECT_EQ(file.get(Text("kYes")), std::optional<std::string>("Yes"));
    EXPECT_EQ(file.get(Text("absent")), std::nullopt);
}

// Overwriting a key keeps its first position and leaves `dirty` unset.
TEST(SettingsFile, SetInMemoryKeepsTheFirstPosition) {
    SettingsFile file{FilePath()};
    file.setInMemory(Text("b"), Text("1"));
    file.setInMemory(Text("a"), Text("2"));
    file.setInMemory(Text("b"), Text("3"));
    EXPECT_EQ(entriesOf(file), (Entries{{"b", "3"}, {"a", "2"}}));
    EXPECT_FALSE(file.dirty);
}

class SettingsFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        // `root_` is copied only once the folder is known to exist.
        root_ = folder_.path();
    }
    void write(const std::string& bytes) {
        std::ofstream(root_ / "plugins.settings", std::ios::binary) << bytes;
    }
    FilePath path() const { return FilePath::resolve(Text((root_ / "plugins.settings").string())); }
    kel::test::TempFolder folder_{"settings"};
    fs::path root_;
};

// The zoom writer creates a missing file as a 56-byte head, its own entry line and the closing tag, and later
// inserts other lines directly before the closing tag; this is the reader's view of those bytes.
TEST_F(SettingsFileOnDisk, ReadsTheLayoutTheZoomWriterProduces) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
    // The reader's expected layout is pinned to the 56-byte head.
    ASSERT_EQ(head.size(), 56u);
    const std::string zoomLine = "  <VALUE name=\"zoom\" val=\"150\"/>\r\n";
    write(head + zoomLine + "</PROPERTIES>\r\n");
    SettingsFile file(path());
    file.reload();
    EXPECT_EQ(entriesOf(file), (Entries{{"zoom", "150"}}));

    const std::string withLanguage = head + "  <VALUE name=\"languageChosen\" val=\"1\"/>\r\n" +
                                     "  <VALUE name=\"language\" val=\"fr\"/>\r\n" +
                                     "  <VALUE name=\"zoom\" val=\"auto\"/>\r\n</PROPERTIES>\r\n";
    write(withLanguage);
    file.reload();
    EXPECT_EQ(entriesOf(file), (Entries{{"languageChosen", "1"}, {"language", "fr"}, {"zoom", "auto"}}));
    EXPECT_TRUE(file.getBool(Text("languageChosen"), false));

    // A file without a closing tag at the end of its line: the writer put its line at the "<".
    write(head + "  <VALUE name=\"language\" val=\"de\"/>\r\n  " + zoomLine + "</PROPERTIES>\r\n");
    file.reload();
    EXPECT_EQ(entriesOf(file), (Entries{{"language", "de"}, {"zoom", "150"}}));
}

// `reload` throws away in-memory entries and clears `dirty`; a missing file or a folder at the
// path leaves both members empty.
TEST_F(SettingsFileOnDisk, ReloadReplacesWhatWasReadAndAMissingFileLeavesItEmpty) {
    write("<PROPERTIES><VALUE name=\"a\" val=\"1\"/>");
    SettingsFile file(path());
    file.setInMemory(Text("old"), Text("x"));
    file.dirty = true;
    file.reload();
    EXPECT_EQ(entriesOf(file), (Entries{{"a", "1"}}));
    EXPECT_FALSE(file.dirty);
    fs::remove(root_ / "plugins.settings");
    file.reload();
    EXPECT_TRUE(file.values.empty());
    EXPECT_TRUE(file.order.empty());
    fs::create_directory(root_ / "plugins.settings");
    file.reload();
    EXPECT_TRUE(file.values.empty());
}

// There are 300000 "&#" with no ";" anywhere in the text, so each is kept and the value is 600000
// bytes long. A decoder that searched from each "&#" for a ";" again, or a tag scanner that
// rescanned the rest for every unclosed "<VALUE", would take quadratic time here.
TEST(SettingsFile, ParsingIsLinearOnHostileInput) {
    std::string text = "<PROPERTIES><VALUE name=\"k\" val=\"";
    for (int i = 0; i < 300000; ++i)
        text += "&#";
    text += "\"/>";
    for (int i = 0; i < 100000; ++i)
        text += "<VALUE<VALUE name=\"";
    const Entries entries = parse(text);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].second.size(), 600000u);
}

} // namespace
