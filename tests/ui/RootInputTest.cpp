/*
 * Tests how the root sends pointer, wheel, key, text and window events to widgets, moves keyboard
 * focus with Tab, and copes with widgets that remove themselves or their ancestors from inside a
 * handler. Most tests build a Desk, a fixed tree of Recorder widgets that append every event they
 * see to one shared log. They drive it through a Driver and compare that log, the focus and other
 * root state with the expected values. Table-driven tests build a fresh Desk or Order for each
 * case, so no state carries over, and SCOPED_TRACE names the failing case. Logged coordinates are
 * local to the receiving widget, so a press at 120,120 reaches field as 10,10.
 */
#include "InputWidgets.h"

#include "ui/Popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kel;
using namespace kel::test;

namespace {

using Log = std::vector<std::string>;

// content > panel (100, 100) > {field (10, 10) focusable, label (10, 50)}; content > side (500, 100)
// focusable.
struct Desk {
    // Shared by all five recorders, so one vector shows the order of events across the whole tree.
    Log log;
    // Each recorder increments this through its destroyed pointer. The removal test expects 1 when
    // only field goes and 3 when panel goes with field and label.
    int destroyed = 0;
    // Non-owning pointers filled in by make. After construction the tree is owned through d.
    Recorder* content;
    Recorder* panel;
    Recorder* field;
    Recorder* label;
    Recorder* side;
    // Declared after log and destroyed, so both exist when make(*this) runs in d's initializer and
    // stores their addresses. Moving d above them would hand the recorders pointers to
    // unconstructed members.
    Driver d;
    std::vector<KeyEvent> unhandled;

    // In window coordinates, field spans (110,110) to (210,140), label spans (110,150) to
    // (210,180) and side spans (500,100) to (600,150). Every other point falls to content.
    static std::unique_ptr<Recorder> make(Desk& k) {
        auto c = std::make_unique<Recorder>("content");
        k.content = c.get();
        k.panel = &c->addChild(std::make_unique<Recorder>("panel", Rect{100, 100, 300, 200}));
        k.field = &k.panel->addChild(std::make_unique<Recorder>("field", Rect{10, 10, 100, 30}, true));
        k.label = &k.panel->addChild(std::make_unique<Recorder>("label", Rect{10, 50, 100, 30}));
        k.side = &c->addChild(std::make_unique<Recorder>("side", Rect{500, 100, 100, 50}, true));
        for (Recorder* r : {k.content, k.panel, k.field, k.label, k.side}) {
            r->log = &k.log;
            r->destroyed = &k.destroyed;
        }
        return c;
    }
    // The log is cleared so that each test starts from an empty log, whatever was recorded while
    // the Driver set up the tree.
    Desk() : d(make(*this)) {
        // Collects keys that no widget handled. Tests expect one entry per key nobody took.
        d.root->onUnhandledKey = [this](const KeyEvent& k) { unhandled.push_back(k); };
        log.clear();
    }
};

// Four rows, 104 units high, that log what reaches them.
class Popover : public Popup {
public:
    // log must be set before the popup sees any event, because both handlers dereference it
    // without a check.
    Popover() : Popup(std::vector<Item>(4, row()), nullptr) {}
    static Item row() {
        Item i;
        i.label = Text("row");
        return i;
    }
    Log* log = nullptr;
    // Records the action and the popup-local position, then reports the event as handled.
    bool onPointer(const PointerEvent& e) override {
        log->push_back(std::string("popup ") + actionName(e.action) + " " + std::to_string(int(e.x)) + "," +
                       std::to_string(int(e.y)));
        return true;
    }
    // Returns false, yet the popup test expects no widget behind the popup to log the key.
    bool onKey(const KeyEvent& k) override {
        log->push_back("popup key " + std::to_string(int(k.key)));
        return false;
    }
    void paint(Canvas&, const Theme&) override {}
    AccessInfo access() const override { return {}; }
};

// Press2 and Release2 use button 1, which the log shows as b1. Wait advances the driver clock by
// x. Wheel always turns by 3.
enum class Step { Press, Release, Move, Wheel, Wait, Press2, Release2 };

struct Act {
    Step step;
    float x = 0, y = 0;
};

// Replays the steps in order against one Desk. Wait changes only the clock, which is what
// separates a double press from two presses.
void run(Desk& k, const std::vector<Act>& acts) {
    for (const Act& a : acts) {
        switch (a.step) {
        case Step::Press:
            k.d.press(a.x, a.y);
            break;
        case Step::Release:
            k.d.release(a.x, a.y);
            break;
        case Step::Press2:
            k.d.press(a.x, a.y, 1);
            break;
        case Step::Release2:
            k.d.release(a.x, a.y, 1);
            break;
        case Step::Move:
            k.d.move(a.x, a.y);
            break;
        case Step::Wheel:
            k.d.wheel(a.x, a.y, 3);
            break;
        case Step::Wait:
            k.d.now += a.x;
            break;
        }
    }
}

} // namespace

