/*
 * Checks how Widget::accessInfo completes the description a widget gives of itself. It covers the
 * numeric test that decides whether a unit is appended, the 0..1 range a toggle gains from "on" or
 * "off", a label set before the name, and the title of the nearest named group used as a prefix
 * for bound widgets. It also covers the process-wide translator and describer hooks. A Probe's
 * info field stands for the widget's own description; tests that set hooks derive from Hooks so
 * the hooks are cleared before the next test runs.
 */
#include "TestWidgets.h"

#include "ui/Group.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

using namespace kel;
using namespace kel::test;

namespace {

// An empty Bindable. Putting its address in a widget's bindings is what turns on the group prefix
// in the group test below.
struct Bound : Bindable {};

// Restores the process-wide hooks whatever a test leaves behind.
struct Hooks : ::testing::Test {
    // The translator and describer are static, so a hook left set would rename and describe
    // widgets in every later test; passing nullptr removes both.
    void TearDown() override {
        Widget::setAccessTranslator(nullptr);
        Widget::setAccessDescriber(nullptr);
    }
};

// The description is set to "from access" so each test can check that accessInfo() replaces it
// with the widget's accessDescription, or with nothing, and never passes it through.
AccessInfo own(AccessRole role, const char* name, const char* value = "") {
    AccessInfo i;
    i.role = role;
    i.name = Text(name);
    i.value = Text(value);
    i.description = Text("from access");
    return i;
}

} // namespace

// By the table: an optional sign, a digit first, then digits, points or commas in any mix ("1.2.3"
// and "7," pass). These all fail: a leading point, a space, a percent sign, a letter, a second
// sign, a sign at the end, an empty text, a lone sign, and the non-ASCII digit.
TEST(AccessInfo, IsNumericAcceptsSignedDigitsPointsAndCommas) {
    struct Case {
        const char* text;
        bool numeric;
    } cases[] = {
        {"0", true},    {"-12", true}, {"+3", true},  {"1,5", true},  {"1.5", true},  {"1.2.3", true},
        {"7,", true},   {"", false},   {"-", false},  {"+", false},   {"50%", false}, {" 5", false},
        {"-.5", false}, {".5", false}, {"5a", false}, {"--5", false}, {"5-", false},  {"٣", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNumeric(Text(c.text)), c.numeric);
    }
}

