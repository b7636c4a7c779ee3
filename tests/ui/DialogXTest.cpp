// Alerts as real windows on a real X server (a private Xvfb per test, no window manager): the alert opens
// centred over its parent and on top of it, marked transient and modal for it, fixed in size, with the
// keyboard; a press on the parent reaches nothing there and brings the alert back on top; the alert answers
// by a click, Return and Escape, closes from its own button handler and hands the keyboard back to its
// parent, or to the earlier of two alerts. Input comes from xdotool (XTEST), the picture of the screen from
// xwd. Set KEL_DIALOG_TEST_SHOTS to a folder to keep the pictures.

#include "ui/DialogWindow.h"

#include "draw/Zoom.h"
#include "platform/host/Host.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Xvfb.h"
#include "tests/support/Xwd.h"
#include "ui/Button.h"
#include "ui/Group.h"
#include "ui/Root.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// libdbus, which SDL talks to for input methods, keeps a buffer after its shutdown: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using namespace kel;
using kel::test::run;
using kel::test::ScopedEnv;
using kel::test::waitUntil;
using kel::test::XwdPicture;

constexpr std::uint32_t kParentInk = 0xc03030; // the parent's panel, unlike anything the alert paints
constexpr const char* kParentTitle = "kel dialog parent";
constexpr const char* kAlertTitle = "Replace the file";

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

class DialogX : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<kel::test::Xvfb>("1600x1200x24");
        ASSERT_TRUE(server->running());
        ASSERT_FALSE(home.path().empty());
        env.push_back(std::make_unique<ScopedEnv>("HOME", home.path().c_str()));
        for (const char* v : {"KEL_ZOOM", "XDG_CONFIG_HOME", "KEL_GUI_WORKAREA", "KEL_GUI_MONITORS"})
            env.push_back(std::make_unique<ScopedEnv>(v, nullptr));
        zoom::setSetting(0, false);
        host::install(host::makeSdlHost());
    }
    void TearDown() override {
        dialog.reset();
        parent.reset();
        host::install(nullptr);
        server.reset();
    }

    // The parent: a red panel with one button at (100, 100), 200 x 40 units, counting its clicks.
    void openParent(float scale) {
        auto content = std::make_unique<Group>();
        auto& button =
            content->addChild(std::make_unique<Button>(Text("Parent"), [this] { ++parentClicks; }));
        button.bounds = {100, 100, 200, 40};
        auto theme = std::make_unique<Theme>(alertTheme());
        theme->panel = 0xff000000u | kParentInk;
        auto root = std::make_unique<Root>(std::move(content), Size{900, 660}, std::move(theme), 1, 1);
        parentView = root.get();
        parent = std::make_unique<Window>(std::move(root));
        parent->setHiDpi(scale);
        ASSERT_TRUE(parent->openStandalone(Text(kParentTitle)));
        parent->show();
        ASSERT_TRUE(pumpUntil([&] { return !(parentId = xid(kParentTitle)).empty(); }));
        parent->raise(); // nothing else gives it the keyboard: there is no window manager
        ASSERT_TRUE(pumpUntil([&] { return focused() == parentId; })) << "the parent has the keyboard first";
    }
    void openAlert() {
        results.clear();
        dialog = DialogWindow::alert(
            *parent, Text(kAlertTitle), Text("A file of that name exists. Replace it?"),
            {{Text("Cancel"), 0, false, true}, {Text("Replace"), 1, true, false}}, [this](int r) {
                results.push_back(r);
                dialog.reset(); // let go of from its own button handler
            });
        ASSERT_TRUE(dialog);
        buttons.clear();
        for (const auto& child : dialog->root()->content()->children())
            if (auto* b = dynamic_cast<Button*>(child.get()))
                buttons.push_back(b->bounds);
        ASSERT_TRUE(pumpUntil([&] { return !(alertId = xid(kAlertTitle)).empty(); }));
    }

    bool pumpUntil(const std::function<bool()>& done) {
        return waitUntil(done, [this] {
            if (parent)
                parent->pump();
        });
    }
    // Runs a tool while the windows keep answering the server.
    std::string tool(const std::vector<std::string>& argv) {
        return run(argv,
                   [this] {
                       if (parent)
                           parent->pump();
                   })
            .value_or("");
    }
    std::string xid(const char* title) {
        const std::string out = tool({"xdotool", "search", "--name", std::string("^") + title + "$"});
        return out.substr(0, out.find('\n'));
    }
    std::string focused() {
        const std::string out = tool({"xdotool", "getwindowfocus"});
        return out.substr(0, out.find('\n'));
    }
    Geometry geometry(const std::string& id) {
        Geometry g;
        const std::string out = tool({"xdotool", "getwindowgeometry", id});
        if (out.find("Position:") == std::string::npos || out.find("Geometry:") == std::string::npos)
            return g;
        std::sscanf(out.c_str() + out.find("Position:"), "Position: %d,%d", &g.x, &g.y);
        std::sscanf(out.c_str() + out.find("Geometry:"), "Geometry: %dx%d", &g.w, &g.h);
        return g;
    }
    std::optional<XwdPicture> screen() {
        const std::string path = (home / "screen.xwd").string();
        if (!run({"xwd", "-root", "-silent", "-out", path}))
            return std::nullopt;
        return kel::test::readXwdFile(path);
    }
    // What the screen shows just inside the alert's top-left corner: the alert's ground when it is on top.
    std::uint32_t insideAlertCorner() {
        const Geometry g = geometry(alertId);
        const auto s = screen();
        return s ? s->at(g.x + 4, g.y + 4) : 0xffffffffu;
    }
    void clickAt(int x, int y) {
        tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void clickButton(std::size_t i, float scale) {
        const Geometry g = geometry(alertId);
        const Rect& r = buttons.at(i);
        clickAt(g.x + int((r.x + r.w / 2) * scale), g.y + int((r.y + r.h / 2) * scale));
    }
    // Keeps what the screen shows as a PNG when KEL_DIALOG_TEST_SHOTS names a folder.
    void keepScreen(const std::string& name) {
        const char* folder = std::getenv("KEL_DIALOG_TEST_SHOTS");
        if (folder == nullptr)
            return;
        if (const auto s = screen())
            kel::test::writePng(*s, std::filesystem::path(folder) / name);
    }

    std::unique_ptr<kel::test::Xvfb> server;
    kel::test::TempFolder home{"dialog-x"};
    std::vector<std::unique_ptr<ScopedEnv>> env;
    Root* parentView = nullptr;
    std::unique_ptr<Window> parent;
    std::shared_ptr<DialogWindow> dialog;
    std::vector<Rect> buttons;
    std::string parentId, alertId;
    int parentClicks = 0;
    std::vector<int> results;
};

