// The SDL2 host on a real X server (a private Xvfb per test): pixels read back with xwd, input from xdotool,
// the clipboard against xclip, close requests from a small X client, size changes seen by the server, drops
// and held keys put into SDL's queue, and the hand-over to a clipboard manager at exit.

#include "platform/host/SdlInject.h"
#include "platform/host/XClipboard.h"
#include "platform/mac/Mac.h"
#include "platform/mac/SurfaceImpl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Xvfb.h"
#include "tests/support/Xwd.h"

#include "XClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

// libdbus, which SDL talks to for input methods, keeps a buffer after its shutdown: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using kel::nw::Kind;
using kel::test::Child;
using kel::test::run;
using kel::test::waitUntil;
namespace Key = kel::nw::Key;
constexpr size_t kMib = kel::mac::kClipboardLimit;

class X11SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<kel::test::Xvfb>();
        ASSERT_TRUE(server->running());
        sdl = host::makeSdlHost();
        host::install(sdl);
    }
    void TearDown() override {
        surface.reset();
        host::install(nullptr);
        sdl.reset();
        server.reset();
    }

    // A shown window whose first frame has been exposed.
    void openWindow(unsigned w, unsigned h, bool fixed = false) {
        surface = std::make_unique<kel::nw::Surface>();
        surface->setTitle("kel test window");
        surface->setSize(w, h);
        if (fixed)
            surface->setLimits(w, h, w, h, 0, 0);
        surface->onEvent([this](const kel::nw::Event& e) {
            events.push_back(e);
            if (onEvent)
                onEvent(e);
        });
        ASSERT_TRUE(surface->realize());
        surface->show(true);
        ASSERT_TRUE(waitFor([&] { return count(Kind::Expose) > 0; }));
    }
    void pump() {
        if (surface)
            surface->update();
        else
            sdl->poll();
    }
    bool waitFor(const std::function<bool()>& done) {
        return waitUntil(done, [this] { pump(); });
    }
    size_t count(Kind k) const {
        return size_t(
            std::count_if(events.begin(), events.end(), [k](const auto& e) { return e.kind == k; }));
    }
    std::string xid() const { return std::to_string(surface->impl()->window->systemId()); }
    uint32_t windowId() const { return surface->impl()->window->id(); }
    // Gives the window the keyboard and waits until it knows.
    void focus() {
        surface->takeFocus();
        ASSERT_TRUE(waitFor([&] { return count(Kind::FocusIn) > 0; }));
    }
    // Everything the X server sent before now has been handled once a pointer move made now arrives.
    void settle(int x, int y) {
        ASSERT_TRUE(run({"xdotool", "mousemove", "--window", xid(), std::to_string(x), std::to_string(y)}));
        ASSERT_TRUE(waitFor([&] {
            return std::any_of(events.begin(), events.end(),
                               [&](const auto& e) { return e.kind == Kind::Motion && e.x == x && e.y == y; });
        }));
    }
    // What the server shows in the window, read back with xwd.
    std::optional<kel::test::XwdPicture> picture() {
        const auto dump = run({"xwd", "-silent", "-id", xid()}, [this] { pump(); });
        return dump ? kel::test::readXwd(*dump) : std::nullopt;
    }
    std::string xclipOut() {
        return run({"xclip", "-o", "-selection", "clipboard"}, [this] { pump(); }).value_or("<failed>");
    }

    std::unique_ptr<kel::test::Xvfb> server;
    std::shared_ptr<host::Host> sdl;
    std::unique_ptr<kel::nw::Surface> surface;
    std::vector<kel::nw::Event> events;
    std::function<void(const kel::nw::Event&)> onEvent;
};

