/*
 * Tests popups in two forms: a list of Texts with one checked index that reports an index, and a
 * menu of Items that reports an id. A menu can hold separators, disabled entries and nested
 * submenus. Root::showPopup places the popup next to an anchor inside a 900×660 base area. The
 * tests drive the popup directly with onKey, onPointer and tick, covering key navigation,
 * placement and flipping, hover and close delays for submenus, the press that opened the popup,
 * scrolling, accessibility rows and painting. The tests at the end go through a Driver and the
 * Root's dispatch, with a surface that opens a context menu.
 */
#include "ui/Popup.h"
#include "InputWidgets.h"
#include "TestWidgets.h"
#include "draw/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kel;
using namespace kel::test;

namespace {

using Item = Popup::Item;

// With no id given, the label also serves as the id, which is what the menu action reports.
Item entry(std::string label, std::string id = {}, bool enabled = true) {
    Item i;
    i.label = Text(label);
    i.id = id.empty() ? label : id;
    i.enabled = enabled;
    return i;
}

Item separator() {
    Item i;
    i.separator = true;
    return i;
}

Item submenu(std::string label, std::vector<Item> entries) {
    Item i = entry(std::move(label));
    i.submenu = std::move(entries);
    return i;
}

// The popups measure their text with the theme fonts, so sizes in these tests depend on this
// theme. The content probe fills the base area.
std::unique_ptr<Root> themedRoot(Size base = {900, 660}) {
    auto theme = std::make_unique<Theme>();
    theme->font = houseFont::regular();
    theme->boldFont = houseFont::bold();
    return std::make_unique<Root>(probe("content", {0, 0, base.w, base.h}), base, std::move(theme), 1, 1);
}

PointerEvent pointer(PointerAction a, Point p, int button = 0) {
    PointerEvent e;
    e.action = a;
    e.x = p.x;
    e.y = p.y;
    e.button = button;
    return e;
}

KeyEvent key(Key k) {
    KeyEvent e;
    e.key = k;
    return e;
}

Point centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A click as the popup sees it: a press inside it, then the release.
void click(Popup& p, Point at) {
    // Both events go straight to the popup, bypassing the Root's dispatch.
    p.onPointer(pointer(PointerAction::Press, at));
    p.onPointer(pointer(PointerAction::Release, at));
}

// The menu of the worked examples: an entry, a separator, a disabled entry, an entry.
std::vector<Item> fourRows() {
    // One entry, a separator, the disabled entry with id "3", and "four".
    return {entry("one"), separator(), entry("three", "3", false), entry("four")};
}

std::vector<Item> cascade() {
    // Rows of the top level: New, Recent (alpha, separator, More → deep), separator, Quit.
    return {entry("New"), submenu("Recent", {entry("alpha"), separator(), submenu("More", {entry("deep")})}),
            separator(), entry("Quit")};
}

} // namespace

TEST(PopupList, KeysMoveWithinTheEntriesAndEnterReportsTheHighlight) {
    auto root = themedRoot();
    int chosen = -1;
    root->showPopup(std::make_unique<Popup>(std::vector<Text>{"a", "b", "c", "d", "e"}, 2,
                                            [&chosen](int i) { chosen = i; }),
                    {10, 10, 60, 20});
    Popup& p = *root->popup();
    // The list starts with the checked index, 2, highlighted.
    EXPECT_TRUE(p.items[2].checked);
    EXPECT_EQ(p.highlight[0], 2);
    // Movement stops at the ends: Down at 4 stays 4 and Up at 0 stays 0; End and Home jump to 4
    // and 0.
    const struct Step {
        Key key;
        int highlight;
    } steps[] = {{Key::Down, 3}, {Key::Down, 4}, {Key::Down, 4}, {Key::Up, 3},   {Key::Up, 2},  {Key::Up, 1},
                 {Key::Up, 0},   {Key::Up, 0},   {Key::End, 4},  {Key::Home, 0}, {Key::Down, 1}};
    for (const Step& s : steps) {
        p.onKey(key(s.key));
        EXPECT_EQ(p.highlight[0], s.highlight);
    }
    // Enter reports the highlighted index (1) and closes the popup.
    root->popup()->onKey(key(Key::Enter));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(root->popup(), nullptr);
}