// The double-press cases fix the limits the test expects. 350 units of clock with a 4-unit offset
// on each axis (124,116 against 120,120) gives a double press. 351 units, or 5 units along x,
// gives a plain press. In the drag case field keeps the pointer, so 700,500 arrives as 590,390.
// After the release, the same move goes to content.
TEST(RootInput, PointerActionsReachTheRightWidget) {
    struct Case {
        const char* name;
        std::function<void(Desk&)> setup;
        std::vector<Act> acts;
        Log expected;
    } cases[] = {
        {"press and release on the widget under the pointer",
         nullptr,
         {{Step::Press, 120, 120}, {Step::Release, 121, 122}},
         {"field gained (has focus)", "field press 10,10 b0", "field release 11,12 b0"}},
        {"the pressed widget keeps the pointer while dragged away",
         nullptr,
         {{Step::Press, 120, 120}, {Step::Move, 700, 500}, {Step::Release, 700, 500}, {Step::Move, 700, 500}},
         {"field gained (has focus)", "field press 10,10 b0", "field move 590,390 b0",
          "field release 590,390 b0", "content move 700,500 b0"}},
        {"a quick second press nearby is a double press",
         nullptr,
         {{Step::Press, 120, 120}, {Step::Release, 120, 120}, {Step::Wait, 350}, {Step::Press, 124, 116}},
         {"field gained (has focus)", "field press 10,10 b0", "field release 10,10 b0",
          "field double 14,6 b0"}},
        {"after 351 ms it is a press again",
         nullptr,
         {{Step::Press, 120, 120}, {Step::Release, 120, 120}, {Step::Wait, 351}, {Step::Press, 120, 120}},
         {"field gained (has focus)", "field press 10,10 b0", "field release 10,10 b0",
          "field press 10,10 b0"}},
        {"five units away it is a press again",
         nullptr,
         {{Step::Press, 120, 120}, {Step::Release, 120, 120}, {Step::Press, 125, 120}},
         {"field gained (has focus)", "field press 10,10 b0", "field release 10,10 b0",
          "field press 15,10 b0"}},
        {"another button is a press again",
         nullptr,
         {{Step::Press2, 120, 120}, {Step::Release2, 120, 120}, {Step::Press, 120, 120}},
         {"field gained (has focus)", "field press 10,10 b1", "field release 10,10 b1",
          "field press 10,10 b0"}},
        {"a wheel turn bubbles to the first ancestor that takes it",
         [](Desk& k) { k.panel->takesWheel = true; },
         {{Step::Wheel, 120, 120}},
         {"field wheel 10,10 b0 d3", "panel wheel 20,20 b0 d3"}},
        {"a wheel turn nobody takes reaches the top",
         nullptr,
         {{Step::Wheel, 120, 120}},
         {"field wheel 10,10 b0 d3", "panel wheel 20,20 b0 d3", "content wheel 120,120 b0 d3"}},
        {"a move never bubbles", nullptr, {{Step::Move, 120, 120}}, {"field move 10,10 b0"}},
        {"the empty background belongs to the content widget",
         nullptr,
         {{Step::Press, 50, 50}},
         {"content press 50,50 b0"}},
        {"a hidden widget is not hit",
         [](Desk& k) { k.field->visible = false; },
         {{Step::Press, 120, 120}},
         {"panel press 20,20 b0"}},
        {"a disabled container hides its whole subtree from the pointer",
         [](Desk& k) { k.panel->enabled = false; },
         {{Step::Press, 120, 120}},
         {"content press 120,120 b0"}},
    };
    // A fresh Desk per case keeps one case's setup, such as a hidden field or a disabled panel,
    // from affecting the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk k;
        if (c.setup)
            c.setup(k);
        run(k, c.acts);
        EXPECT_EQ(k.log, c.expected);
    }
}

