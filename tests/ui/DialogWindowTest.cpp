// Dialog windows and alerts over the fake host: the alert's layout and message lines, results by button, key
// and close button (each reported once), modality, size by role, focus going to the dialog and back, dialogs
// let go of from their own result handlers, and the accessibility bridge's life.

#include "ui/DialogWindow.h"

#include "draw/Font.h"
#include "draw/Zoom.h"
#include "platform/host/FakeHost.h"
#include "tests/support/FakeScreen.h"
#include "tests/support/HostInput.h"
#include "ui/Button.h"
#include "ui/Group.h"
#include "ui/Label.h"
#include "ui/Root.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kel;
using host::InputType;

// Host key codes, sent by key() together with the matching characters.
constexpr std::uint16_t kReturn = 36, kEscape = 53, kTab = 48;

// The parent's content: one button at (100, 100) and 200 x 40.
std::unique_ptr<Root> parentRoot(std::function<void()> onClick) {
    // An unframed group, so the button keeps the bounds given here and the click helpers can aim
    // at (100, 100, 200, 40).
    auto content = std::make_unique<Group>();
    content->framed = false;
    auto& button = content->addChild(std::make_unique<Button>(Text("Parent"), std::move(onClick)));
    button.bounds = {100, 100, 200, 40};
    auto theme = std::make_unique<Theme>(alertTheme());
    return std::make_unique<Root>(std::move(content), Size{900, 660}, std::move(theme), 1, 1);
}

class DialogWindowTest : public ::testing::Test {
protected:
    // The parent's id is taken right after it opens, because lastWindowId names the most recently
    // opened window.
    void SetUp() override {
        fake = kel::test::installFakeScreen();
        parent = openParent("parent");
        parentId = fake->lastWindowId();
    }
    // The windows are released before host::install(nullptr), while the fake host that opened them
    // is still installed; the static access factory is cleared so it cannot carry into the next
    // test.
    void TearDown() override {
        parent.reset();
        other.reset();
        DialogWindow::setAccessFactory(nullptr);
        host::install(nullptr);
    }

    // The button's handler counts the click before running parentAction, so a test can open a
    // dialog from inside the parent's own click. openStandalone must succeed, and the show and
    // pump leave the window ready to receive input.
    std::unique_ptr<Window> openParent(const char* title) {
        auto w = std::make_unique<Window>(parentRoot([this] {
            ++parentClicks;
            if (parentAction)
                parentAction();
        }));
        w->setHiDpi(1);
        EXPECT_TRUE(w->openStandalone(Text(title)));
        w->show();
        w->pump();
        return w;
    }
    // An alert whose results land in `results`.
    std::shared_ptr<DialogWindow> alert(std::vector<DialogButton> buttons,
                                        const char* title = "Replace file?",
                                        const char* message = "A file of that name exists.") {
        // dialogId must be read right after this call, since the alert opens its own window at
        // once and a later window would replace it as lastWindowId.
        auto dialog = DialogWindow::alert(*parent, Text(title), Text(message), std::move(buttons),
                                          [this](int r) { results.push_back(r); });
        dialogId = fake->lastWindowId();
        return dialog;
    }
    // The fields run label, result, default flag, cancel flag. In the result tests, Return gives
    // Replace's 1 and Escape gives Cancel's 0.
    static std::vector<DialogButton> twoButtons() {
        return {{Text("Cancel"), 0, false, true}, {Text("Replace"), 1, true, false}};
    }
    // Setting window routes the recorded event to that window in the fake host's queue; nothing is
    // handled until some window pumps.
    void push(std::uint32_t window, InputType type, double x = 0, double y = 0) {
        host::InputEvent e = test::record(type, x, y);
        e.window = window;
        fake->push(e);
    }
    // A press and a release at the centre of r, both in the window's logical coordinates.
    void click(std::uint32_t window, const Rect& r) {
        push(window, InputType::MouseDown, r.x + r.w / 2, r.y + r.h / 2);
        push(window, InputType::MouseUp, r.x + r.w / 2, r.y + r.h / 2);
    }
    void key(std::uint32_t window, std::uint16_t code, const std::string& chars) {
        keyEvent(window, InputType::KeyDown, code, chars);
        keyEvent(window, InputType::KeyUp, code, chars);
    }
    void keyEvent(std::uint32_t window, InputType type, std::uint16_t code, const std::string& chars,
                  bool repeat = false) {
        host::InputEvent e = test::key(type, code, chars);
        e.window = window;
        e.repeat = repeat;
        fake->push(e);
    }
    // Looks only at direct children of the dialog's content, in child order, so buttons[0] is the
    // first button laid out.
    static std::vector<Button*> buttonsOf(const DialogWindow& d) {
        std::vector<Button*> out;
        for (const auto& child : d.root()->content()->children())
            if (auto* b = dynamic_cast<Button*>(child.get()))
                out.push_back(b);
        return out;
    }
    static std::vector<Label*> labelsOf(const DialogWindow& d) {
        std::vector<Label*> out;
        for (const auto& child : d.root()->content()->children())
            if (auto* l = dynamic_cast<Label*>(child.get()))
                out.push_back(l);
        return out;
    }

