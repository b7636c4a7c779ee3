// The Window with a real native window on a real X server (Xvfb, 2560 x 1600, no window manager): what the
// server shows equals the frame buffer (read back with xwd), a small change sends only its damaged pieces,
// the zoom keys resize the window and store the level, and the close button reaches the close handler. Each
// test process starts its own server for its suite. Set KEL_WINDOW_TEST_SHOTS to a folder to keep the
// pictures.

#include "ui/Window.h"

#include "base/FilePath.h"
#include "base/SettingsFile.h"
#include "draw/Zoom.h"
#include "platform/host/Host.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleTree.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Xvfb.h"
#include "tests/support/Xwd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// libdbus, which SDL talks to for input methods, keeps a buffer after its shutdown: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

namespace fs = std::filesystem;
using namespace kel;
using kel::test::ScopedEnv;
using kel::test::XwdPicture;

// Counts the pixels whose colour differs between the server's picture and the frame buffer; -1 when the
// sizes differ.
long differences(const XwdPicture& shown, const raster::Image& frame) {
    if (shown.width != frame.width() || shown.height != frame.height())
        return -1;
    long count = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if ((frame.pixelAt(x, y) & 0xffffffu) != shown.at(x, y))
                ++count;
    return count;
}

void keepPicture(const raster::Image& image, const std::string& name) {
    const char* folder = std::getenv("KEL_WINDOW_TEST_SHOTS");
    if (folder)
        image.writePng((fs::path(folder) / name).string());
}

void keepShot(const XwdPicture& shot, const std::string& name) {
    const char* folder = std::getenv("KEL_WINDOW_TEST_SHOTS");
    if (folder)
        kel::test::writePng(shot, fs::path(folder) / name);
}

class WindowX : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<kel::test::Xvfb>("2560x1600x24");
        host::install(host::makeSdlHost());
    }
    // The SDL host lets go of the display before the server goes.
    static void TearDownTestSuite() {
        host::install(nullptr);
        server.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(server->running()) << "Xvfb did not start";
        ASSERT_FALSE(home.path().empty());
        // A clean home: no stored zoom level wins over the scale the test asks for.
        env.push_back(std::make_unique<ScopedEnv>("HOME", home.path().c_str()));
        for (const char* v : {"KEL_ZOOM", "KEL_PLUGINS_SETTINGS_DIR", "XDG_CONFIG_HOME", "KEL_GUI_WORKAREA",
                              "KEL_GUI_MONITORS", "KEL_GUI_POINTER"})
            env.push_back(std::make_unique<ScopedEnv>(v, nullptr));
        zoom::setSetting(0, false);
    }
    void TearDown() override { window.reset(); }

    // A window holding the sample tree, open and shown.
    void open(float scale, const std::string& title) {
        tree = sample::build();
        tree.meter->running = false;
        tiles = tree.tiles;
        window = std::make_unique<Window>(std::move(tree.root));
        window->setHiDpi(scale);
        ASSERT_TRUE(window->openStandalone(Text(title)));
        window->show();
        this->title = title;
    }
    bool pumpUntil(const std::function<bool()>& done) {
        return kel::test::waitUntil(done, [this] { window->pump(); });
    }
    // Runs a tool while the window keeps answering the server; its output, empty when it failed.
    std::string tool(const std::vector<std::string>& argv) {
        return kel::test::run(argv,
                              [this] {
                                  if (window)
                                      window->pump();
                              })
            .value_or("");
    }
    std::string xid() {
        const std::string out = tool({"xdotool", "search", "--name", "^" + title + "$"});
        return out.substr(0, out.find('\n'));
    }
    bool shot(XwdPicture& p) {
        const fs::path path = home / "shot.xwd";
        if (!kel::test::run({"xwd", "-silent", "-name", title, "-out", path.string()}))
            return false;
        std::optional<XwdPicture> read = kel::test::readXwdFile(path);
        if (read)
            p = std::move(*read);
        return read.has_value();
    }
    // Pumps until the server shows exactly the frame buffer.
    bool screenEqualsFrame(XwdPicture& p) {
        return pumpUntil([&] { return shot(p) && differences(p, window->frameBuffer()) == 0; });
    }
    void geometry(int& x, int& y, int& w, int& h) {
        const std::string out = tool({"xdotool", "getwindowgeometry", xid()});
        if (out.find("Position:") == std::string::npos || out.find("Geometry:") == std::string::npos)
            return;
        std::sscanf(out.c_str() + out.find("Position:"), "Position: %d,%d", &x, &y);
        std::sscanf(out.c_str() + out.find("Geometry:"), "Geometry: %dx%d", &w, &h);
    }

    static inline std::unique_ptr<kel::test::Xvfb> server;
    kel::test::TempFolder home{"window-x"};
    std::vector<std::unique_ptr<ScopedEnv>> env;
    std::string title;
    sample::Tree tree;
    std::vector<sample::Tile*> tiles;
    std::unique_ptr<Window> window;
};