// 120,160 lies inside label, which is not focusable. 50,50 lies outside every child, so it hits
// content, and the test expects that to clear the focus.
TEST(RootInput, APressFocusesAFocusableWidgetAndTheBackgroundClearsTheFocus) {
    Desk k;
    k.d.click(120, 120);
    EXPECT_EQ(k.d.root->focus(), k.field);
    k.d.click(120, 160); // the label is not focusable: the focus stays
    EXPECT_EQ(k.d.root->focus(), k.field);
    k.d.click(50, 50);
    EXPECT_EQ(k.d.root->focus(), nullptr);
}

// The click on side and the later setFocus(side) make the double press start from a focus other
// than field. The first press and release on field, with no clock advance, arm the double press.
// The test expects it to move focus to field and to hold the pointer, so the move to 700,500 still
// reaches field.
TEST(RootInput, ADoublePressCapturesAndFocusesLikeAPress) {
    Desk k;
    k.d.click(520, 120); // side takes the focus
    k.d.press(120, 120);
    k.d.release(120, 120);
    k.d.root->setFocus(k.side);
    k.log.clear();
    k.d.press(121, 121); // double press
    EXPECT_EQ(k.d.root->focus(), k.field);
    k.d.move(700, 500);
    k.d.release(700, 500);
    EXPECT_EQ(k.log, (Log{"side lost (no focus)", "field gained (has focus)", "field double 11,11 b0",
                          "field move 590,390 b0", "field release 590,390 b0"}));
}