    // The host returned by installFakeScreen, through which tests read window states and focus and
    // push input.
    std::shared_ptr<host::FakeHost> fake;
    std::unique_ptr<Window> parent, other;
    std::uint32_t parentId = 0, dialogId = 0;
    int parentClicks = 0;
    std::function<void()> parentAction; // run by the parent's button after counting the click
    // Every result the alert handlers report, in order, so tests can check that each dialog
    // reports exactly once.
    std::vector<int> results;
};

// Widths are measured at size 14 with the same font wrapLines gets. An empty text gives one empty
// line. A line feed always breaks, and two in a row give an empty line. Runs of blanks are kept.
// Words fill a line greedily. A word that fits exactly stays whole. A word wider than the room
// starts its own line and is cut into pieces that fit. A character wider than the room stands
// alone on its line.
TEST_F(DialogWindowTest, WrapLinesFillsGreedilyKeepsBlankRunsAndCutsWideWordsBetweenCharacters) {
    const Font* font = houseFont::regular();
    auto width = [&](const std::string& s) { return font->width(s, 14, 1); };
    const std::string path = "/home/musician/Documents/kel-controller-spende-x25-fader-box-2026-12-16.json";
    const std::string umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC";
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty text", "", 100, {""}},
        {"two LFs leave an empty line", "one\n\ntwo", 300, {"one", "", "two"}},
        {"blank runs survive", "a  b", 300, {"a  b"}},
        {"greedy fill", "alpha beta gamma", width("alpha beta") + 1, {"alpha beta", "gamma"}},
        {"a word that just fits stays whole", "alpha", width("alpha"), {"alpha"}},
        {"a wide first word is cut, the rest goes on",
         "abcdefgh ij",
         width("abcd") + 0.5f,
         {"abcd", "efgh", "ij"}},
        {"a wide later word starts its own line",
         "ab abcdefgh",
         width("abcd") + 0.5f,
         {"ab", "abcd", "efgh"}},
        {"a character wider than the panel stands alone", "WW", 1, {"W", "W"}},
        {"cut between characters, not bytes",
         umlauts,
         width(umlauts.substr(0, 8)) + 0.5f,
         {umlauts.substr(0, 8), umlauts.substr(8, 8), umlauts.substr(16)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detail::wrapLines(font, c.text, 14, c.maxWidth), c.lines);
    }

    // A long path: every piece fits, is as long as fits, and together they give the path back.
    const float room = 300;
    const std::vector<std::string> lines = detail::wrapLines(font, "Saved to " + path, 14, room);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Saved to");
    std::string joined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_LE(width(lines[i]), room);
        if (i + 1 < lines.size()) {
            // Adding the next piece's first character must overflow, so each piece is as long as
            // it can be; joining the pieces must give the path back, so no character is lost at a
            // cut.
            EXPECT_GT(width(lines[i] + lines[i + 1].substr(0, 1)), room);
        }
        joined += lines[i];
    }
    EXPECT_EQ(joined, path);

    // With no font, lines are broken only at line feeds.
    EXPECT_EQ(detail::wrapLines(nullptr, "no font\nat all", 14, 1),
              (std::vector<std::string>{"no font", "at all"}));
}

