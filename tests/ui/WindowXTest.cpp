// The Window with a real native window on a real X server (Xvfb, 2560 x 1600, no window manager): what the
// server shows equals the frame buffer (read back with xwd), a small change sends only its damaged pieces,
// the zoom keys resize the window and store the level, and the close button reaches the close handler. Each
// test process starts its own server; it ends with the process. Set KEL_WINDOW_TEST_SHOTS to a folder to keep
// the pictures.

#include "ui/Window.h"

#include "base/FilePath.h"
#include "base/SettingsFile.h"
#include "draw/Zoom.h"
#include "platform/host/Host.h"
#include "tests/support/SampleTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// libdbus, which SDL talks to for input methods, keeps a buffer after its shutdown: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

namespace fs = std::filesystem;
using namespace kel;
using Clock = std::chrono::steady_clock;

// The outer bound of every wait: long enough for a machine whose every core is busy.
constexpr auto kDeadline = std::chrono::seconds(60);

// Starts Xvfb on a free display and points DISPLAY at it; the server ends when this process does.
bool startServer() {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos)
        return false;
    setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
    return true;
}

// Runs a program (no shell) and returns its exit code; its standard output goes to `out`.
int run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out)
        *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A window picture as 0xRRGGBB words.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
};

std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    return (pixel & mask) >> shift;
}

// Reads a ZPixmap XWD file of 32 bits per pixel, as xwd writes for a 24-bit screen.
bool readXwd(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](std::size_t at, bool bigEndian) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return bigEndian
                   ? std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]
                   : std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0];
    };
    if (bytes.size() < 100)
        return false;
    auto field = [&](int i) { return u32(std::size_t(i) * 4, true); };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const bool msbFirst = field(7) != 0;
    const std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t red = field(14), green = field(15), blue = field(16), colours = field(19);
    const std::size_t data = std::size_t(headerSize) + std::size_t(colours) * 12;
    if (field(1) != 7 || format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 ||
        data + std::size_t(bytesPerLine) * height > bytes.size())
        return false;
    out.width = int(width);
    out.height = int(height);
    out.rgb.resize(std::size_t(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = u32(data + std::size_t(y) * bytesPerLine + std::size_t(x) * 4, msbFirst);
            out.rgb[std::size_t(y) * width + x] =
                channel(p, red) << 16 | channel(p, green) << 8 | channel(p, blue);
        }
    return true;
}

// Counts the pixels whose colour differs between the server's picture and the frame buffer; -1 when the
// sizes differ.
long differences(const Picture& shown, const raster::Image& frame) {
    if (shown.width != frame.width() || shown.height != frame.height())
        return -1;
    long count = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if ((frame.pixelAt(x, y) & 0xffffffu) != shown.rgb[std::size_t(y) * shown.width + x])
                ++count;
    return count;
}

void keepPicture(const raster::Image& image, const std::string& name) {
    const char* folder = std::getenv("KEL_WINDOW_TEST_SHOTS");
    if (folder)
        image.writePng((fs::path(folder) / name).string());
}

raster::Image imageOf(const Picture& p) {
    raster::Image image;
    image.create(p.width, p.height, raster::Format::PRGB32);
    {
        raster::Image::Pixels px = image.pixels();
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                reinterpret_cast<std::uint32_t*>(px.data + y * px.stride)[x] =
                    0xff000000u | p.rgb[std::size_t(y) * p.width + x];
    }
    return image;
}

class WindowX : public ::testing::Test {
protected:
    static void SetUpTestSuite() { serverUp = startServer(); }