TEST_F(DialogX, AlertOpensCentredOnTopOfItsParentModalFixedAndWithTheKeyboard) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        openParent(scale);
        openAlert();
        const Geometry p = geometry(parentId), a = geometry(alertId);
        int w = 0, h = 0;
        dialog->window()->sizePhysical(w, h);
        EXPECT_EQ(a.w, w);
        EXPECT_EQ(a.h, h);
        EXPECT_EQ(a.w, int(340 * scale));
        EXPECT_NEAR(a.x + a.w / 2, p.x + p.w / 2, 2) << "centred over the parent";
        EXPECT_NEAR(a.y + a.h / 2, p.y + p.h / 2, 2);
        EXPECT_TRUE(pumpUntil([&] { return insideAlertCorner() == 0x1b1e24; })) << "shown on top";
        EXPECT_TRUE(pumpUntil([&] { return focused() == alertId; })) << "it takes the keyboard itself";

        const std::string transient = tool({"xprop", "-id", alertId, "WM_TRANSIENT_FOR"});
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(parentId));
        EXPECT_NE(transient.find(hex), std::string::npos) << transient;
        const std::string hints = tool({"xprop", "-id", alertId, "WM_NORMAL_HINTS"});
        const std::string size = std::to_string(a.w) + " by " + std::to_string(a.h);
        EXPECT_NE(hints.find("minimum size: " + size), std::string::npos) << hints;
        EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << hints;
        keepScreen("alert-over-parent-" + std::to_string(int(scale)) + ".png");

        dialog->close(0);
        parent->pump();
        dialog.reset();
        parent.reset();
    }
}

TEST_F(DialogX, AUtilityPanelStaysAboveItsParentResizesAndLeavesItsInputFree) {
    openParent(1);
    DialogWindow::Options options;
    options.modal = false;
    options.dialogStyle = 0;
    dialog = DialogWindow::open(
        *parent, Text("kel utility panel"),
        [](DialogWindow&) {
            auto root = std::make_unique<Root>(std::make_unique<Group>(), Size{300, 200}, nullptr, 1, 1);
            root->setFreeLayout({200, 150}, {600, 400});
            return root;
        },
        options, nullptr);
    ASSERT_TRUE(dialog);
    std::string panelId;
    ASSERT_TRUE(pumpUntil([&] { return !(panelId = xid("kel utility panel")).empty(); }));
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(parentId));
    const std::string transient = tool({"xprop", "-id", panelId, "WM_TRANSIENT_FOR"});
    EXPECT_NE(transient.find(hex), std::string::npos) << transient;
    const std::string hints = tool({"xprop", "-id", panelId, "WM_NORMAL_HINTS"});
    EXPECT_NE(hints.find("minimum size: 200 by 150"), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: 600 by 400"), std::string::npos) << hints;
    EXPECT_FALSE(parent->inputBlocked());
    const Geometry p = geometry(parentId);
    clickAt(p.x + 200, p.y + 120);
    EXPECT_TRUE(pumpUntil([&] { return parentClicks == 1; })) << "the parent still answers";

    // Given the keyboard back, the panel closes on Escape and hands the keyboard to its parent.
    EXPECT_TRUE(pumpUntil([&] { return focused() == parentId; })) << "the press gave the parent the keyboard";
    dialog->window()->raise();
    ASSERT_TRUE(pumpUntil([&] { return focused() == panelId; }));
    tool({"xdotool", "key", "Escape"});
    EXPECT_TRUE(pumpUntil([&] { return dialog->closed() && focused() == parentId; }));
}