// Every alert is 340 wide. The message label sits at y 50 below a title, or at y 20 with no title.
// Buttons are 80 wide, 90 apart, with the last at x 240. The button row sits at message y + 34,
// and the height is message y + 86, for example 50 + 86 = 136. With no buttons given, one OK is
// added, and the content's accessible name is the title.
TEST_F(DialogWindowTest, AlertLaysOutItsTitleMessageAndButtonRow) {
    struct Case {
        const char* name;
        const char* title;
        const char* message;
        std::vector<DialogButton> buttons;
        float width, firstMessageY;
        std::vector<float> buttonX;
        std::vector<std::string> buttonLabels;
    } cases[] = {
        {"three short buttons",
         "Title",
         "Message",
         {{"A", 1}, {"B", 2}, {"C", 3}},
         340,
         50,
         {60, 150, 240},
         {"A", "B", "C"}},
        {"no title", "", "Message", {{"A", 1}}, 340, 20, {240}, {"A"}},
        {"no buttons: one OK", "Title", "Message", {}, 340, 50, {240}, {"OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = alert(c.buttons, c.title, c.message);
        ASSERT_TRUE(dialog);
        int w = 0, h = 0;
        dialog->window()->sizeLogical(w, h);
        EXPECT_EQ(w, int(c.width));
        const std::vector<Label*> labels = labelsOf(*dialog);
        const std::vector<Button*> buttons = buttonsOf(*dialog);
        ASSERT_FALSE(labels.empty());
        // With a single-line message, the last label is the message and the first is the title,
        // when there is one.
        const Label& message = *labels.back();
        EXPECT_EQ(message.text.str(), c.message);
        EXPECT_EQ(message.bounds.y, c.firstMessageY);
        ASSERT_EQ(buttons.size(), c.buttonX.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->bounds.x, c.buttonX[i]);
            EXPECT_EQ(buttons[i]->bounds.w, 80);
            EXPECT_EQ(buttons[i]->bounds.y, c.firstMessageY + 20 + 14);
            EXPECT_EQ(buttons[i]->label.str(), c.buttonLabels[i]);
        }
        EXPECT_EQ(h, int(c.firstMessageY + 20 + 14 + 32 + 20));
        if (!std::string(c.title).empty()) {
            EXPECT_TRUE(labels.front()->bold);
            EXPECT_EQ(labels.front()->bounds.y, 20);
        }
        EXPECT_EQ(dialog->root()->content()->access().name.str(), c.title);
        // The dialog is closed and the parent pumped, so the next case starts with no child
        // dialog.
        dialog->close(0);
        parent->pump();
    }
}

// After the first click closes the dialog, the second reports nothing. Return presses the last
// default button, or the first button if none is marked default. Escape and the close button give
// the cancel result, or -1 with no cancel button. The lone added OK answers Escape with 0.
TEST_F(DialogWindowTest, ResultsComeFromButtonsKeysAndTheCloseButtonOnce) {
    struct Case {
        const char* name;
        std::vector<DialogButton> buttons;
        std::function<void(DialogWindow&)> act;
        std::vector<int> results;
    } cases[] = {
        {"click on the second button",
         twoButtons(),
         [this](DialogWindow& d) { click(dialogId, buttonsOf(d)[1]->bounds); },
         {1}},
        {"two quick clicks report once",
         twoButtons(),
         [this](DialogWindow& d) {
             click(dialogId, buttonsOf(d)[0]->bounds);
             click(dialogId, buttonsOf(d)[1]->bounds);
         },
         {0}},
        {"Return presses the default button",
         twoButtons(),
         [this](DialogWindow&) { key(dialogId, kReturn, "\r"); },
         {1}},
        {"the last default button takes the focus",
         {{"A", 5, true}, {"B", 6, true}, {"C", 7}},
         [this](DialogWindow&) { key(dialogId, kReturn, "\r"); },
         {6}},
        {"no default: the first button",
         {{"A", 5}, {"B", 6}},
         [this](DialogWindow&) { key(dialogId, kReturn, "\r"); },
         {5}},
        {"Escape gives the cancel result",
         twoButtons(),
         [this](DialogWindow&) { key(dialogId, kEscape, "\x1b"); },
         {0}},
        {"Escape without a cancel button gives -1",
         {{"A", 5}, {"B", 6}},
         [this](DialogWindow&) { key(dialogId, kEscape, "\x1b"); },
         {-1}},
        {"the close button gives the Escape result",
         twoButtons(),
         [this](DialogWindow&) { push(dialogId, InputType::CloseRequested); },
         {0}},
        {"the lone OK answers 0 to Escape",
         {},
         [this](DialogWindow&) { key(dialogId, kEscape, "\x1b"); },
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // Only a weak reference survives the block below, so the dialog has to be kept alive by
        // its parent until it finishes.
        std::weak_ptr<DialogWindow> weak;
        {
            auto dialog = alert(c.buttons);
            ASSERT_TRUE(dialog);
            weak = dialog;
            c.act(*dialog);
        }
        // The events pushed by the case are handled during these pumps, and the finished dialog is
        // let go.
        for (int i = 0; i < 3; ++i)
            parent->pump();
        EXPECT_EQ(results, c.results);
        EXPECT_TRUE(weak.expired()) << "the parent let the finished dialog go";
        EXPECT_FALSE(fake->window(dialogId)->alive);
        EXPECT_EQ(parent->childCount(), 0u);
    }
}

// The dialog is modal and transient for its parent through the host, and it takes the keyboard
// itself. While it is open, the parent's button ignores clicks and Return, and the keyboard is
// sent back to the dialog. Cancel then unblocks the parent, returns the focus to it, and lets its
// button count a click again.
TEST_F(DialogWindowTest, AModalAlertBlocksItsParentTakesTheFocusAndHandsItBack) {
    auto dialog = alert(twoButtons());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(fake->window(dialogId)->modalFor, parentId) << "modal for its parent through the host";
    EXPECT_EQ(fake->window(dialogId)->transientFor, parentId);
    EXPECT_EQ(fake->focusedWindow(), dialogId) << "the dialog takes the keyboard itself";
    EXPECT_TRUE(parent->inputBlocked());

    // A press on the parent's button reaches nothing there and gives the dialog the keyboard again.
    fake->giveFocus(parentId);
    click(parentId, {100, 100, 200, 40});
    key(parentId, kReturn, "\r");
    parent->pump();
    EXPECT_EQ(parentClicks, 0);
    EXPECT_EQ(fake->focusedWindow(), dialogId);
    EXPECT_TRUE(results.empty());

    click(dialogId, buttonsOf(*dialog)[0]->bounds);
    parent->pump();
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(fake->focusedWindow(), parentId) << "closing hands the focus back";
    EXPECT_FALSE(parent->inputBlocked());
    click(parentId, {100, 100, 200, 40});
    parent->pump();
    EXPECT_EQ(parentClicks, 1);
}

// The first Return presses the parent's button, which opens the alert; the key's repeats then go to the
// alert, which has the keyboard, and must not answer it.
TEST_F(DialogWindowTest, AHeldReturnThatOpensAnAlertDoesNotAnswerIt) {
    // parentAction opens the alert only once, so a repeat reaching the parent's button could not
    // open a second one.
    std::shared_ptr<DialogWindow> dialog;
    parentAction = [&] {
        if (!dialog)
            dialog = alert(twoButtons());
    };
    // Tab moves the focus onto the parent's only button, which the Return key-down then presses
    // while the parent pumps.
    key(parentId, kTab, "\t");
    keyEvent(parentId, InputType::KeyDown, kReturn, "\r");
    parent->pump();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(fake->focusedWindow(), dialogId);
    // Twelve repeats and the key-up belong to the keystroke that opened the alert. None may answer
    // it, and parentClicks staying at 1 shows none reached the parent either.
    for (int i = 0; i < 12; ++i)
        keyEvent(dialogId, InputType::KeyDown, kReturn, "\r", true);
    keyEvent(dialogId, InputType::KeyUp, kReturn, "\r");
    parent->pump();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(dialog->isOpen());
    key(dialogId, kReturn, "\r"); // a new keystroke answers
    parent->pump();
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(parentClicks, 1);
}

// The later alert is closed either by Escape or by close(7), so only results.back is checked. The
// earlier alert must then take the keyboard and keep the parent blocked until it answers Return
// with 1.
TEST_F(DialogWindowTest, ClosingTheLaterOfTwoModalAlertsGivesTheKeyboardToTheEarlierOne) {
    struct Case {
        const char* name;
        std::function<void(DialogWindow& later, std::uint32_t laterId)> close;
    } const cases[] = {
        {"Escape in the later alert",
         [this](DialogWindow&, std::uint32_t laterId) { key(laterId, kEscape, "\x1b"); }},
        {"the program closes it", [](DialogWindow& later, std::uint32_t) { later.close(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        auto earlier = alert(twoButtons(), "Earlier");
        const std::uint32_t earlierId = dialogId;
        auto later = alert(twoButtons(), "Later");
        const std::uint32_t laterId = dialogId;
        ASSERT_TRUE(earlier && later);
        ASSERT_EQ(fake->focusedWindow(), laterId);
        c.close(*later, laterId);
        parent->pump();
        EXPECT_FALSE(later->isOpen());
        EXPECT_EQ(fake->focusedWindow(), earlierId) << "the parent is still blocked by the earlier alert";
        EXPECT_TRUE(parent->inputBlocked());
        key(earlierId, kReturn, "\r");
        parent->pump();
        EXPECT_FALSE(earlier->isOpen());
        EXPECT_EQ(results.back(), 1) << "the earlier alert answers Return";
        EXPECT_EQ(fake->focusedWindow(), parentId);
    }
}

// A dialog-style panel (1) is never resizable. A utility panel (0) is resizable only when its root
// has a free layout. The width comes from the root's 400, and a fixed layout pins the minimum and
// maximum width to it. Neither kind is modal, yet each stays transient for the parent.
TEST_F(DialogWindowTest, DialogPanelsKeepTheirSizeUtilityPanelsResize) {
    struct Case {
        const char* name;
        int dialogStyle;
        bool freeLayout;
        bool resizable;
    } cases[] = {
        {"dialog panel, resizable content", 1, true, false},
        {"utility panel, resizable content", 0, true, true},
        {"dialog panel, fixed content", 1, false, false},
        {"utility panel, fixed content", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWindow::Options options;
        options.dialogStyle = c.dialogStyle;
        options.modal = false;
        auto dialog = DialogWindow::open(
            *parent, Text("panel"),
            [&](DialogWindow&) {
                auto content = std::make_unique<Group>();
                auto root = std::make_unique<Root>(std::move(content), Size{400, 300}, nullptr, 1, 1);
                if (c.freeLayout)
                    root->setFreeLayout({200, 150}, {800, 600});
                return root;
            },
            options, nullptr);
        ASSERT_TRUE(dialog);
        const host::FakeWindowState& s = *fake->window(fake->lastWindowId());
        EXPECT_EQ(s.resizable, c.resizable);
        EXPECT_EQ(s.width, 400);
        EXPECT_EQ(s.modalFor, 0u) << "not modal";
        EXPECT_EQ(s.transientFor, parentId);
        if (!c.freeLayout) {
            EXPECT_EQ(s.minW, 400);
            EXPECT_EQ(s.maxW, 400);
        }
        dialog->close(0);
        parent->pump();
    }
}

// The panel opens with the keyboard. On Escape it gives the keyboard back to the parent only if
// the focus events last said it held it; otherwise the focus stays with the other window. Neither
// panel has a cancel button, so both report -1.
TEST_F(DialogWindowTest, ANonModalPanelHandsTheKeyboardBackOnlyWhenItHasIt) {
    other = openParent("other");
    const std::uint32_t otherId = fake->lastWindowId();
    struct Case {
        const char* name;
        bool panelHasKeyboard;
        std::uint32_t focusAfter;
    } cases[] = {{"the panel has the keyboard", true, parentId}, {"another window has it", false, otherId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWindow::Options options;
        options.modal = false;
        options.dialogStyle = 0;
        auto panel = DialogWindow::open(
            *parent, Text("panel"),
            [](DialogWindow&) {
                return std::make_unique<Root>(std::make_unique<Group>(), Size{300, 200}, nullptr, 1, 1);
            },
            options, [this](int r) { results.push_back(r); });
        ASSERT_TRUE(panel);
        const std::uint32_t panelId = fake->lastWindowId();
        EXPECT_EQ(fake->focusedWindow(), panelId) << "shown with the keyboard";
        // What the window system reports as the keyboard moves.
        push(panelId, InputType::FocusGained);
        if (!c.panelHasKeyboard) {
            push(panelId, InputType::FocusLost);
            fake->giveFocus(otherId);
        }
        parent->pump();
        key(panelId, kEscape, "\x1b");
        parent->pump();
        EXPECT_FALSE(panel->isOpen());
        EXPECT_EQ(fake->focusedWindow(), c.focusAfter);
    }
    EXPECT_EQ(results, (std::vector<int>{-1, -1}));
}

// The handler drops the only shared reference, yet within the handler the dialog and its window
// must still be alive. Both may go only once the pump ends.
TEST_F(DialogWindowTest, ADialogLetGoOfInItsResultHandlerGoesAtTheEndOfThePump) {
    std::weak_ptr<DialogWindow> weak;
    bool aliveInHandler = false;
    {
        std::shared_ptr<DialogWindow> held;
        held = DialogWindow::alert(*parent, Text("Quit?"), Text("Unsaved work is lost."), twoButtons(),
                                   [&](int) {
                                       held.reset();
                                       aliveInHandler = !weak.expired() && fake->window(dialogId)->alive;
                                   });
        dialogId = fake->lastWindowId();
        weak = held;
        click(dialogId, buttonsOf(*held)[1]->bounds);
        parent->pump();
        EXPECT_FALSE(held);
    }
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(fake->window(dialogId)->alive);
}

// The result handler destroys the dialog's parent, and with it the last reference to the dialog, while the
// dialog's own button handler runs: its window must outlive the handler (AddressSanitizer sees any slip).
TEST_F(DialogWindowTest, AResultHandlerMayDestroyTheParentWhileItsDialogHandlesTheClick) {
    // The alert's handler destroys the parent, which holds the alert. The parent is reopened when
    // a previous case left it destroyed. In the second case the click is pumped through another
    // window.
    struct Case {
        const char* name;
        bool pumpAnotherWindow; // the click arrives through another window's pump, not the parent's
    } cases[] = {{"the parent pumps", false}, {"another window pumps", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!parent) {
            parent = openParent("parent");
            parentId = fake->lastWindowId();
        }
        // Assigning nullptr in the first case, or a new window in the second, also destroys any
        // window kept from an earlier case.
        other = c.pumpAnotherWindow ? openParent("other") : nullptr;
        // Kept because the parent's id is needed to check its window after the parent is gone.
        const std::uint32_t closedParent = parentId;
        std::weak_ptr<DialogWindow> weak = DialogWindow::alert(
            *parent, Text("Close document?"), Text("It has changes."), twoButtons(), [this](int r) {
                results.push_back(r);
                parent.reset();
            });
        dialogId = fake->lastWindowId();
        ASSERT_FALSE(weak.expired());
        // Return gives the default 1 and the handler destroys the parent. The queued Escape then
        // has no dialog to answer, so each case adds exactly one result, which gives {1, 1} across
        // the two cases.
        key(dialogId, kReturn, "\r");
        key(dialogId, kEscape, "\x1b"); // arrives after the close: nobody may answer it
        (c.pumpAnotherWindow ? other : parent)->pump();
        // The other window pumps again so that anything left over from the closed dialog is
        // handled before the checks.
        if (other)
            other->pump();
        EXPECT_EQ(results.back(), 1);
        EXPECT_FALSE(parent);
        EXPECT_TRUE(weak.expired());
        EXPECT_FALSE(fake->window(dialogId)->alive);
        EXPECT_FALSE(fake->window(closedParent)->alive);
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1}));
}

// Logs activation and its own destruction into the test's vector and counts refreshes, so the
// bridge's life can be read without a real accessibility service.
class CountingAccess : public DialogAccess {
public:
    explicit CountingAccess(std::vector<std::string>& log) : log_(log) {}
    ~CountingAccess() override { log_.push_back("gone"); }
    void refresh() override { ++refreshes; }
    void setActive(bool active) override { log_.push_back(active ? "active" : "inactive"); }
    int refreshes = 0;

private:
    std::vector<std::string>& log_;
};

// The factory receives the alert's title and the Alert role. The bridge is made active as the
// dialog opens, each parent pump refreshes it once (two pumps, two refreshes), and it is destroyed
// with the dialog after Escape reports 0.
TEST_F(DialogWindowTest, TheAccessBridgeIsMadeWithTheDialogRefreshedByPumpsAndDroppedWithIt) {
    std::vector<std::string> log;
    CountingAccess* bridge = nullptr;
    std::string seenTitle;
    DialogRole seenRole{};
    DialogWindow::setAccessFactory([&](Root&, const Text& title, DialogRole role) {
        seenTitle = title.str();
        seenRole = role;
        auto made = std::make_unique<CountingAccess>(log);
        bridge = made.get();
        return made;
    });
    std::weak_ptr<DialogWindow> weak = alert(twoButtons(), "Bridge");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(seenTitle, "Bridge");
    EXPECT_EQ(seenRole, DialogRole::Alert);
    EXPECT_EQ(log, std::vector<std::string>{"active"});
    parent->pump();
    parent->pump();
    EXPECT_EQ(bridge->refreshes, 2);
    key(dialogId, kEscape, "\x1b");
    parent->pump();
    parent->pump();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log.back(), "gone");
    EXPECT_EQ(results, std::vector<int>{0});
}

// Nothing opens from a parent never opened, without a builder, from a builder that returns no
// root, or when the host cannot open the dialog's window. In each case the parent gains no child
// and the result handler is never called.
TEST_F(DialogWindowTest, NothingOpensWithoutAnOpenParentABuilderOrARoot) {
    auto never = [this](int r) { results.push_back(r); };
    auto build = [](DialogWindow&) {
        return std::make_unique<Root>(std::make_unique<Group>(), Size{100, 100}, nullptr, 1, 1);
    };
    // Built but never opened with openStandalone, so this window has no open window to parent a
    // dialog.
    Window closedParent(std::make_unique<Root>(std::make_unique<Group>(), Size{100, 100}, nullptr, 1, 1));
    EXPECT_FALSE(DialogWindow::open(closedParent, Text("x"), build, {}, never));
    EXPECT_FALSE(DialogWindow::alert(closedParent, Text("x"), Text("y"), {}, never));
    EXPECT_FALSE(DialogWindow::open(*parent, Text("x"), nullptr, {}, never));
    EXPECT_FALSE(DialogWindow::open(
        *parent, Text("x"), [](DialogWindow&) { return std::unique_ptr<Root>(); }, {}, never));
    // With noDisplay set, the host refuses to open new windows, so the alert's own window fails
    // while the parent stays open.
    fake->noDisplay = true; // the dialog's own window cannot open
    EXPECT_FALSE(DialogWindow::alert(*parent, Text("x"), Text("y"), {}, never));
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_TRUE(results.empty());
}

} // namespace