TEST_F(X11SurfaceTest, FrameShownIsReadBackPixelEqual) {
    const int w = 160, h = 120;
    std::vector<uint32_t> frame(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame[size_t(y) * w + x] = 0xFF000000u | uint32_t(x * 3 & 0xFF) << 16 |
                                       uint32_t(y * 5 & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
    bool shown = false;
    onEvent = [&](const kel::nw::Event& e) {
        if (e.kind == Kind::Expose)
            shown =
                kel::mac::drawBuffer(surface->nativeView(), reinterpret_cast<const uint8_t*>(frame.data()),
                                     w * 4, w, h, 0, 0, w, h) ||
                shown;
    };
    openWindow(w, h);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(events.front().requested); // the system's own expose of the new window
    const auto got = picture();
    ASSERT_TRUE(got);
    ASSERT_EQ(got->width, w);
    ASSERT_EQ(got->height, h);
    for (size_t i = 0; i < got->rgb.size(); ++i)
        ASSERT_EQ(got->rgb[i], frame[i] & 0xFFFFFF) << "pixel " << i % w << "," << i / w;
}

TEST_F(X11SurfaceTest, XdotoolClickKeysAndTypingArriveInOrder) {
    openWindow(200, 150);
    focus();
    ASSERT_TRUE(run({"xdotool", "mousemove", "--window", xid(), "50", "40", "click", "1"}));
    ASSERT_TRUE(run({"xdotool", "key", "ctrl+a", "Return"}));
    ASSERT_TRUE(run({"xdotool", "type", "Hi"}));
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(events.begin(), events.end(),
                           [](const auto& e) { return e.kind == Kind::Text && e.codepoint == 'i'; });
    }));
    settle(1, 1);
    struct Seen {
        Kind kind;
        uint32_t value; // key, code point or button
        uint32_t mods;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const auto& e : events) {
        if (e.kind == Kind::ButtonPress || e.kind == Kind::ButtonRelease) {
            seen.push_back({e.kind, e.button, e.mods});
            EXPECT_EQ(e.x, 50);
            EXPECT_EQ(e.y, 40);
        } else if (e.kind == Kind::KeyPress || e.kind == Kind::KeyRelease) {
            seen.push_back({e.kind, e.key, e.mods});
        } else if (e.kind == Kind::Text) {
            seen.push_back({e.kind, e.codepoint, e.mods});
        }
    }
    const std::vector<Seen> want = {
        {Kind::ButtonPress, 0, 0},
        {Kind::ButtonRelease, 0, 0},
        {Kind::KeyPress, Key::Control, 2},
        {Kind::KeyPress, 'a', 2},
        {Kind::KeyRelease, Key::Control, 0},
        {Kind::KeyRelease, 'a', 0},
        {Kind::KeyPress, 13, 0},
        {Kind::Text, 13, 0},
        {Kind::KeyRelease, 13, 0},
        {Kind::KeyPress, Key::Shift, 1},
        {Kind::KeyPress, 'h', 1},
        {Kind::Text, 'H', 0},
        {Kind::KeyRelease, Key::Shift, 0},
        {Kind::KeyRelease, 'h', 0},
        {Kind::KeyPress, 'i', 0},
        {Kind::Text, 'i', 0},
        {Kind::KeyRelease, 'i', 0},
    };
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int(seen[i].kind), int(want[i].kind));
        EXPECT_EQ(seen[i].value, want[i].value);
        EXPECT_EQ(seen[i].mods, want[i].mods);
    }
}

TEST_F(X11SurfaceTest, ClipboardTextGoesBothWaysAndLongTextIsCutBeforeACharacter) {
    const std::string greeting = "Gr\xC3\xBC\xC3\x9F"
                                 "e aus dem Test";
    ASSERT_TRUE(kel::mac::clipboardSet(greeting));
    EXPECT_EQ(xclipOut(), greeting);
    EXPECT_EQ(kel::mac::clipboardGet(), greeting);

    // 1 MiB + 1 byte whose limit falls inside the last character: that character is left out whole.
    const std::string longText = std::string(kMib - 1, 'a') + "\xC3\xA4";
    ASSERT_EQ(longText.size(), kMib + 1);
    ASSERT_TRUE(kel::mac::clipboardSet(longText));
    const std::string out = xclipOut();
    EXPECT_EQ(out.size(), kMib - 1);
    EXPECT_TRUE(out == std::string(kMib - 1, 'a'));

    Child owner({"xclip", "-i", "-quiet", "-selection", "clipboard"}, std::string("von xclip \xE2\x82\xAC"));
    ASSERT_TRUE(waitFor([&] { return kel::mac::clipboardGet() == "von xclip \xE2\x82\xAC"; }));
}

TEST_F(X11SurfaceTest, LongTextFromAnotherOwnerArrivesInIncrementsAndIsCut) {
    std::string big(kMib + kMib / 2, ' ');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);
    Child owner({"xclip", "-i", "-quiet", "-selection", "clipboard"}, big);
    std::string got;
    ASSERT_TRUE(waitFor([&] {
        got = kel::mac::clipboardGet();
        return !got.empty();
    }));
    EXPECT_EQ(got.size(), kMib);
    EXPECT_TRUE(got == big.substr(0, kMib));
}