TEST(PopupMenu, KeysSkipSeparatorsAndDisabledEntriesWithoutWrapping) {
    Popup p(fourRows(), nullptr);
    // Entry rows are 26 high and a separator 8: 26 + 8 + 26 + 26 = 86.
    EXPECT_FLOAT_EQ(p.panelHeight(0), 26 + 8 + 26 + 26);
    const struct Step {
        Key key;
        int highlight;
    } steps[] = {{Key::Down, 0}, {Key::Down, 3}, {Key::Down, 3}, {Key::Up, 0},
                 {Key::Up, 0},   {Key::End, 3},  {Key::Home, 0}};
    for (const Step& s : steps) {
        p.onKey(key(s.key));
        EXPECT_EQ(p.highlight[0], s.highlight);
    }
    Popup fresh(fourRows(), nullptr);
    fresh.onKey(key(Key::Up));
    // With nothing highlighted, Up goes to the last enabled row.
    EXPECT_EQ(fresh.highlight[0], 3);
}

TEST(PopupRoot, ShowsBelowTheAnchorMovedAndFlippedToFit) {
    const struct Case {
        Rect anchor;
        int rows;
        float minWidth;
        Rect expected;
    } cases[] = {
        {{100, 100, 40, 20}, 2, 120, {100, 120, 120, 52}},
        {{850, 600, 40, 20}, 4, 120, {780, 496, 120, 104}}, // left to fit, above the anchor
        {{10, 640, 40, 10}, 4, 0, {10, 536, 80, 104}},      // narrow entries still 80 wide
        {{0, 0, 200, 10}, 1, 0, {0, 10, 200, 26}},          // as wide as a wide anchor
        {{300, 30, 40, 20}, 40, 0, {300, 0, 80, 660}},      // taller than the area: as tall, from the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.anchor.x << "," << c.anchor.y << " rows " << c.rows);
        auto root = themedRoot();
        std::vector<Text> labels(std::size_t(c.rows), Text("x"));
        auto popup = std::make_unique<Popup>(labels, 0, nullptr);
        popup->minWidth = c.minWidth;
        root->showPopup(std::move(popup), c.anchor);
        expectRect(root->popupRect(), c.expected);
        expectRect(root->popup()->bounds, {0, 0, c.expected.w, c.expected.h});
        // The popup's window rect is the whole base area, offset by the popup's position, so it
        // can lay out submenus against the real screen edges.
        expectRect(root->popup()->window, {-c.expected.x, -c.expected.y, 900, 660});
    }
    // Two entries and six separators: 100 high.
    auto root = themedRoot();
    auto menu = std::make_unique<Popup>(std::vector<Item>{entry("a"), separator(), separator(), separator(),
                                                          separator(), separator(), separator(), entry("b")},
                                        nullptr);
    menu->minWidth = 120;
    root->showPopup(std::move(menu), {850, 600, 40, 20});
    // 2 × 26 + 6 × 8 = 100 high; 620 + 100 > 660 puts it above at 600 − 100 = 500, and x moves to
    // 780 as before.
    expectRect(root->popupRect(), {780, 500, 120, 100});
}