// The key bubbles from the focus through its ancestors up to content. It stops at the first widget
// that takes it, and otherwise goes to onUnhandledKey exactly once. In the third case panel would
// take the key, but with no focus the key starts at content and never reaches panel.
TEST(RootInput, KeysGoToTheFocusThenItsAncestorsThenTheRoot) {
    struct Case {
        const char* name;
        bool focusField;
        bool panelTakes;
        Log expected;
        bool handled;
    } cases[] = {
        {"nobody takes it", true, false, {"field key 8 c0", "panel key 8 c0", "content key 8 c0"}, false},
        {"an ancestor takes it", true, true, {"field key 8 c0", "panel key 8 c0"}, true},
        {"without a focus the content widget gets it", false, true, {"content key 8 c0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk k;
        if (c.focusField)
            k.d.root->setFocus(k.field);
        k.panel->takesKeys = c.panelTakes;
        k.log.clear();
        k.d.key(EventKey::Enter);
        EXPECT_EQ(k.log, c.expected);
        EXPECT_EQ(k.d.root->keyHandled(), c.handled);
        EXPECT_EQ(k.unhandled.size(), c.handled ? 0u : 1u);
    }
}

// field takes every key here, so each log shows what one window Event became after translation, or
// nothing when no widget key was produced. A letter key-down carries no character unless control
// alone turns it into a shortcut (c99 is the code of 'c'). Text events become key 15 with their
// character and drop modifiers. The listed control codes, up to 159, produce nothing, while 1 and
// 160 pass through.
TEST(RootInput, WindowKeysAndTextBecomeWidgetKeys) {
    struct Case {
        const char* name;
        Event e;
        Log expected;
    };
    auto down = [](EventKey key, std::uint32_t ch = 0, bool ctrl = false, bool alt = false,
                   bool shift = false) {
        Event e;
        e.type = EventType::KeyDown;
        e.key = key;
        e.character = ch;
        e.ctrl = ctrl;
        e.alt = alt;
        e.shift = shift;
        return e;
    };
    auto up = [](EventKey key, std::uint32_t ch = 0) {
        Event e;
        e.type = EventType::KeyUp;
        e.key = key;
        e.character = ch;
        return e;
    };
    auto text = [](std::uint32_t ch) {
        Event e;
        e.type = EventType::Text;
        e.character = ch;
        e.shift = true; // typed text carries no modifiers to the widget
        return e;
    };
    // Same as the plain space down event, but marked as a repeat, which the log shows as a
    // trailing "repeat".
    Event held = down(EventKey::Space);
    held.repeat = true;
    const Case cases[] = {
        {"space", down(EventKey::Space), {"field key 10 c0"}},
        {"escape", down(EventKey::Escape), {"field key 9 c0"}},
        {"F1", down(EventKey::F1), {"field key 16 c0"}},
        {"insert with shift", down(EventKey::Insert, 0, false, false, true), {"field key 28 c0 shift"}},
        {"a letter key arrives without its character", down(EventKey::None, 'a'), {"field key 0 c0"}},
        {"control and a letter is a shortcut", down(EventKey::None, 'c', true), {"field key 29 c99 ctrl"}},
        {"control, option and a letter is no shortcut",
         down(EventKey::None, 'c', true, true),
         {"field key 0 c0 alt ctrl"}},
        {"a held key says so", held, {"field key 10 c0 repeat"}},
        {"typed text", text('x'), {"field key 15 c120"}},
        {"a control character", text(1), {"field key 15 c1"}},
        {"a no-break space", text(160), {"field key 15 c160"}},
        {"backspace as text", text(8), {}},
        {"tab as text", text(9), {}},
        {"newline as text", text(10), {}},
        {"return as text", text(13), {}},
        {"escape as text", text(27), {}},
        {"delete as text", text(127), {}},
        {"the last C1 control", text(159), {}},
        {"a named key released", up(EventKey::Left), {"field up 2 c0"}},
        {"a letter released", up(EventKey::None, 'a'), {"field up 15 c97"}},
        {"a release without key or character", up(EventKey::None), {}},
        {"tab released", up(EventKey::Tab), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk k;
        k.field->takesKeys = true;
        k.d.root->setFocus(k.field);
        k.log.clear();
        k.d.send(c.e);
        EXPECT_EQ(k.log, c.expected);
    }
}

// The popup is placed below its anchor rect, so its top-left is (300,300) and a press at 310,320
// arrives as 10,20. The press at 120,120 lies outside the popup. The test expects it only to close
// the popup: no widget hears it and the focus stays on field, and only the next press reaches
// field.
TEST(RootInput, AnOpenPopupTakesEveryKeyAndPointerAction) {
    Desk k;
    k.d.root->setFocus(k.field);
    auto p = std::make_unique<Popover>();
    p->log = &k.log;
    k.d.root->showPopup(std::move(p), Rect{300, 280, 100, 20}); // shown at (300, 300) below its anchor
    k.log.clear();
    k.d.key(EventKey::Down);
    k.d.press(310, 320);
    k.d.release(310, 320);
    EXPECT_EQ(k.log, (Log{"popup key 5", "popup press 10,20", "popup release 10,20"}));
    k.log.clear();
    k.d.press(120, 120); // outside: only closes it
    EXPECT_EQ(k.d.root->popup(), nullptr);
    EXPECT_TRUE(k.log.empty());
    EXPECT_EQ(k.d.root->focus(), k.field);
    k.d.press(120, 120);
    EXPECT_EQ(k.log, (Log{"field press 10,10 b0"}));
}

// A button-1 press on label, which does not take the pointer, goes up the tree to panel, the first
// widget with a binding. content's onBindingContext then receives that widget and the bound
// object. Once label takes the press, nothing is offered.
TEST(RootInput, AnUnhandledSecondaryPressOffersTheBoundObject) {
    struct Thing : Bindable {};
    Thing thing;
    Desk k;
    k.panel->bindings.push_back(&thing);
    Widget* bound = nullptr;
    Bindable* object = nullptr;
    k.content->onBindingContext = [&](Widget& w, Bindable& b) {
        bound = &w;
        object = &b;
        return true;
    };
    k.d.press(120, 160, 1); // on the label, inside the bound panel
    EXPECT_EQ(bound, k.panel);
    EXPECT_EQ(object, &thing);
    bound = nullptr;
    k.label->takesPointer = true; // a handled press offers nothing
    k.d.press(120, 160, 1);
    EXPECT_EQ(bound, nullptr);
}

// --- focus order ---

namespace {

// Builds a tree under top whose added children are focusable by default and log to the shared log.
// top must be moved into a root only after build has run.
struct Order {
    Log log;
    std::unique_ptr<Recorder> top = std::make_unique<Recorder>("top");
    Recorder& add(Recorder& parent, const char* name, Rect b, bool focusable = true) {
        Recorder& r = parent.addChild(std::make_unique<Recorder>(name, b, focusable));
        r.log = &log;
        return r;
    }
    // The names Tab reaches from no focus, `count` presses.
    static std::vector<std::string> walk(Root& root, int count, bool backward = false) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            root.focusNext(backward);
            // "-" marks a press that left no focus.
            seen.push_back(root.focus() != nullptr ? root.focus()->name : "-");
        }
        return seen;
    }
};

} // namespace

// Each forward list ends with its first name again to show the order wraps. Widgets whose vertical
// spans overlap share a row and are ordered by left edge, for example tops 0 and 10 with heights
// 30. Tops 0 and 40 make two rows. A container takes its place by its own bounds and keeps its
// children together. A higher focusGroup comes after all of group 0.
TEST(RootFocusOrder, ReadingOrderGroupsRowsAndWraps) {
    struct Case {
        const char* name;
        std::function<void(Order&)> build;
        std::vector<std::string> forward;
    } cases[] = {
        {"tops 0 and 10, heights 30: one row by left edge",
         [](Order& o) {
             o.add(*o.top, "right", {200, 0, 50, 30});
             o.add(*o.top, "left", {0, 10, 50, 30});
         },
         {"left", "right", "left"}},
        {"tops 0 and 40: two rows",
         [](Order& o) {
             o.add(*o.top, "lower", {0, 40, 50, 30});
             o.add(*o.top, "upper", {200, 0, 50, 30});
         },
         {"upper", "lower", "upper"}},
        {"a tall panel and a button whose centre lies within its height share a row",
         [](Order& o) {
             Recorder& panel = o.add(*o.top, "panel", {300, 0, 200, 300}, false);
             o.add(panel, "inside", {10, 10, 50, 20});
             o.add(*o.top, "button", {0, 100, 50, 20});
         },
         {"button", "inside", "button"}},
        {"a later focus group comes after every widget of group 0",
         [](Order& o) {
             Recorder& late = o.add(*o.top, "late", {0, 0, 50, 30});
             late.focusGroup = 1;
             o.add(*o.top, "b", {0, 100, 50, 30});
             o.add(*o.top, "a", {100, 50, 50, 30});
         },
         {"a", "b", "late", "a"}},
        {"hidden and disabled widgets and everything in a disabled container are skipped",
         [](Order& o) {
             o.add(*o.top, "a", {0, 0, 50, 30});
             o.add(*o.top, "hidden", {60, 0, 50, 30}).visible = false;
             o.add(*o.top, "off", {120, 0, 50, 30}).enabled = false;
             Recorder& box = o.add(*o.top, "box", {180, 0, 100, 30}, false);
             box.enabled = false;
             o.add(box, "inBox", {0, 0, 50, 30});
             o.add(*o.top, "b", {300, 0, 50, 30});
         },
         {"a", "b", "a"}},
        {"a container is ordered by its own bounds and keeps its children together",
         [](Order& o) {
             Recorder& box = o.add(*o.top, "box", {0, 0, 100, 100}, false);
             o.add(box, "low", {0, 80, 50, 20});
             o.add(box, "high", {0, 0, 50, 20});
             o.add(*o.top, "beside", {150, 50, 50, 20});
         },
         {"high", "low", "beside", "high"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Order o;
        c.build(o);
        // makeRoot takes ownership of top, so o.top is empty from here on.
        auto root = makeRoot(std::move(o.top));
        EXPECT_EQ(Order::walk(*root, int(c.forward.size())), c.forward);
        // Backward from no focus starts at the last and visits the same ring the other way.
        root->setFocus(nullptr);
        std::vector<std::string> backward = Order::walk(*root, int(c.forward.size()) - 1, true);
        std::vector<std::string> expected(c.forward.rbegin() + 1, c.forward.rend());
        EXPECT_EQ(backward, expected);
    }
}

// With both focusable widgets switched off, Tab has nowhere to go, and the test expects it to
// clear the focus.
TEST(RootFocusOrder, NoFocusableWidgetDropsTheFocus) {
    Desk k;
    k.d.root->setFocus(k.field);
    k.field->focusable = false;
    k.side->focusable = false;
    k.d.key(EventKey::Tab);
    EXPECT_EQ(k.d.root->focus(), nullptr);
}

// Tab from no focus lands on field. Each ancestor is then asked to scroll to field's rect in its
// own coordinates: 10,10 for panel and 110,110 for content.
TEST(RootFocusOrder, TabScrollsEveryAncestorToTheNewFocus) {
    Desk k;
    k.d.key(EventKey::Tab);
    EXPECT_EQ(k.d.root->focus(), k.field);
    EXPECT_EQ(k.log, (Log{"field gained (has focus)", "panel scroll 10,10 100x30",
                          "content scroll 110,110 100x30"}));
}

// Only top and the two pages log. The buttons report through clicks, so the log shows whether a
// key bubbled to any page.
TEST(RootFocusOrder, AHiddenFocusHearsNoKeysAndTabStartsOver) {
    // Two pages: the visible one's button has the focus, then the page switches.
    Log log;
    auto top = std::make_unique<Recorder>("top");
    Recorder& pageA = top->addChild(std::make_unique<Recorder>("pageA", Rect{0, 0, 900, 600}));
    Recorder& pageB = top->addChild(std::make_unique<Recorder>("pageB", Rect{0, 0, 900, 600}));
    pageB.visible = false;
    PushButton& again = pageA.addChild(std::make_unique<PushButton>("again", Rect{100, 500, 120, 30}));
    PushButton& first = pageB.addChild(std::make_unique<PushButton>("first", Rect{100, 100, 120, 30}));
    PushButton& second = pageB.addChild(std::make_unique<PushButton>("second", Rect{300, 100, 120, 30}));
    for (Recorder* r : {top.get(), &pageA, &pageB})
        r->log = &log;
    // The references to pages and buttons stay usable because the Driver's root now owns the tree.
    Driver d(std::move(top));
    std::vector<Key> unhandled;
    d.root->onUnhandledKey = [&](const KeyEvent& k) { unhandled.push_back(k.key); };
    d.root->setFocus(&again);
    d.key(EventKey::Space);
    ASSERT_EQ(again.clicks, 1) << "the button works while it shows";

    pageA.visible = false;
    pageB.visible = true;
    log.clear();
    // The focus still points at again, now hidden. The test expects both keys to skip it and its
    // ancestors and to reach onUnhandledKey in order.
    d.key(EventKey::Space);
    d.key(EventKey::Enter);
    EXPECT_EQ(again.clicks, 1) << "a hidden button is never pressed";
    EXPECT_TRUE(log.empty()) << "nor do its ancestors hear the keys";
    EXPECT_EQ(unhandled, (std::vector<Key>{Key::Space, Key::Enter}));
    EXPECT_FALSE(d.root->keyHandled());

    // From the hidden focus, both Tab and Shift+Tab are expected to land on first, the first
    // button of the visible page.
    for (bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "Shift+Tab" : "Tab");
        d.root->setFocus(&again);
        d.key(EventKey::Tab, backward);
        EXPECT_EQ(d.root->focus(), &first);
    }
    d.key(EventKey::Tab);
    EXPECT_EQ(d.root->focus(), &second);

    // A disabled focus is just as deaf.
    second.enabled = false;
    d.key(EventKey::Enter);
    EXPECT_EQ(second.clicks, 0);
}

// b is hidden while it holds the press. The release is expected to skip b entirely (no click and
// no release seen), clear the press target, and reach top as the widget under the pointer.
TEST(RootInput, AWidgetHiddenWhileItHoldsThePressHearsNoMore) {
    Log log;
    auto top = std::make_unique<Recorder>("top");
    top->log = &log;
    PushButton& b = top->addChild(std::make_unique<PushButton>("b", Rect{100, 100, 100, 40}));
    Driver d(std::move(top));
    d.press(120, 120);
    ASSERT_TRUE(b.pressed);
    b.visible = false;
    d.release(120, 120);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_EQ(b.releasesSeen, 0);
    EXPECT_EQ(d.root->pressTarget(), nullptr);
    EXPECT_EQ(log, (Log{"top release 120,120 b0"})) << "the release goes where the pointer is";
}

// FocusOut is expected to send again a cancelling release that ends the press without a click. The
// later real release then finds no press to complete.
TEST(RootInput, LosingTheWindowCancelsThePressWithoutAClick) {
    Log log;
    auto top = std::make_unique<Recorder>("top");
    PushButton& again = top->addChild(std::make_unique<PushButton>("again", Rect{100, 100, 100, 40}));
    Driver d(std::move(top));
    d.press(120, 120);
    ASSERT_TRUE(again.pressed);
    d.window(EventType::FocusOut);
    EXPECT_FALSE(again.pressed) << "the cancelling release ended the press";
    EXPECT_EQ(again.releasesSeen, 1);
    EXPECT_EQ(again.clicks, 0);
    EXPECT_FALSE(d.root->windowActive());
    d.window(EventType::FocusIn);
    d.release(120, 120); // the real release, after switching back
    EXPECT_EQ(again.clicks, 0);
    EXPECT_TRUE(d.root->windowActive());
}

// Only in the first pass are the last two makeRoot arguments equal (1 and 1), and only then is no
// resize expected. The press at 890,650 is near the bottom-right of the 900 by 660 root. Dragging
// by 900,660 should give a width of 1800 only when resizable. Then content hears nothing, not even
// Enter; otherwise it logs the events.
TEST(RootInput, TheGripResizesOnlyWhenTheScaleCanChange) {
    for (bool resizable : {false, true}) {
        SCOPED_TRACE(resizable);
        Log log;
        auto top = std::make_unique<Recorder>("top");
        top->log = &log;
        Driver d(std::move(top));
        // Replaces the root the Driver was built with. The log is attached to the new root's
        // content below.
        d.root =
            makeRoot(std::make_unique<Recorder>("top"), {900, 660}, resizable ? 0.5f : 1, resizable ? 2 : 1);
        auto& content = static_cast<Recorder&>(*d.root->content());
        content.log = &log;
        d.press(890, 650);
        d.move(1790, 1310);
        d.key(EventKey::Enter); // ignored while the grip is dragged
        d.release(1790, 1310);
        int w = 0, h = 0;
        d.root->size(w, h);
        EXPECT_EQ(w, resizable ? 1800 : 900);
        EXPECT_EQ(log.empty(), resizable);
    }
}

// --- widgets removed by their own handlers ---

TEST(RootInput, WidgetsRemovedFromTheirHandlersAreNotTouchedAgain) {
    // Each case arms a hook that removes the acting widget or its parent during dispatch, then
    // checks three things. The log must show that the removed widgets received nothing further.
    // Later events must go to what is now under the pointer or next in the bubble chain, for
    // example panel at 20,20 once field is gone. The destroyed count must match the removed
    // subtree.
    struct Case {
        const char* name;
        std::function<void(Desk&)> arm;
        std::function<void(Desk&)> act;
        Log expected;
        int destroyed;
    } cases[] = {
        {"a press removes the pressed widget",
         [](Desk& k) {
             k.field->pointerHook = [&k](Recorder& self, const PointerEvent&) {
                 k.panel->removeChild(&self);
             };
         },
         [](Desk& k) { k.d.click(120, 120); },
         {"field gained (has focus)", "field press 10,10 b0", "field lost (no focus)",
          "panel release 20,20 b0"},
         1},
        {"a press removes the pressed widget's parent",
         [](Desk& k) {
             k.field->pointerHook = [&k](Recorder&, const PointerEvent&) { k.content->removeChild(k.panel); };
         },
         [](Desk& k) { k.d.click(120, 120); },
         {"field gained (has focus)", "field press 10,10 b0", "field lost (no focus)",
          "content release 120,120 b0"},
         3},
        {"a release removes its widget",
         [](Desk& k) {
             k.field->pointerHook = [&k](Recorder& self, const PointerEvent& e) {
                 if (e.action == PointerAction::Release)
                     k.panel->removeChild(&self);
             };
         },
         [](Desk& k) {
             k.d.click(120, 120);
             k.d.move(120, 120);
         },
         {"field gained (has focus)", "field press 10,10 b0", "field release 10,10 b0",
          "field lost (no focus)", "panel move 20,20 b0"},
         1},
        {"a wheel turn removes the parent it would bubble to",
         [](Desk& k) {
             k.field->pointerHook = [&k](Recorder&, const PointerEvent&) { k.content->removeChild(k.panel); };
         },
         [](Desk& k) { k.d.wheel(120, 120, 3); },
         {"field wheel 10,10 b0 d3"},
         3},
        {"a key removes the focus widget's parent",
         [](Desk& k) {
             k.d.root->setFocus(k.field);
             k.field->keyHook = [&k](Recorder&, const KeyEvent&) { k.content->removeChild(k.panel); };
         },
         [](Desk& k) { k.d.key(EventKey::Down); },
         {"field key 5 c0", "field lost (no focus)"},
         3},
        {"a key bubbling up removes the widget it reached",
         [](Desk& k) {
             k.d.root->setFocus(k.field);
             k.panel->keyHook = [&k](Recorder& self, const KeyEvent&) { k.content->removeChild(&self); };
         },
         [](Desk& k) { k.d.key(EventKey::Down); },
         {"field key 5 c0", "panel key 5 c0", "field lost (no focus)"},
         3},
        {"losing the focus removes the widget being pressed",
         [](Desk& k) {
             k.d.root->setFocus(k.side);
             // The press moves the focus away from side, and this hook removes field during that
             // change. So the press itself is expected to reach no widget.
             k.side->onFocusHook = [&k](Probe&, bool gained) {
                 if (!gained)
                     k.panel->removeChild(k.field);
             };
         },
         [](Desk& k) { k.d.press(120, 120); },
         {"side lost (no focus)"},
         1},
        {"a file drag leaving removes the target",
         [](Desk& k) {
             k.field->wantsFiles = true;
             k.field->dropHook = [&k](Recorder& self) { k.panel->removeChild(&self); };
         },
         [](Desk& k) {
             k.d.root->fileDrag(FileDragPhase::Enter, {"/a"}, 120, 120);
             k.d.root->fileDrag(FileDragPhase::Drop, {"/a"}, 120, 120);
         },
         {"field enter 10,10", "field exit"},
         1},
        {"a tick removes the ticking widget's parent",
         [](Desk& k) { k.field->onTick = [&k](Probe&, double) { k.content->removeChild(k.panel); }; },
         [](Desk& k) { k.d.tick(); },
         {},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk k;
        c.arm(k);
        k.log.clear();
        c.act(k);
        EXPECT_EQ(k.log, c.expected);
        EXPECT_EQ(k.destroyed, c.destroyed);
        // Every case must leave the root without a press target that could point at a destroyed
        // widget.
        EXPECT_EQ(RootProbe::pointers(*k.d.root).press, nullptr);
    }
}

// After FocusOut no button counts as held, so the later move must not resize and the width stays
// at 900.
TEST(RootInput, LosingTheWindowEndsAGripDrag) {
    Driver d(std::make_unique<Recorder>("top"));
    d.root = makeRoot(std::make_unique<Recorder>("top"), {900, 660}, 0.5f, 2);
    d.press(890, 650);
    d.window(EventType::FocusOut);
    d.move(1790, 1310); // no button is held any more: this must not resize
    int w = 0, h = 0;
    d.root->size(w, h);
    EXPECT_EQ(w, 900);
    EXPECT_FALSE(d.root->windowActive());
}

TEST(RootInput, ARootWithoutContentTakesEveryEventQuietly) {
    // A root with no content must accept every event type, including Tab, without delivering
    // anything. It reports no handled key, refuses file and text drops, and keeps no focus.
    Root root(nullptr, Size{100, 50}, nullptr, 1, 1);
    for (EventType type : {EventType::Press, EventType::Release, EventType::Move, EventType::Wheel,
                           EventType::KeyDown, EventType::KeyUp, EventType::Text, EventType::FocusOut}) {
        Event e;
        e.type = type;
        e.character = 'a';
        root.event(e);
    }
    Event tab;
    tab.type = EventType::KeyDown;
    tab.key = EventKey::Tab;
    root.event(tab);
    EXPECT_FALSE(root.keyHandled());
    EXPECT_FALSE(root.fileDrag(FileDragPhase::Drop, {"/a"}, 1, 1));
    EXPECT_FALSE(root.textDrag(FileDragPhase::Drop, "a", 1, 1));
    EXPECT_EQ(root.focus(), nullptr);
}