TEST_F(X11SurfaceTest, UnansweredReadLeavesTheOwnerInPlace) {
    kel::test::SilentOwner silent;
    ASSERT_TRUE(silent.owns());
    const auto t0 = kel::test::Clock::now();
    EXPECT_EQ(kel::mac::clipboardGet(), "");
    EXPECT_LT(kel::test::Clock::now() - t0, kel::test::kPatience) << "the read gives up by itself";
    for (int i = 0; i < 3; ++i)
        sdl->poll();
    EXPECT_TRUE(silent.owns()); // nobody took the clipboard over
}

TEST_F(X11SurfaceTest, CloseRequestFromTheWindowManagerGivesOneClose) {
    openWindow(200, 150);
    ASSERT_TRUE(kel::test::sendDeleteWindow(surface->impl()->window->systemId()));
    ASSERT_TRUE(waitFor([&] { return count(Kind::Close) > 0; }));
    settle(3, 4);
    EXPECT_EQ(count(Kind::Close), 1u);
    EXPECT_TRUE(surface->realized());
}

TEST_F(X11SurfaceTest, TerminateSignalGivesOneClose) {
    openWindow(200, 150);
    ASSERT_EQ(::raise(SIGTERM), 0); // SDL turns it into the application's terminate request
    ASSERT_TRUE(waitFor([&] { return count(Kind::Close) > 0; }));
    settle(2, 2);
    EXPECT_EQ(count(Kind::Close), 1u);
}

TEST_F(X11SurfaceTest, PointerLeavingTheWindowEndsHover) {
    openWindow(200, 150);
    settle(20, 20);
    ASSERT_TRUE(run({"xdotool", "mousemove", "0", "0"})); // the screen's corner, outside the centred window
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(events.begin(), events.end(),
                           [](const auto& e) { return e.kind == Kind::Motion && e.x == -1 && e.y == -1; });
    }));
}

TEST_F(X11SurfaceTest, CtrlQGivesOneClose) {
    openWindow(200, 150);
    focus();
    ASSERT_TRUE(run({"xdotool", "key", "ctrl+q"}));
    ASSERT_TRUE(waitFor([&] { return count(Kind::Close) > 0; }));
    settle(5, 6);
    EXPECT_EQ(count(Kind::Close), 1u);
    // The key belongs to the Quit command; only its release reaches the view.
    EXPECT_FALSE(std::any_of(events.begin(), events.end(),
                             [](const auto& e) { return e.kind == Kind::KeyPress && e.key == 'q'; }));
}

TEST_F(X11SurfaceTest, FixedSizeWindowFollowsTheZoomOnTheServer) {
    openWindow(900, 660, true);
    const auto geometry = [this](const char* want) {
        std::string got;
        const bool ok = waitFor([&] {
            got = run({"xdotool", "getwindowgeometry", xid()}).value_or("");
            return got.find(std::string("Geometry: ") + want) != std::string::npos;
        });
        EXPECT_TRUE(ok) << got;
    };
    geometry("900x660");
    surface->setSize(1125, 825); // the order the window uses: size, then min = max
    surface->setLimits(1125, 825, 1125, 825, 0, 0);
    geometry("1125x825");
    // The frame at the new size reaches the window's new pixels: the window surface is fetched anew.
    const int bw = 1125, bh = 825;
    std::vector<uint32_t> frame(size_t(bw) * bh, 0xFF204060u);
    frame.back() = 0xFFA0B0C0u;
    onEvent = [&](const kel::nw::Event& e) {
        if (e.kind == Kind::Expose)
            kel::mac::drawBuffer(surface->nativeView(), reinterpret_cast<const uint8_t*>(frame.data()),
                                 bw * 4, bw, bh, 0, 0, bw, bh);
    };
    surface->invalidate();
    surface->update();
    const auto got = picture();
    ASSERT_TRUE(got);
    ASSERT_EQ(got->width, bw);
    ASSERT_EQ(got->height, bh);
    EXPECT_EQ(got->rgb.back(), 0xA0B0C0u);
    EXPECT_EQ(got->at(900, 400), 0x204060u);
    onEvent = nullptr;
    surface->setSize(900, 660);
    surface->setLimits(900, 660, 900, 660, 0, 0);
    geometry("900x660");
    EXPECT_EQ(count(Kind::Resize), 0u); // sizes the program set are not echoed back
}