TEST(PopupMenu, HoverOpensASubmenuBesideItsRowAfterTheDelay) {
    // Three entries and a submenu of six, 104 and 156 high.
    std::vector<Item> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(entry("s" + std::to_string(i)));
    const std::vector<Item> menu{entry("a"), entry("b"), entry("c"), submenu("d", six)};
    const struct Case {
        Rect anchor;
        float expectedX, expectedY; // base units
    } cases[] = {
        {{100, 100, 40, 20}, 100 + 80 - 3, 120 + 78},
        {{830, 100, 40, 20}, 820 - 100 + 3, 120 + 78}, // no room on the right: to the left
        {{100, 540, 40, 16}, 100 + 80 - 3, 660 - 156}, // no room below: up to the bottom edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.anchor.x << "," << c.anchor.y);
        auto root = themedRoot();
        root->showPopup(std::make_unique<Popup>(menu, nullptr), c.anchor);
        Popup& p = *root->popup();
        p.onPointer(pointer(PointerAction::Move, centre(p.rowBounds(0, 3))));
        EXPECT_EQ(p.highlight[0], 3);
        // The two ticks add up to 200: no submenu after 199, one after the last 1.
        p.tick(199);
        EXPECT_TRUE(p.openPath.empty());
        p.tick(1);
        ASSERT_EQ(p.openPath, std::vector<int>{3});
        const Rect sub = p.panelBounds(1);
        EXPECT_FLOAT_EQ(root->popupRect().x + sub.x, c.expectedX);
        EXPECT_FLOAT_EQ(root->popupRect().y + sub.y, c.expectedY);
        EXPECT_FLOAT_EQ(sub.w, 100);
        EXPECT_FLOAT_EQ(sub.h, 156);
    }
}

TEST(PopupMenu, MovingToAPlainEntryClosesTheSubmenuLaterAndKeysCancelTheWait) {
    auto root = themedRoot();
    root->showPopup(std::make_unique<Popup>(cascade(), nullptr), {100, 100, 40, 20});
    Popup& p = *root->popup();
    // Opening directly from level 0 row 1, with no hover wait.
    p.openSub(0, 1);
    p.onPointer(pointer(PointerAction::Move, centre(p.rowBounds(0, 0))));
    // Hovering a plain entry closes the open submenu only after a delay, more than 150 and at most
    // 210 here.
    p.tick(150);
    EXPECT_EQ(p.openPath.size(), 1u);
    p.tick(60);
    EXPECT_TRUE(p.openPath.empty());

    p.openSub(0, 1);
    p.onPointer(pointer(PointerAction::Move, centre(p.rowBounds(0, 3))));
    // Any key cancels the pending hover open of Quit's row; a long tick then leaves the open
    // submenu as it was.
    p.onKey(key(Key::Character));
    p.tick(500);
    EXPECT_EQ(p.openPath.size(), 1u);
}

TEST(PopupMenu, RightOpensAndHighlightsLeftAndEscapeCloseTheDeepestEscapeAtTheTopCloses) {
    auto root = themedRoot();
    root->showPopup(std::make_unique<Popup>(cascade(), nullptr), {100, 100, 40, 20});
    Popup* p = root->popup();
    p->onKey(key(Key::Down));
    p->onKey(key(Key::Down));
    EXPECT_EQ(p->highlight[0], 1);
    // Right on Recent opens its submenu and highlights its first row; the test expects false here,
    // and true for Left below.
    EXPECT_FALSE(p->onKey(key(Key::Right)));
    ASSERT_EQ(p->openPath, std::vector<int>{1});
    EXPECT_EQ(p->highlight[1], 0);
    p->onKey(key(Key::Down));
    // Down from alpha skips the separator to More (row 2).
    EXPECT_EQ(p->highlight[1], 2);
    p->onKey(key(Key::Enter));
    // Enter on a submenu row opens it, rather than choosing it.
    ASSERT_EQ(p->openPath, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->highlight[2], 0);
    EXPECT_TRUE(p->onKey(key(Key::Left)));
    EXPECT_EQ(p->openPath, std::vector<int>{1});
    // The first Escape closes the remaining submenu, and only a second Escape at the top closes
    // the popup.
    p->onKey(key(Key::Escape));
    EXPECT_TRUE(p->openPath.empty());
    EXPECT_EQ(root->popup(), p);
    p->onKey(key(Key::Escape));
    EXPECT_EQ(root->popup(), nullptr);
}

