#include "base/Translation.h"
#include "base/Language.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kel::Text;
using kel::TextList;

constexpr int kGerman = 3;
constexpr int kFrench = 9;

// A translation table built at run time: rows of {key, German text}; every other language left empty.
class TestTable {
public:
    TestTable(std::vector<const char*> keys, std::vector<const char*> german) : keys_(std::move(keys)) {
        for (auto& column : columns_)
            column.assign(keys_.size(), nullptr);
        columns_[kGerman] = std::move(german);
        for (std::size_t i = 0; i < columns_.size(); ++i)
            pointers_[i] = columns_[i].data();
        table_ = {static_cast<std::int32_t>(keys_.size()), keys_.data(), pointers_.data()};
    }
    const keltr::Table& table() const { return table_; }

private:
    std::vector<const char*> keys_;
    std::array<std::vector<const char*>, 24> columns_;
    std::array<const char* const*, 24> pointers_{};
    keltr::Table table_{};
};

// Each test starts with no tables, the pseudo-locale off and a fixed language, whatever ran before.
class Translation : public testing::Test {
protected:
    void SetUp() override {
        kel::language::detail::tablesStorage().clear();
        keltr::detail::pseudoStorage() = false;
        kel::language::detail::indexStorage() = kGerman;
    }
    void TearDown() override { kel::language::detail::tablesStorage().clear(); }
};

TEST_F(Translation, FallsBackThroughTablesToEnglish) {
    TestTable older({"Start", "Back", "Next", "Only old", "Empty old"},
                    {"Starten", "Zurück", "Weiter", "Alt", ""});
    TestTable newer({"Back", "Next", "Start", "Dup", "Dup", "Empty old"},
                    {nullptr, "Vor", "", "Erste", "Zweite", ""});
    keltr::addTable(older.table());
    keltr::addTable(newer.table());
    keltr::addTable(older.table()); // the same object again changes nothing
    ASSERT_EQ(kel::language::detail::tablesStorage().size(), 2u);

    struct Case {
        const char* key;
        std::string expected;
    } cases[] = {
        {"Back", "Zurück"},         // null entry in the newer table: the older one answers
        {"Start", "Starten"},       // empty entry in the newer table: the older one answers
        {"Next", "Vor"},            // both have a text: the newer table wins
        {"Only old", "Alt"},        // key known only to the older table
        {"Dup", "Erste"},           // a key twice in one table: the first row keeps it
        {"Empty old", "Empty old"}, // empty everywhere: English
        {"Unknown", "Unknown"},     // no table knows it: English
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keltr::tr(c.key), c.expected);
        EXPECT_EQ(keltr::tr(Text(c.key)), c.expected);
    }
    EXPECT_EQ(keltr::tr(static_cast<const char*>(nullptr)), "");
}

TEST_F(Translation, EnglishReturnsTheKeyEvenWhenATableHasAnEntry) {
    const char* english[] = {"Start"};
    const char* texts[24][1] = {};
    texts[kel::language::kEnglish][0] = "Begin";
    texts[kGerman][0] = "Starten";
    const char* const* columns[24];
    for (int i = 0; i < 24; ++i)
        columns[i] = texts[i];
    const keltr::Table table{1, english, columns};
    keltr::addTable(table);
    kel::language::detail::indexStorage() = kel::language::kEnglish;
    EXPECT_EQ(keltr::tr("Start"), "Start");
    kel::language::detail::indexStorage() = kFrench; // no French text: English
    EXPECT_EQ(keltr::tr("Start"), "Start");
}

TEST_F(Translation, ToleratesTablesWithMissingArrays) {
    const char* keys[] = {"Start", nullptr};
    const keltr::Table noTexts{2, keys, nullptr};
    const keltr::Table noKeys{3, nullptr, nullptr};
    const keltr::Table negative{-4, keys, nullptr};
    keltr::addTable(noTexts);
    keltr::addTable(noKeys);
    keltr::addTable(negative);
    EXPECT_EQ(keltr::tr("Start"), "Start");
}