TEST_F(WindowX, ServerShowsTheFrameBufferAtScalesOneAndTwo) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        open(scale, "kel window " + std::to_string(int(scale)));
        XwdPicture p;
        EXPECT_TRUE(screenEqualsFrame(p)) << "differing pixels: " << differences(p, window->frameBuffer());
        EXPECT_EQ(p.width, int(900 * scale));
        EXPECT_EQ(p.height, int(660 * scale));
        keepPicture(window->frameBuffer(), "frame-" + std::to_string(int(scale)) + ".png");
        keepShot(p, "server-" + std::to_string(int(scale)) + ".png");
        window.reset();
    }
}

TEST_F(WindowX, SmallChangeSendsOnlyItsPieces) {
    open(2.0f, "kel window damage");
    XwdPicture p;
    ASSERT_TRUE(screenEqualsFrame(p));
    const Window::PresentStats before = window->presentStats();
    sample::Tile* tile = tiles[20];
    tile->value = "CC 127";
    tile->fill = 0xff5a3a33u;
    tile->repaint(Rect{0, 0, tile->bounds.w, tile->bounds.h});
    ASSERT_TRUE(pumpUntil([&] { return window->presentStats().rectangles > before.rectangles; }));
    for (int i = 0; i < 5; ++i)
        window->pump();
    const std::uint64_t rects = window->presentStats().rectangles - before.rectangles;
    const std::uint64_t pixels = window->presentStats().pixels - before.pixels;
    EXPECT_LE(rects, 2u);
    // The tile is 280 x 132 pixels at scale 2; with the seam margin the upload stays far below the frame.
    EXPECT_GE(pixels, 280u * 132u);
    EXPECT_LE(pixels, 320u * 180u);
    EXPECT_LT(pixels * 20, 1800u * 1320u);
    EXPECT_TRUE(screenEqualsFrame(p)) << "differing pixels: " << differences(p, window->frameBuffer());
    keepShot(p, "server-damage.png");
}

TEST_F(WindowX, ZoomKeysStepResizeAndStoreTheLevel) {
    open(1.0f, "kel window zoom");
    XwdPicture p;
    ASSERT_TRUE(screenEqualsFrame(p));
    int x = 0, y = 0, w = 0, h = 0;
    geometry(x, y, w, h);
    ASSERT_EQ(w, 900);
    ASSERT_EQ(h, 660);
    ASSERT_TRUE(kel::test::run({"xdotool", "mousemove", std::to_string(x + 450), std::to_string(y + 330)}));
    const std::string file = zoom::settingsFilePath();
    auto stored = [&] {
        SettingsFile settings{FilePath::resolve(Text(file))};
        settings.reload();
        return settings.get(Text("zoom")).value_or("none");
    };
    struct Step {
        const char* keys;
        float scale;
        int w, h;
        const char* stored;
    } steps[] = {{"ctrl+equal", 1.25f, 1125, 825, "125"}, {"ctrl+minus", 1.0f, 900, 660, "100"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        ASSERT_TRUE(kel::test::run({"xdotool", "key", s.keys}));
        EXPECT_TRUE(pumpUntil([&] { return window->hiDpi() == s.scale; })) << window->hiDpi();
        EXPECT_TRUE(pumpUntil([&] {
            geometry(x, y, w, h);
            return w == s.w && h == s.h;
        })) << w
            << " x " << h;
        EXPECT_EQ(stored(), s.stored);
        EXPECT_TRUE(screenEqualsFrame(p)) << "differing pixels: " << differences(p, window->frameBuffer());
        if (s.scale > 1)
            keepShot(p, "server-zoom.png");
    }
}

TEST_F(WindowX, CloseButtonReachesTheHandler) {
    open(1.0f, "kel window close");
    int requests = 0;
    window->onCloseRequested([&] { ++requests; });
    XwdPicture p;
    ASSERT_TRUE(screenEqualsFrame(p));
    ASSERT_TRUE(kel::test::run({KEL_SEND_CLOSE, xid()}));
    EXPECT_TRUE(pumpUntil([&] { return requests > 0; }));
    for (int i = 0; i < 5; ++i)
        window->pump();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window->isOpen()) << "the handler decides; the window does not close itself";
}

} // namespace