TEST(PopupMenu, ASubmenuRowsActionClosesTheWholeCascade) {
    auto root = themedRoot();
    std::vector<std::string> picked;
    root->showPopup(
        std::make_unique<Popup>(cascade(), [&picked](const std::string& id) { picked.push_back(id); }),
        {100, 100, 40, 20});
    Popup& p = *root->popup();
    // Clicks on submenu rows open their submenus: Recent at level 0, then More at level 1.
    click(p, centre(p.rowBounds(0, 1)));
    click(p, centre(p.rowBounds(1, 2)));
    ASSERT_EQ(p.openPath, (std::vector<int>{1, 2}));
    // The popup is gone when this returns; nothing of it is touched afterwards (AddressSanitizer would see).
    click(p, centre(p.rowBounds(2, 0)));
    EXPECT_EQ(picked, std::vector<std::string>{"deep"});
    EXPECT_EQ(root->popup(), nullptr);
}

TEST(PopupMenu, AnActionThatReplacesThePopupKeepsTheNewOne) {
    auto root = themedRoot();
    Root* r = root.get();
    root->showPopup(std::make_unique<Popup>(
                        cascade(),
                        [r](const std::string&) {
                            // The action shows a new popup while the old one is still delivering
                            // it; the Root must keep the new one.
                            r->showPopup(std::make_unique<Popup>(fourRows(), nullptr), {0, 0, 10, 10});
                        }),
                    {100, 100, 40, 20});
    Popup& p = *root->popup();
    click(p, centre(p.rowBounds(0, 0)));
    ASSERT_NE(root->popup(), nullptr);
    // Four items mark the fourRows menu, not the five-row cascade.
    EXPECT_EQ(root->popup()->items.size(), 4u);
}

TEST(PopupMenu, TheOpeningPressesReleaseChoosesNothing) {
    auto root = themedRoot();
    std::vector<std::string> picked;
    root->showPopup(
        std::make_unique<Popup>(fourRows(), [&picked](const std::string& id) { picked.push_back(id); }),
        {100, 100, 0, 0});
    Popup& p = *root->popup();
    // The button was pressed before the popup opened; its release lands on the first row.
    p.onPointer(pointer(PointerAction::Release, centre(p.rowBounds(0, 0))));
    EXPECT_TRUE(picked.empty());
    ASSERT_EQ(root->popup(), &p);
    // A move onto a row arms it: press, drag onto the row, release chooses.
    p.onPointer(pointer(PointerAction::Move, centre(p.rowBounds(0, 3))));
    p.onPointer(pointer(PointerAction::Release, centre(p.rowBounds(0, 3))));
    EXPECT_EQ(picked, std::vector<std::string>{"four"});
}

TEST(PopupMenu, AReleaseOnASeparatorOrADisabledEntryDoesNothing) {
    auto root = themedRoot();
    int picks = 0;
    root->showPopup(std::make_unique<Popup>(fourRows(), [&picks](const std::string&) { ++picks; }),
                    {100, 100, 40, 20});
    Popup& p = *root->popup();
    // Row 1 is the separator and row 2 the disabled entry; neither click chooses or closes.
    click(p, centre(p.rowBounds(0, 1)));
    click(p, centre(p.rowBounds(0, 2)));
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(root->popup(), &p);
}

TEST(PopupMenu, ATallMenuScrollsToItsLastRowByKeys) {
    auto root = themedRoot();
    std::vector<Item> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(entry("row " + std::to_string(i)));
    std::string picked;
    root->showPopup(std::make_unique<Popup>(many, [&picked](const std::string& id) { picked = id; }),
                    {300, 30, 40, 20});
    Popup& p = *root->popup();
    // 40 rows of 26 exceed the area, so the panel is the area's full 660.
    EXPECT_FLOAT_EQ(p.panelBounds(0).h, 660);
    p.onKey(key(Key::End));
    EXPECT_EQ(p.highlight[0], 39);
    const Rect last = p.rowBounds(0, 39);
    EXPECT_FLOAT_EQ(last.y + last.h, 660);
    // Scrolled by 40 × 26 − 660 = 380, so the last row's bottom meets the panel's bottom.
    EXPECT_FLOAT_EQ(p.scroll[0], 40 * 26 - 660);
    // What the pointer finds is the row shown there.
    std::size_t level = 9;
    int row = -1;
    ASSERT_TRUE(p.locate(centre(last), level, row));
    EXPECT_EQ(row, 39);
    p.onKey(key(Key::Home));
    EXPECT_FLOAT_EQ(p.scroll[0], 0);
    for (int i = 0; i < 30; ++i)
        p.onKey(key(Key::Down));
    // Moving the highlight by keys scrolls it back into view; the small margin allows float
    // rounding.
    EXPECT_LE(p.rowBounds(0, 30).y + 26, 660.001f);
    // The wheel scrolls too, within the rows.
    p.onPointer(pointer(PointerAction::Wheel, {10, 10}));
    PointerEvent down = pointer(PointerAction::Wheel, {10, 10});
    down.delta = -100;
    p.onPointer(down);
    // The wheel scrolls but stays within the rows: a large downward delta stops at 380.
    EXPECT_FLOAT_EQ(p.scroll[0], 40 * 26 - 660);
    p.onKey(key(Key::Enter));
    // Scrolling left the highlight where the keys put it, on row 30.
    EXPECT_EQ(picked, "row 30");
}