// A window sized by the program and then given new limits, as the window does on a zoom: the size is not held
// at the limits of before.
TEST_F(X11SurfaceTest, ResizableWindowTakesASizePastItsOldLimits) {
    openWindow(900, 660);
    surface->setLimits(450, 330, 1000, 800, 0, 0);
    struct Step {
        unsigned w, h, minW, minH, maxW, maxH;
        const char* geometry;
    } steps[] = {
        {1250, 900, 560, 410, 1250, 1000, "1250x900"}, // past the old maximum
        {400, 300, 300, 220, 800, 600, "400x300"},     // below the old minimum
        {900, 660, 450, 330, 1000, 800, "900x660"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.geometry);
        surface->setSize(s.w, s.h);
        surface->setLimits(s.minW, s.minH, s.maxW, s.maxH, 0, 0);
        std::string got;
        EXPECT_TRUE(waitFor([&] {
            got = run({"xdotool", "getwindowgeometry", xid()}).value_or("");
            return got.find(std::string("Geometry: ") + s.geometry) != std::string::npos;
        })) << got;
    }
}

TEST_F(X11SurfaceTest, TextDropReachesThePointUnderThePointer) {
    std::string dropped;
    onEvent = [&](const kel::nw::Event& e) {
        if (e.kind == Kind::DragOver)
            surface->acceptDrop(0);
        if (e.kind == Kind::Drop) {
            size_t len = 0;
            const char* data = surface->dropData(e.dropType, len);
            dropped.assign(data ? data : "", len);
        }
    };
    openWindow(200, 150);
    settle(70, 30);
    ASSERT_TRUE(host::sdl::pushDrop(windowId(), false, "dropped \xC3\xA4"));
    ASSERT_TRUE(waitFor([&] { return count(Kind::DragLeave) > 0; }));
    EXPECT_EQ(dropped, "dropped \xC3\xA4");
    const auto over =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.kind == Kind::DragOver; });
    ASSERT_NE(over, events.end());
    EXPECT_EQ(over->x, 70);
    EXPECT_EQ(over->y, 30);
    EXPECT_EQ(std::next(over)->kind, Kind::Drop);
}

TEST_F(X11SurfaceTest, HeldKeysCarryTheRepeatFlagAndShortcutsUseUsPositions) {
    openWindow(200, 150);
    struct Case {
        uint32_t usage, character, flags;
        bool repeat;
        kel::nw::KeyCode key;
        uint32_t mods;
    } cases[] = {
        {4, 'a', 0, true, 'a', 0},
        {4, 'a', 0, false, 'a', 0},
        {6, 0x3C8, host::flag::Control, false, 'c', 2},        // Greek layout, Ctrl+C copies
        {25, 0x43C, host::flag::Control, false, 'v', 2},       // Bulgarian layout, Ctrl+V pastes
        {6, 0x3C8, 0, false, 0x3C8, 0},                        // typing keeps the layout's letter
        {40, '\r', host::flag::Control, true, Key::Return, 2}, // named keys stay named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        events.clear();
        ASSERT_TRUE(host::sdl::pushKey(windowId(), c.usage, c.character, c.flags, true, c.repeat));
        ASSERT_TRUE(waitFor([&] { return count(Kind::KeyPress) > 0; }));
        const auto press = *std::find_if(events.begin(), events.end(),
                                         [](const auto& e) { return e.kind == Kind::KeyPress; });
        EXPECT_EQ(press.repeat, c.repeat);
        EXPECT_EQ(press.key, c.key);
        EXPECT_EQ(press.mods, c.mods);
    }
}