// A Toggle whose value is exactly "on" or "off" gains a range with value 1 or 0; "On" does not, so
// the match is case-sensitive. A Button never gains one. A label goes before the name with a space
// unless the name already contains it, and an empty name stays empty. A unit follows only a
// numeric value: "12" gives "12 knobs", "twelve" stays.
TEST_F(Hooks, AccessInfoCompletesTheWidgetsOwnDescription) {
    struct Case {
        const char* what;
        AccessInfo info;
        const char* label;
        const char* unit;
        const char* description;
        const char* name;
        const char* value;
        bool hasRange;
        float rangeValue;
    } cases[] = {
        {"toggle on", own(AccessRole::Toggle, "Consent", "on"), "", "", "", "Consent", "on", true, 1},
        {"toggle off", own(AccessRole::Toggle, "Consent", "off"), "", "", "", "Consent", "off", true, 0},
        {"toggle other", own(AccessRole::Toggle, "Consent", "On"), "", "", "", "Consent", "On", false, 0},
        {"button on", own(AccessRole::Button, "B", "on"), "", "", "", "B", "on", false, 0},
        {"label added", own(AccessRole::TextField, "name"), "Device", "", "", "Device name", "", false, 0},
        {"label inside", own(AccessRole::TextField, "Device name"), "Device", "", "", "Device name", "",
         false, 0},
        {"label, no name", own(AccessRole::TextField, ""), "Device", "", "", "", "", false, 0},
        {"unit numeric", own(AccessRole::SpinButton, "Count", "12"), "", "knobs", "", "Count", "12 knobs",
         false, 0},
        {"unit text", own(AccessRole::SpinButton, "Count", "twelve"), "", "knobs", "", "Count", "twelve",
         false, 0},
        {"description", own(AccessRole::Button, "B"), "", "", "Sends it", "B", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe w;
        w.info = c.info;
        w.accessLabel = c.label;
        w.accessUnit = c.unit;
        w.accessDescription = c.description;
        const AccessInfo got = w.accessInfo();
        EXPECT_EQ(got.name.str(), c.name);
        EXPECT_EQ(got.value.str(), c.value);
        EXPECT_EQ(got.hasRange, c.hasRange);
        EXPECT_EQ(got.rangeValue, c.rangeValue);
        if (got.hasRange) {
            EXPECT_EQ(got.rangeMax, 1);
        }
        // A description from access never survives.
        EXPECT_EQ(got.description.str(), c.description);
    }
}

TEST_F(Hooks, ToggleKeepsARangeItAlreadyHas) {
    Probe w;
    w.info = own(AccessRole::Toggle, "T", "on");
    w.info.hasRange = true;
    w.info.rangeMax = 5;
    w.info.rangeValue = 3;
    const AccessInfo got = w.accessInfo();
    EXPECT_EQ(got.rangeMax, 5);
    EXPECT_EQ(got.rangeValue, 3);
}

// Tree: Top > Pads > unnamed group > probe. The prefix is "Pads" because the unnamed group is
// passed over and the top is never asked. It appears only while the widget has a binding and
// accessGroupPrefix is true.
TEST_F(Hooks, GroupPrefixComesFromTheNearestNamedGroupBelowTheTop) {
    Bound bound;
    Group top;
    top.title = Text("Top");
    Group& outer = top.addChild(std::make_unique<Group>());
    outer.title = Text("Pads");
    Group& inner = outer.addChild(std::make_unique<Group>()); // unnamed: skipped
    Probe& w = inner.addChild(probe());
    w.info = own(AccessRole::Button, "Pad 1");

    EXPECT_EQ(w.accessInfo().name.str(), "Pad 1") << "no bindings, no prefix";
    w.bindings.push_back(&bound);
    EXPECT_EQ(w.accessInfo().name.str(), "Pads Pad 1");
    w.accessGroupPrefix = false;
    EXPECT_EQ(w.accessInfo().name.str(), "Pad 1");
    w.accessGroupPrefix = true;
    w.info.name = Text("Pads: Pad 1");
    EXPECT_EQ(w.accessInfo().name.str(), "Pads: Pad 1") << "already contains the group name";
    w.info.name = Text("Pad 1");
    w.accessLabel = "Left";
    EXPECT_EQ(w.accessInfo().name.str(), "Left Pad 1") << "a label replaces the group prefix";
    w.accessLabel.clear();
    // With the middle group untitled, only the top's title is left, and the top is not consulted,
    // so no prefix applies.
    outer.title = Text();
    EXPECT_EQ(w.accessInfo().name.str(), "Pad 1") << "the top widget is never asked";
}

// With no translator, texts come back as they are. With one, empty and numeric texts such as
// "-1,5" still pass untouched. Label and name are translated separately before being joined
// ("<Pads> <Count>"), and in "12 <knobs>" only the unit is translated.
TEST_F(Hooks, TranslatorSkipsEmptyAndNumericTexts) {
    EXPECT_EQ(Widget::translateForAccess(Text("Start")).str(), "Start");
    Widget::setAccessTranslator([](const std::string& s) { return "<" + s + ">"; });
    EXPECT_EQ(Widget::translateForAccess(Text("Start")).str(), "<Start>");
    EXPECT_EQ(Widget::translateForAccess(Text("")).str(), "");
    EXPECT_EQ(Widget::translateForAccess(Text("-1,5")).str(), "-1,5");

    Probe w;
    w.info = own(AccessRole::SpinButton, "Count", "12");
    w.accessUnit = "knobs";
    w.accessLabel = "Pads";
    const AccessInfo got = w.accessInfo();
    EXPECT_EQ(got.name.str(), "<Pads> <Count>");
    EXPECT_EQ(got.value.str(), "12 <knobs>");
}

// The describer is called with the widget itself; "about dial" uses the name given to the Probe.
// It is used only while accessDescription is empty, and it replaces the "from access" text that
// own() set.
TEST_F(Hooks, DescriberFillsOnlyAMissingDescription) {
    Widget::setAccessDescriber([](const Widget& w) { return Text("about " + w.name); });
    Probe w("dial");
    w.info = own(AccessRole::Button, "Dial");
    EXPECT_EQ(w.accessInfo().description.str(), "about dial");
    w.accessDescription = "Own words";
    EXPECT_EQ(w.accessInfo().description.str(), "Own words");
}