TEST(PopupMenu, ASubmenuOfALevelThatIsNotOpenStaysClosed) {
    Popup p(cascade(), nullptr);
    // A level beyond the open ones reads as the deepest open level, where row 1 is "Recent": it must not
    // open from a level that has no rows on screen.
    p.openSub(1, 1);
    EXPECT_TRUE(p.openPath.empty());
    // The refused open adds no panel.
    EXPECT_EQ(p.panels.size(), 1u);
    p.openSub(0, 1);
    ASSERT_EQ(p.openPath, std::vector<int>{1});
    // Row 2 of the open "Recent" is "More"; asked for at level 2, which is not open, it stays closed.
    p.openSub(2, 2);
    EXPECT_EQ(p.openPath, std::vector<int>{1});
    EXPECT_EQ(p.panels.size(), 2u);
    p.openSub(1, 2);
    EXPECT_EQ(p.openPath, (std::vector<int>{1, 2}));
    // Closing from a level and reopening a sibling drops what hung below.
    p.openSub(0, 1);
    EXPECT_EQ(p.openPath, std::vector<int>{1});
    EXPECT_EQ(p.panels.size(), 2u);
}

TEST(PopupMenu, EachVisibleEntryHasAnAccessibleRowWithItsPressAction) {
    auto root = themedRoot();
    std::vector<std::string> picked;
    root->showPopup(
        std::make_unique<Popup>(cascade(), [&picked](const std::string& id) { picked.push_back(id); }),
        {100, 100, 40, 20});
    Popup* p = root->popup();
    // Only entries get accessible rows: the separator has none.
    ASSERT_EQ(p->children().size(), 3u); // New, Recent, Quit
    const AccessInfo recent = p->children()[1]->access();
    EXPECT_EQ(recent.role, AccessRole::SubmenuItem);
    EXPECT_TRUE(recent.hasPopup);
    EXPECT_FALSE(recent.expanded);
    ASSERT_EQ(recent.actions.size(), 1u);
    EXPECT_EQ(recent.actions[0].name, Text("press"));
    // Invoking "press" on a submenu row opens it, like Right or a click.
    recent.actions[0].invoke();
    ASSERT_EQ(p->openPath, std::vector<int>{1});
    const Widget& opened = *p->children()[1];
    EXPECT_TRUE(opened.access().expanded);
    ASSERT_EQ(opened.children().size(), 2u); // alpha, More
    EXPECT_EQ(opened.children()[0]->access().role, AccessRole::MenuItem);
    // The rows hang below the row that opened them, placed where they are shown.
    expectRect(globalBounds(*opened.children()[0]), p->rowBounds(1, 0));
    const AccessInfo alpha = opened.children()[0]->access();
    alpha.actions[0].invoke();
    EXPECT_EQ(picked, std::vector<std::string>{"alpha"});
    // Choosing through the accessible action closes the whole popup, as a click does.
    EXPECT_EQ(root->popup(), nullptr);
    // An action kept past its popup does nothing.
    alpha.actions[0].invoke();
    EXPECT_EQ(picked.size(), 1u);
}