TEST_F(Translation, FillsPlaceholdersAfterTranslation) {
    TestTable table({"Found: {0} of {1}"}, {"{1} durchsucht, {0} gefunden"});
    keltr::addTable(table.table());
    EXPECT_EQ(keltr::tr(Text("Found: {0} of {1}"), Text("3"), Text("8")), "8 durchsucht, 3 gefunden");
    kel::language::detail::indexStorage() = kel::language::kEnglish;

    struct Case {
        std::string text;
        TextList args;
        std::string expected;
    } cases[] = {
        {"Found: {0} of {1}", {"3", "8"}, "Found: 3 of 8"},
        {"Found: {0} of {1}", {"{1}", "x"}, "Found: x of x"},   // a later pass fills what an argument brought
        {"Found: {0} of {1}", {"{0}", "x"}, "Found: {0} of x"}, // an argument is not expanded by its own pass
        {"{0}{0}-{0}", {"ab"}, "abab-ab"},
        {"{0} {1} {2} {3}", {"a", "b", "c"}, "a b c {3}"}, // numbers without an argument stay
        {"{0}", {}, "{0}"},
        {"{00} {0", {"x"}, "{00} {0"},
        {"{10}", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "K"}, "K"},
        {"{1}{0}", {"", "y"}, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keltr::tr(Text(c.text), c.args), c.expected);
        EXPECT_EQ(keltr::detail::replacePlaceholders(c.text, c.args), c.expected);
    }
    EXPECT_EQ(keltr::tr(Text("{0}"), Text("a")), "a");
    EXPECT_EQ(keltr::tr(Text("{0}{1}{2}"), Text("a"), Text("b"), Text("c")), "abc");
}

TEST_F(Translation, ManyPlaceholdersStayLinear) {
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "{0}";
    const std::string out = keltr::detail::replacePlaceholders(text, {Text("ab")});
    EXPECT_EQ(out.size(), 400000u);
}

TEST_F(Translation, PseudoLocale) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"Start", "[Šţáŕţ~~]"},
        {"Back", "[Ɓáçķ~~]"},
        {"Found: {0} of {1}", "[Ƒóúñð: {0} óƒ {1}~~~~~~]"},
        {"{1234}", "[{1234}~~~]"},
        {"{123}", "[{123}~]"},
        {"{", "[{~]"},
        {"{}", "[{}~]"},
        {"ä", "[ä~]"}, // one unit for a two-byte letter
        {"", ""},
        {"abcdefghijklmnopqrstuvwxyz", "[áƀçðéƒĝħíĵķłṁñóþqŕšţúṽŵжýž~~~~~~~~~~~]"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "[ÂƁÇÐÉƑĜĦÎĴĶŁṀÑÖÞQŔŠŢÛṼŴЖÝŽ~~~~~~~~~~~]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keltr::pseudo(c.text), c.expected);
    }
}

TEST_F(Translation, PseudoLocaleRendersTheEnglishKeyButNotTheArguments) {
    TestTable table({"Start", "Found: {0}"}, {"Starten", "Gefunden: {0}"});
    keltr::addTable(table.table());
    keltr::detail::pseudoStorage() = true;
    EXPECT_EQ(keltr::tr("Start"), "[Šţáŕţ~~]");
    EXPECT_EQ(keltr::tr(Text("Found: {0}"), Text("abc")), "[Ƒóúñð: abc~~~~]");
    EXPECT_EQ(keltr::tr(""), "");
}

// The switch is read from the environment once, so each case runs in a fresh process.
int pseudoInFreshProcess(const char* value) {
    if (value)
        setenv("KEL_PSEUDO", value, 1);
    else
        unsetenv("KEL_PSEUDO");
    setenv("KEL_LANGUAGE", "de", 1);
    const bool first = keltr::tr("Start") != "Start";
    setenv("KEL_PSEUDO", first ? "0" : "1", 1); // later changes are not read
    const bool second = keltr::tr("Start") != "Start";
    std::exit(first == second ? (first ? 1 : 0) : 2);
}

TEST(TranslationSwitch, PseudoLocaleFollowsKelPseudoReadOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* value;
        int on;
    } cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"0x", 0}, {"1", 1}, {"yes", 1}, {"no", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EXIT(pseudoInFreshProcess(c.value), testing::ExitedWithCode(c.on), "");
    }
}

} // namespace