TEST_F(X11SurfaceTest, TextFollowsItsKeyAndTextWithoutKeyArrivesAtOnce) {
    openWindow(200, 150);
    const uint32_t id = windowId();
    const std::string longComposition = "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93"
                                        "\xE3\x81\x95\xE3\x81\x97\xE3\x81\x99\xE3\x81\x9B\xE3\x81\x9D"
                                        "\xE3\x81\x9F\xE3\x81\xA1"; // twelve kana, 36 bytes
    struct Case {
        const char* name;
        std::function<bool()> push;
        std::vector<std::pair<Kind, uint32_t>> want; // kind and key, code point or cursor begin
    } cases[] = {
        {"key then its text",
         [&] { return host::sdl::pushKey(id, 4, 'a', 0, true, false) && host::sdl::pushText(id, "a"); },
         {{Kind::KeyPress, 'a'}, {Kind::Text, 'a'}}},
        {"space types one blank",
         [&] { return host::sdl::pushKey(id, 44, ' ', 0, true, false) && host::sdl::pushText(id, " "); },
         {{Kind::KeyPress, Key::Space}}},
        {"shortcut types nothing",
         [&] {
             return host::sdl::pushKey(id, 46, '=', host::flag::Control, true, false) &&
                    host::sdl::pushText(id, "=");
         },
         {{Kind::KeyPress, '='}}},
        {"commit without key",
         [&] { return host::sdl::pushText(id, "\xE6\x97\xA5"); },
         {{Kind::Text, 0x65E5}}},
        {"long composition whole, cursor in bytes",
         [&] { return host::sdl::pushComposition(id, longComposition, 11, 0); },
         {{Kind::Preedit, 33}}},
    };
    int marker = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ASSERT_TRUE(c.push());
        settle(++marker, 11); // a fresh position each time, so the move is reported
        std::vector<std::pair<Kind, uint32_t>> got;
        for (const auto& e : events) {
            if (e.kind == Kind::KeyPress)
                got.emplace_back(e.kind, e.key);
            else if (e.kind == Kind::Text)
                got.emplace_back(e.kind, e.codepoint);
            else if (e.kind == Kind::Preedit) {
                got.emplace_back(e.kind, uint32_t(e.x));
                EXPECT_EQ(e.text, longComposition);
            }
        }
        EXPECT_EQ(got, c.want);
    }
}

// An owner that answers only after the read gave up must not hand its late answer to the reads after it.
TEST(X11Clipboard, ReadsAfterALateAnswerGetTheirOwnText) {
    kel::test::Xvfb server;
    ASSERT_TRUE(server.running());
    auto clip = host::XClipboard::open();
    ASSERT_TRUE(clip);
    kel::test::LateOwner late("late");
    ASSERT_TRUE(late.owns());
    EXPECT_EQ(clip->readText(kMib, std::chrono::milliseconds(20), [] {}), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return late.held() == 1; }, [&] { late.pump(); }));
    late.answerHeld();
    // Each owner lives until the next has taken over, so no two share a window id.
    std::vector<std::unique_ptr<Child>> owners;
    uint64_t previous = late.window();
    for (const std::string text : {"third", "fourth"}) {
        SCOPED_TRACE(text);
        owners.push_back(std::make_unique<Child>(
            std::vector<std::string>{"xclip", "-i", "-quiet", "-selection", "clipboard"}, text));
        ASSERT_TRUE(waitUntil([&] { return clip->owner() != previous && clip->owner() != 0; }, [] {}));
        previous = clip->owner();
        EXPECT_EQ(clip->readText(kMib, kel::test::kPatience, [] {}), text);
    }
}

TEST(X11ClipboardManager, CopiedTextOutlivesTheProgram) {
    kel::test::Xvfb server;
    ASSERT_TRUE(server.running());
    kel::test::ClipboardManager manager;
    ASSERT_TRUE(manager.running());
    const std::string text = "kept after exit \xE2\x9C\x93";
    // The manager may be slow on a busy machine: the program waits as long as this test does.
    kel::test::ScopedEnv patient("KEL_CLIPBOARD_HANDOVER_MS", "60000");
    // A program of its own (a fresh process, not a fork of this threaded one) that ends after copying.
    Child program({KEL_CLIPBOARD_OWNER, text});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitUntil([&] { return program.poll(); }, [] {}));
    EXPECT_EQ(program.exitCode, 0);
    EXPECT_TRUE(manager.saved());
    EXPECT_EQ(run({"xclip", "-o", "-selection", "clipboard"}).value_or("<failed>"), text);
}

TEST(X11NoDisplay, RealizeFailsCleanlyWithoutDisplay) {
    ::unsetenv("DISPLAY");
    auto sdl = host::makeSdlHost();
    host::install(sdl);
    {
        kel::nw::Surface s;
        EXPECT_FALSE(s.realize());
        EXPECT_FALSE(s.realized());
        s.update();
        int x, y, w, h;
        EXPECT_FALSE(kel::mac::workArea(x, y, w, h));
        EXPECT_EQ(kel::mac::mainScreenScale(), 1.0f);
        EXPECT_EQ(kel::mac::clipboardGet(), "");
        EXPECT_FALSE(kel::mac::clipboardSet("x"));
    }
    host::install(nullptr);
}

} // namespace