TEST(PopupMenu, DisabledEntriesHaveNoAction) {
    Popup p(fourRows(), nullptr);
    ASSERT_EQ(p.children().size(), 3u);
    // The disabled "three" is the second accessible row and offers no action.
    EXPECT_TRUE(p.children()[1]->access().actions.empty());
    EXPECT_EQ(p.access().role, AccessRole::Menu);
    Popup list(std::vector<Text>{"x", "y"}, 1, nullptr);
    // A popup list has no accessible rows; its value is the checked label.
    EXPECT_TRUE(list.children().empty());
    EXPECT_EQ(list.access().role, AccessRole::PopupList);
    EXPECT_EQ(list.access().value, Text("y"));
}

TEST(PopupRoot, PaintsItsPanelsAndHighlightAtThePopupRect) {
    auto root = themedRoot();
    root->showPopup(std::make_unique<Popup>(cascade(), nullptr), {100, 100, 40, 20});
    Popup& p = *root->popup();
    p.onKey(key(Key::Down));
    p.openSub(0, 1);
    PixelFrame frame(900, 660);
    root->paint(frame.canvas);
    frame.ctx.end();
    const Theme& t = root->theme();
    // The highlight of the row that opened the submenu, the submenu panel and its border.
    const Rect sub = p.panelBounds(1);
    // At x 103 inside the main panel at (100, 120): y 148 lies in row 1, the row that opened the
    // submenu, and y 122 lies in row 0.
    EXPECT_EQ(frame.at(103, 120 + 26 + 2), t.line);
    EXPECT_EQ(frame.at(103, 122), t.panel);
    // 32 below the submenu's top is inside its first row and shows the panel colour; the top edge
    // itself is the border line.
    EXPECT_EQ(frame.at(int(100 + sub.x + sub.w / 2), int(120 + sub.y + 32)), t.panel);
    EXPECT_EQ(frame.at(int(100 + sub.x + sub.w / 2), int(120 + sub.y)), t.line);
}

// --- through the Root's input dispatch ---

namespace {

// A surface whose secondary press opens a menu at the pointer, as a context menu does.
class ContextArea : public Probe {
public:
    ContextArea() : Probe("area", {0, 0, 900, 660}) {}
    std::vector<std::string> picked;
    std::vector<Item> menu = cascade();
    bool onPointer(const PointerEvent& e) override {
        // A secondary press opens the cascade at the pointer with a zero-size anchor, so its top
        // left corner sits there; a double press counts as a press.
        const bool press = e.action == PointerAction::Press || e.action == PointerAction::DoublePress;
        if (!press || e.button != 1)
            return false;
        findRoot()->showPopup(
            std::make_unique<Popup>(menu, [this](const std::string& id) { picked.push_back(id); }),
            Rect{e.x, e.y, 0, 0});
        return true;
    }
};

struct Desk {
    ContextArea* area;
    Driver d;
    // Records the area before the Driver takes ownership of it, so tests can read picked later.
    static std::unique_ptr<Widget> make(Desk& k) {
        auto a = std::make_unique<ContextArea>();
        k.area = a.get();
        return a;
    }
    Desk() : d(make(*this)) { d.tick(); } // the first tick only starts the clock
    Popup* popup() const { return d.root->popup(); }
    // A row's centre in base units.
    Point at(std::size_t level, int row) const {
        // Row bounds are relative to the popup, so the popup rect's origin is added.
        const Rect r = popup()->rowBounds(level, row);
        return {d.root->popupRect().x + r.x + r.w / 2, d.root->popupRect().y + r.y + r.h / 2};
    }
};

} // namespace