TEST_F(DialogX, APressOnTheParentReachesNothingThereAndBringsTheAlertBack) {
    openParent(1);
    openAlert();
    ASSERT_TRUE(pumpUntil([&] { return focused() == alertId && insideAlertCorner() == 0x1b1e24; }));
    // Without a window manager nothing keeps the alert up: put the parent over it, as a stray raise would.
    tool({"xdotool", "windowraise", parentId});
    ASSERT_TRUE(pumpUntil([&] { return insideAlertCorner() == kParentInk; }));
    keepScreen("parent-over-alert.png");

    const Geometry p = geometry(parentId);
    int parentKeys = 0;
    parentView->onUnhandledKey = [&](const KeyEvent&) { ++parentKeys; };
    tool({"xdotool", "key", "--window", parentId, "x"}); // sent to the parent itself
    clickAt(p.x + 200, p.y + 120);                       // on the parent's button
    EXPECT_TRUE(pumpUntil([&] { return insideAlertCorner() == 0x1b1e24; })) << "the press raised the alert";
    EXPECT_TRUE(pumpUntil([&] { return focused() == alertId; }));
    keepScreen("alert-raised-again.png");
    for (int i = 0; i < 5; ++i)
        parent->pump();
    EXPECT_EQ(parentClicks, 0);
    EXPECT_EQ(parentKeys, 0);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(parent->inputBlocked());

    // Once the alert is answered the same key reaches the parent: the test's key does arrive.
    tool({"xdotool", "key", "Escape"});
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    tool({"xdotool", "key", "--window", parentId, "x"});
    EXPECT_TRUE(pumpUntil([&] { return parentKeys > 0; }));
}

TEST_F(DialogX, AlertAnswersByClickReturnAndEscapeAndHandsTheKeyboardBack) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        int result;
    } cases[] = {
        {"click on Cancel", [this] { clickButton(0, 1); }, 0},
        {"click on Replace", [this] { clickButton(1, 1); }, 1},
        {"Return on the default button",
         [this] {
             tool({"xdotool", "key", "Return"});
         },
         1},
        {"Escape",
         [this] {
             tool({"xdotool", "key", "Escape"});
         },
         0},
    };
    openParent(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAlert();
        std::weak_ptr<DialogWindow> weak = dialog;
        ASSERT_TRUE(pumpUntil([&] { return focused() == alertId; }));
        c.answer();
        ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_TRUE(pumpUntil([&] { return weak.expired(); })) << "gone once the pump ended";
        EXPECT_TRUE(pumpUntil([&] { return focused() == parentId; })) << "the parent has the keyboard back";
        EXPECT_TRUE(pumpUntil([&] { return parentView->windowActive(); }));
        EXPECT_FALSE(parent->inputBlocked());
        EXPECT_TRUE(xid(kAlertTitle).empty()) << "the alert's window is gone";
    }
    // The parent answers again.
    const Geometry p = geometry(parentId);
    clickAt(p.x + 200, p.y + 120);
    EXPECT_TRUE(pumpUntil([&] { return parentClicks == 1; }));
}

TEST_F(DialogX, ClosingTheLaterOfTwoAlertsGivesTheKeyboardToTheEarlierOne) {
    openParent(1);
    std::vector<int> got;
    const auto answer = [&got](int r) { got.push_back(r); };
    auto earlier = DialogWindow::alert(*parent, Text("kel earlier alert"), Text("The first question."),
                                       {{Text("OK"), 1, true, true}}, answer);
    auto later = DialogWindow::alert(*parent, Text("kel later alert"), Text("The second question."),
                                     {{Text("OK"), 2, true, true}}, answer);
    ASSERT_TRUE(earlier && later);
    std::string earlierId, laterId;
    ASSERT_TRUE(pumpUntil([&] {
        earlierId = xid("kel earlier alert");
        laterId = xid("kel later alert");
        return !earlierId.empty() && !laterId.empty();
    }));
    ASSERT_TRUE(pumpUntil([&] { return focused() == laterId; }));
    tool({"xdotool", "key", "Escape"});
    ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<int>{2});
    EXPECT_TRUE(pumpUntil([&] { return focused() == earlierId; })) << "not the parent: it is still blocked";
    tool({"xdotool", "key", "Return"});
    EXPECT_TRUE(pumpUntil([&] { return got.size() == 2; })) << "the earlier alert answers the keyboard";
    EXPECT_EQ(got.back(), 1);
    EXPECT_TRUE(pumpUntil([&] { return focused() == parentId; }));
}

} // namespace