    void SetUp() override {
        ASSERT_TRUE(serverUp) << "Xvfb did not start";
        char name[] = "/tmp/kel-window-x-XXXXXX";
        home = mkdtemp(name);
        // A clean home: no stored zoom level wins over the scale the test asks for.
        setenv("HOME", home.c_str(), 1);
        for (const char* v : {"KEL_ZOOM", "KEL_PLUGINS_SETTINGS_DIR", "XDG_CONFIG_HOME", "KEL_GUI_WORKAREA",
                              "KEL_GUI_MONITORS", "KEL_GUI_POINTER"})
            unsetenv(v);
        zoom::setSetting(0, false);
    }
    void TearDown() override {
        window.reset();
        std::error_code ec;
        fs::remove_all(home, ec);
    }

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
        const auto end = Clock::now() + kDeadline;
        while (Clock::now() < end) {
            window->pump();
            if (done())
                return true;
            usleep(5000);
        }
        return false;
    }
    std::string xid() {
        std::string out;
        run({"xdotool", "search", "--name", "^" + title + "$"}, &out);
        return out.substr(0, out.find('\n'));
    }
    bool shot(Picture& p) {
        const std::string path = home + "/shot.xwd";
        return run({"xwd", "-silent", "-name", title, "-out", path}) == 0 && readXwd(path, p);
    }
    // Pumps until the server shows exactly the frame buffer.
    bool screenEqualsFrame(Picture& p) {
        return pumpUntil([&] { return shot(p) && differences(p, window->frameBuffer()) == 0; });
    }
    void geometry(int& x, int& y, int& w, int& h) {
        std::string out;
        run({"xdotool", "getwindowgeometry", xid()}, &out);
        std::sscanf(out.c_str() + out.find("Position:"), "Position: %d,%d", &x, &y);
        std::sscanf(out.c_str() + out.find("Geometry:"), "Geometry: %dx%d", &w, &h);
    }

    static inline bool serverUp = false;
    std::string home;
    std::string title;
    sample::Tree tree;
    std::vector<sample::Tile*> tiles;
    std::unique_ptr<Window> window;
};

TEST_F(WindowX, ServerShowsTheFrameBufferAtScalesOneAndTwo) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        open(scale, "kel window " + std::to_string(int(scale)));
        Picture p;
        EXPECT_TRUE(screenEqualsFrame(p)) << "differing pixels: " << differences(p, window->frameBuffer());
        EXPECT_EQ(p.width, int(900 * scale));
        EXPECT_EQ(p.height, int(660 * scale));
        keepPicture(window->frameBuffer(), "frame-" + std::to_string(int(scale)) + ".png");
        keepPicture(imageOf(p), "server-" + std::to_string(int(scale)) + ".png");
        window.reset();
    }
}

TEST_F(WindowX, SmallChangeSendsOnlyItsPieces) {
    open(2.0f, "kel window damage");
    Picture p;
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
    keepPicture(imageOf(p), "server-damage.png");
}

TEST_F(WindowX, ZoomKeysStepResizeAndStoreTheLevel) {
    open(1.0f, "kel window zoom");
    Picture p;
    ASSERT_TRUE(screenEqualsFrame(p));
    int x = 0, y = 0, w = 0, h = 0;
    geometry(x, y, w, h);
    ASSERT_EQ(w, 900);
    ASSERT_EQ(h, 660);
    ASSERT_EQ(run({"xdotool", "mousemove", std::to_string(x + 450), std::to_string(y + 330)}), 0);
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
        ASSERT_EQ(run({"xdotool", "key", s.keys}), 0);
        EXPECT_TRUE(pumpUntil([&] { return window->hiDpi() == s.scale; })) << window->hiDpi();
        EXPECT_TRUE(pumpUntil([&] {
            geometry(x, y, w, h);
            return w == s.w && h == s.h;
        })) << w
            << " x " << h;
        EXPECT_EQ(stored(), s.stored);
        EXPECT_TRUE(screenEqualsFrame(p)) << "differing pixels: " << differences(p, window->frameBuffer());
        if (s.scale > 1)
            keepPicture(imageOf(p), "server-zoom.png");
    }
}

TEST_F(WindowX, CloseButtonReachesTheHandler) {
    open(1.0f, "kel window close");
    int requests = 0;
    window->onCloseRequested([&] { ++requests; });
    Picture p;
    ASSERT_TRUE(screenEqualsFrame(p));
    ASSERT_EQ(run({KEL_SEND_CLOSE, xid()}), 0);
    EXPECT_TRUE(pumpUntil([&] { return requests > 0; }));
    for (int i = 0; i < 5; ++i)
        window->pump();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window->isOpen()) << "the handler decides; the window does not close itself";
}

} // namespace