TEST(PopupInput, AContextMenuIgnoresTheReleaseOfThePressThatOpenedIt) {
    Desk k;
    k.d.press(200, 150, 1);
    ASSERT_NE(k.popup(), nullptr);
    EXPECT_FLOAT_EQ(k.d.root->popupRect().x, 200);
    EXPECT_FLOAT_EQ(k.d.root->popupRect().y, 150);
    // Row 0 (New) is under the pointer, yet its release does not choose it.
    k.d.release(200, 150, 1); // on the first row
    EXPECT_TRUE(k.area->picked.empty());
    ASSERT_NE(k.popup(), nullptr);
    // Row 3 is Quit; a fresh click there chooses it and closes the popup.
    const Point quit = k.at(0, 3);
    k.d.click(quit.x, quit.y);
    EXPECT_EQ(k.area->picked, std::vector<std::string>{"Quit"});
    EXPECT_EQ(k.popup(), nullptr);
}

TEST(PopupInput, AClickOutsideClosesItAndChoosesNothing) {
    Desk k;
    k.d.press(200, 150, 1);
    k.d.release(200, 150, 1);
    // The popup covers 200–280 × 150–254, so (600, 500) is outside: the press alone closes it.
    k.d.press(600, 500);
    EXPECT_EQ(k.popup(), nullptr);
    k.d.release(600, 500);
    EXPECT_TRUE(k.area->picked.empty());
}

TEST(PopupInput, KeysNavigateChooseAndClose) {
    Desk k;
    k.d.press(200, 150, 1);
    k.d.release(200, 150, 1);
    ASSERT_NE(k.popup(), nullptr);
    // Two Downs reach Recent, and Right opens it with alpha highlighted, so Enter chooses alpha.
    k.d.key(EventKey::Down);
    k.d.key(EventKey::Down);
    k.d.key(EventKey::Right);
    ASSERT_EQ(k.popup()->openPath, std::vector<int>{1});
    k.d.key(EventKey::Enter);
    EXPECT_EQ(k.area->picked, std::vector<std::string>{"alpha"});
    EXPECT_EQ(k.popup(), nullptr);

    k.d.press(200, 150, 1);
    k.d.release(200, 150, 1);
    ASSERT_NE(k.popup(), nullptr);
    k.d.key(EventKey::End);
    // End goes to Quit, the last row; Escape then closes without a choice, leaving only "alpha"
    // picked.
    EXPECT_EQ(k.popup()->highlight[0], 3);
    k.d.key(EventKey::Escape);
    EXPECT_EQ(k.popup(), nullptr);
    EXPECT_TRUE(k.area->picked.size() == 1);
}

TEST(PopupInput, ACascadeOpensByHoverAndClosesWholeFromItsDeepestRow) {
    Desk k;
    k.d.press(200, 150, 1);
    k.d.release(200, 150, 1);
    ASSERT_NE(k.popup(), nullptr);
    const Point recent = k.at(0, 1);
    k.d.move(recent.x, recent.y);
    // Driver time, not direct ticks: 200 of hovering opens Recent's submenu.
    k.d.wait(200);
    ASSERT_EQ(k.popup()->openPath, std::vector<int>{1});
    const Point more = k.at(1, 2);
    k.d.move(more.x, more.y);
    // Halfway through the delay More is not yet open; the next 100 opens it.
    k.d.wait(100);
    EXPECT_EQ(k.popup()->openPath, std::vector<int>{1});
    k.d.wait(100);
    ASSERT_EQ(k.popup()->openPath, (std::vector<int>{1, 2}));
    // Moving back onto a plain row of the first submenu closes the deepest one after the delay.
    const Point alpha = k.at(1, 0);
    k.d.move(alpha.x, alpha.y);
    // 220 is past the close delay, so only the deepest submenu closes.
    k.d.wait(220);
    EXPECT_EQ(k.popup()->openPath, std::vector<int>{1});
    k.d.move(more.x, more.y);
    // Hovering More again reopens it after the delay, so the deep row exists to click.
    k.d.wait(220);
    const Point deep = k.at(2, 0);
    k.d.move(deep.x, deep.y);
    k.d.click(deep.x, deep.y);
    EXPECT_EQ(k.area->picked, std::vector<std::string>{"deep"});
    EXPECT_EQ(k.popup(), nullptr);
    // The next press reaches the widgets again.
    k.d.press(200, 150, 1);
    EXPECT_NE(k.popup(), nullptr);
}
