// The real Window over the fake host: sizes, scale, the work-area fit, native events turned into View events,
// zoom keys, drops, modal children, closing, and what reaches the screen. KEL_ZOOM=auto keeps the machine's
// stored zoom level out; changes of the level stay in memory.

#include "ui/Window.h"

#include "draw/Zoom.h"
#include "platform/host/FakeHost.h"
#include "platform/mac/Mac.h"
#include "tests/support/FakeScreen.h"
#include "tests/support/HostInput.h"
#include "tests/support/SampleTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace kel;
using host::InputType;
using test::key;
using test::record;

// A native window's frame in screen pixels.
struct Frame {
    // The default frame is all zero. The defaulted operator== lets EXPECT_EQ compare whole frames.
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Frame&) const = default;
};

// gtest finds PrintTo by argument-dependent lookup, so a mismatch prints as WxH at (x, y) rather
// than as raw bytes.
void PrintTo(const Frame& f, std::ostream* os) {
    *os << f.w << "x" << f.h << " at (" << f.x << ", " << f.y << ")";
}

Frame frameOf(Window& win) {
    Frame f;
    // A failed read is recorded as a failure but does not stop the test; the frame is still
    // returned.
    EXPECT_TRUE(mac::windowFrame(win.nativeWindow(), f.x, f.y, f.w, f.h));
    return f;
}

// A View that records what the window hands it and paints one colour.
class Probe : public View {
public:
    // The logical size is reported by size() and replaced by setSize. The 900 x 660 default is
    // what most expectations below start from.
    int w = 900, h = 660;
    // Without canResize, sizeLimits falls back to View's own limits. free is what freeAspect
    // reports.
    bool canResize = false, free = false;
    int minW = 450, minH = 330, maxW = 1800, maxH = 1320;
    // events and sizes keep every event and every setSize call in arrival order.
    std::vector<Event> events;
    std::vector<std::pair<int, int>> sizes;
    // displayScale stays 0 until the Window calls setDisplayScale, so a nonzero value shows the
    // scale was passed on.
    float displayScale = 0;
    std::uint32_t colour = 0xff336699;
    // needsRepaint reports dirty. invalidateAll sets it and paint clears it, so setting it by hand
    // forces exactly one repaint.
    bool dirty = false;
    Rect damage{0, 0, 0, 0};
    std::vector<Rect> pieces;
    // damage and pieces are handed back only while reportDamage is true; otherwise both damage
    // queries return false.
    bool reportDamage = false;
    struct Drag {
        FileDragPhase phase;
        std::vector<std::string> paths;
        std::string text;
        float x, y;
    };
    // File drags and text drags share one record, with the unused member left empty. acceptDrags
    // is the answer both drag handlers give.
    std::vector<Drag> drags;
    bool acceptDrags = true;

    void size(int& ow, int& oh) const override {
        ow = w;
        oh = h;
    }
    void paint(Canvas& canvas) override {
        raster::Context& ctx = canvas.current();
        ctx.setFillStyle(raster::Style(colour));
        ctx.fillRect(0, 0, w, h);
        ctx.setFillStyle(raster::Style(0xfff0c040));
        ctx.fillRect(10, 10, 37.5, 20.25); // an edge off the pixel grid at most scales
        dirty = false;
    }
    void event(const Event& e) override { events.push_back(e); }
    bool resizable() const override { return canResize; }
    bool freeAspect() const override { return free; }
    // Outside the resizable case the base limits are used. Otherwise a, b, c and d receive minW,
    // minH, maxW and maxH in that order.
    void sizeLimits(int& a, int& b, int& c, int& d) const override {
        if (!canResize)
            return View::sizeLimits(a, b, c, d);
        a = minW;
        b = minH;
        c = maxW;
        d = maxH;
    }
    void setSize(int nw, int nh) override {
        w = nw;
        h = nh;
        sizes.emplace_back(nw, nh);
    }
    void setDisplayScale(float f) override { displayScale = f; }
    bool needsRepaint() const override { return dirty; }
    void invalidateAll() override { dirty = true; }
    bool lastDamage(Rect& r) const override {
        r = damage;
        return reportDamage;
    }
    bool lastDamagePieces(std::vector<Rect>& v) const override {
        v = pieces;
        return reportDamage;
    }
    bool fileDrag(FileDragPhase phase, const std::vector<std::string>& paths, float x, float y) override {
        drags.push_back({phase, paths, {}, x, y});
        return acceptDrags;
    }
    bool textDrag(FileDragPhase phase, const std::string& text, float x, float y) override {
        drags.push_back({phase, {}, text, x, y});
        return acceptDrags;
    }
};

class WindowTest : public ::testing::Test {
protected:
    // Each test starts with a fresh fake host.
    void SetUp() override { fake = kel::test::installFakeScreen(); }
    // Windows are destroyed before the host is removed, so none outlives the host it was opened
    // on. The zoom level is reset so a change does not carry into the next test.
    void TearDown() override {
        windows.clear();
        host::install(nullptr);
        zoom::setSetting(0, false);
    }

    // The fixture owns every window. References returned here stay valid until windows.clear() or
    // TearDown.
    Window& make(std::unique_ptr<View> view) {
        windows.push_back(std::make_unique<Window>(std::move(view)));
        return *windows.back();
    }
    // A window around a fresh Probe; `probe` points at it.
    Window& make(Probe** probe, int w = 900, int h = 660) {
        auto p = std::make_unique<Probe>();
        p->w = w;
        p->h = h;
        *probe = p.get();
        return make(std::move(p));
    }
    // The scale is set before opening, so the native window is created at the physical size. One
    // pump handles the opening events. id is taken from the fake host as the newest window, for
    // push and state. The events produced by opening are cleared, so a test sees only its own.
    Window& openProbe(Probe** probe, float scale = 1) {
        Window& win = make(probe);
        win.setHiDpi(scale);
        EXPECT_TRUE(win.openStandalone(Text("probe")));
        win.show();
        win.pump();
        id = fake->lastWindowId();
        (*probe)->events.clear();
        return win;
    }
    void push(host::InputEvent e) {
        // Events with no window id are sent to the last remembered window.
        if (e.window == 0)
            e.window = id;
        fake->push(std::move(e));
    }
    // The fake's record for id is dereferenced unchecked, so id must name a window the host still
    // knows.
    host::FakeWindowState& state() { return *fake->window(id); }

    std::shared_ptr<host::FakeHost> fake;
    std::vector<std::unique_ptr<Window>> windows;
    std::uint32_t id = 0;
};

// The physical size is the logical size times the scale, rounded to nearest and at least 1. For
// example, 900 x 1.25 gives 1125, 3 x 0.5 = 1.5 gives 2, and 1 x 0.4 gives 1. The same scale must
// reach the View's setDisplayScale.
TEST_F(WindowTest, PhysicalSizesFollowTheScale) {
    struct Case {
        int w, h;
        float scale;
        int pw, ph;
    } cases[] = {{900, 660, 1.25f, 1125, 825},
                 {900, 660, 0.5f, 450, 330},
                 {1, 1, 0.4f, 1, 1},
                 {900, 660, 2.0f, 1800, 1320},
                 {3, 3, 0.5f, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Probe* probe = nullptr;
        Window& win = make(&probe, c.w, c.h);
        win.setHiDpi(c.scale);
        int pw = 0, ph = 0;
        win.sizePhysical(pw, ph);
        EXPECT_EQ(pw, c.pw);
        EXPECT_EQ(ph, c.ph);
        EXPECT_EQ(win.hiDpi(), c.scale);
        EXPECT_EQ(probe->displayScale, c.scale);
    }
}

TEST_F(WindowTest, RefusesScalesThatAreNotFiniteOrAboveEight) {
    Probe* probe = nullptr;
    Window& win = make(&probe);
    win.setHiDpi(1.5f);
    for (float f : {NAN, INFINITY, -INFINITY, 8.5f, 1e30f, 0.0f, -2.0f}) {
        SCOPED_TRACE(f);
        win.setHiDpi(f);
        EXPECT_EQ(win.hiDpi(), 1.5f);
    }
    win.setHiDpi(8.0f);
    EXPECT_EQ(win.hiDpi(), 8.0f);
}

// The expected scales are powers of 0.95, and the call reports true exactly when the scale went
// down. At 0.95^3 the frame is 772 x 566. That fits the variable's 800 x 600, but not the screen's
// 792 x 560 box, so the screen case needs a fourth step. The frame is centred on the full area:
// (800-733)/2 gives 33 and (600-538)/2 gives 31.
TEST_F(WindowTest, FitShrinksAFixedViewByScaleAndCentresIt) {
    struct Case {
        const char* name;
        const char* workArea; // null: the screen's
        double screenW, screenH;
        float scale;
        int pw, ph, x, y;
    } cases[] = {
        // 0.95, 0.9025, 0.857375: 772 x 566 fits 800 x 600.
        {"variable", "0,0,800,600", 2560, 1600, 0.95f * 0.95f * 0.95f, 772, 566, 14, 17},
        // The screen loses 8 x 40: 733 x 538 fits 792 x 560.
        {"screen", nullptr, 800, 600, 0.95f * 0.95f * 0.95f * 0.95f, 733, 538, 33, 31},
        {"fits already", "0,0,1366,768", 2560, 1600, 1.0f, 900, 660, 233, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the variable, the screen's own frame supplies the area. Frame and visible frame
        // are set equal, so only the margins differ.
        if (c.workArea)
            setenv("KEL_GUI_WORKAREA", c.workArea, 1);
        else
            unsetenv("KEL_GUI_WORKAREA");
        fake->screenList[0].frame = {0, 0, c.screenW, c.screenH};
        fake->screenList[0].visibleFrame = {0, 0, c.screenW, c.screenH};
        Probe* probe = nullptr;
        Window& win = make(&probe);
        win.setHiDpi(1.0f);
        EXPECT_EQ(win.fitToWorkArea(), c.scale != 1.0f);
        EXPECT_FLOAT_EQ(win.hiDpi(), c.scale);
        int pw = 0, ph = 0;
        win.sizePhysical(pw, ph);
        EXPECT_EQ(pw, c.pw);
        EXPECT_EQ(ph, c.ph);
        ASSERT_TRUE(win.openStandalone(Text("fit")));
        EXPECT_EQ(frameOf(win), (Frame{c.x, c.y, c.pw, c.ph}));
        // Once the window is open, a second fit does nothing and returns false.
        EXPECT_FALSE(win.fitToWorkArea()) << "an open window is not fitted again";
    }
}

// With no screens the fit reports false and leaves the scale at 1.
TEST_F(WindowTest, NoWorkAreaNoFit) {
    fake->screenList.clear();
    Probe* probe = nullptr;
    Window& win = make(&probe);
    win.setHiDpi(1.0f);
    EXPECT_FALSE(win.fitToWorkArea());
    EXPECT_EQ(win.hiDpi(), 1.0f);
}

// A fitted fixed-size window stays inside the work area whatever the zoom: the effective scale gives way.
TEST_F(WindowTest, ZoomKeepsAFittedWindowInsideTheWorkArea) {
    struct Step {
        // Each level is followed by the effective hiDpi it must give. That is the level times the
        // least power of 0.95 that fits. On 1366 x 768, 125 % needs 0.95^2: 660 x 1.128 is about
        // 745, while 0.95^1 gives about 784. On 800 x 600, 200 % needs 0.95^16, giving 792 x 581.
        // Level 0 must give the same 0.857375 as 100.
        int level;
        float effective; // expected hiDpi
    };
    struct Case {
        const char* workArea;
        std::vector<Step> steps;
    } cases[] = {
        // A 1366 x 768 laptop: 125 % and 150 % are taken back to what fits, 100 % fits as it is.
        {"1366x768", {{125, 1.25f * 0.95f * 0.95f}, {150, 1.5f * std::pow(0.95f, 5)}, {100, 1.0f}}},
        // Fitted below 100 %: zooming out to 100 % does not grow the window past the area.
        {"800x600", {{100, 0.95f * 0.95f * 0.95f}, {200, 2.0f * std::pow(0.95f, 16)}, {0, 0.857375f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workArea);
        setenv("KEL_GUI_WORKAREA", c.workArea, 1);
        zoom::setSetting(0, false);
        Probe* probe = nullptr;
        Window& win = make(&probe);
        win.setHiDpi(1.0f);
        win.fitToWorkArea();
        ASSERT_TRUE(win.openStandalone(Text("zoom")));
        id = fake->lastWindowId();
        WorkArea area;
        // The same work area the fit used, so the physical size can be checked against it.
        ASSERT_TRUE(queryWorkArea(area));
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.level);
            zoom::setSetting(s.level, false);
            EXPECT_NEAR(win.hiDpi(), s.effective, 1e-4);
            int pw = 0, ph = 0;
            win.sizePhysical(pw, ph);
            EXPECT_LE(pw, area.w);
            EXPECT_LE(ph, area.h);
            EXPECT_EQ(state().width, pw) << "the native window follows";
            EXPECT_EQ(state().height, ph);
        }
        // Each case's window is destroyed before the next, so only one window listens to the zoom.
        windows.clear();
    }
}

// A zoom step grows the window from its top-left corner; a frame that then reaches past the work area goes
// back inside the shortest way, or to the area's corner when it is larger.
TEST_F(WindowTest, ZoomStepsMoveTheWindowBackOntoTheScreen) {
    // Each zoom::step raises the level from 100 % by one step. On 1366 x 768 the first step ends
    // at 965 x 707, which is 0.95^3 below 125 %, the first fit under the 728 high box. The next
    // step gives 992 x 728 at y 54, which ends at 782. That is 14 past the screen, so y becomes
    // 40. The last case shrinks the area after opening, and the 450 x 330 frame, larger than 300 x
    // 200, goes to the corner 40,30.
    struct Case {
        const char* name;
        double screenW, screenH;
        const char* areaAfterOpen; // KEL_GUI_WORKAREA for the zoom steps; null: the screen's
        std::vector<Frame> frames; // after each step up from 100 %
    } cases[] = {
        {"1366 x 768", 1366, 768, nullptr, {{233, 54, 965, 707}, {233, 40, 992, 728}}},
        {"1920 x 1200",
         1920,
         1200,
         nullptr,
         {{510, 270, 1125, 825}, {510, 210, 1350, 990}, {345, 45, 1575, 1155}}},
        {"larger than the area", 1366, 768, "40,30,300,200", {{40, 30, 450, 330}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsetenv("KEL_GUI_WORKAREA");
        zoom::setSetting(0, false);
        fake->screenList[0].frame = {0, 0, c.screenW, c.screenH};
        fake->screenList[0].visibleFrame = {0, 0, c.screenW, c.screenH};
        Probe* probe = nullptr;
        Window& win = make(&probe);
        win.setHiDpi(1.0f);
        win.fitToWorkArea();
        ASSERT_TRUE(win.openStandalone(Text("zoom")));
        if (c.areaAfterOpen)
            setenv("KEL_GUI_WORKAREA", c.areaAfterOpen, 1);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i + 1);
            zoom::step(+1, 1.0f);
            EXPECT_EQ(frameOf(win), c.frames[i]);
        }
        windows.clear();
    }
    // Unset so later tests see the screen's area again.
    unsetenv("KEL_GUI_WORKAREA");
}

// Work areas and parents at the far end of the int range: positions are held to the range, never wrapped.
TEST_F(WindowTest, PositionsNearTheEndOfTheIntRangeDoNotWrap) {
    // An area at INT_MAX on every field. The window opens at INT_MAX and stays there after the
    // zoom grows it to 1125 wide, so neither the fit nor the move wraps to a negative position.
    setenv("KEL_GUI_WORKAREA", "2147483647,2147483647,2147483647,2147483647", 1);
    Probe* probe = nullptr;
    Window& parent = make(&probe);
    parent.setHiDpi(1.0f);
    parent.fitToWorkArea();
    ASSERT_TRUE(parent.openStandalone(Text("far")));
    Frame frame = frameOf(parent);
    EXPECT_EQ(frame.x, INT_MAX);
    EXPECT_EQ(frame.y, INT_MAX);
    zoom::step(+1, 1.0f);
    frame = frameOf(parent);
    EXPECT_EQ(frame.x, INT_MAX);
    EXPECT_EQ(frame.y, INT_MAX);
    EXPECT_EQ(frame.w, 1125);

    Probe* small = nullptr;
    Window& child = make(&small, 200, 100);
    // A child dialog placed against that parent is held at INT_MAX too.
    ASSERT_TRUE(child.openChild(parent, Text("child"), kChildDialog));
    frame = frameOf(child);
    EXPECT_EQ(frame.x, INT_MAX);
    EXPECT_EQ(frame.y, INT_MAX);
    unsetenv("KEL_GUI_WORKAREA");
}

// An unfitted window takes the zoom level as its scale, and the native window is resized at once
// to 900 x 1.5 by 660 x 1.5. The frame buffer follows only after a pump.
TEST_F(WindowTest, ZoomRescalesAnUnfittedWindow) {
    Probe* probe = nullptr;
    Window& win = openProbe(&probe, 1.0f);
    zoom::setSetting(150, false);
    EXPECT_EQ(win.hiDpi(), 1.5f);
    EXPECT_EQ(state().width, 1350);
    EXPECT_EQ(state().height, 990);
    win.pump();
    EXPECT_EQ(win.frameBuffer().width(), 1350);
}

// setSizePhysical turns the request into a logical size and clamps it to the View's limits. Worked
// at scale 2: 1001 x 701 gives 500 x 350. With a fixed aspect the 900:660 ratio is kept and the
// smaller fit wins. A 2000 x 660 request keeps height 660 and so width 900. A 1000 x 2000 request
// keeps width 1000 and gives 1000 x 660 / 900, which is 733.
TEST_F(WindowTest, ResizableViewFitsRequests) {
    struct Case {
        const char* name;
        bool free;
        int pw, ph;
        float scale;
        int lw, lh;
    } cases[] = {
        {"free", true, 1000, 700, 1.0f, 1000, 700},
        {"free, below the minimum", true, 100, 100, 1.0f, 450, 330},
        {"free, above the maximum", true, 5000, 5000, 1.0f, 1800, 1320},
        {"free at scale 2", true, 1001, 701, 2.0f, 500, 350},
        {"fixed aspect, wide request follows the height", false, 2000, 660, 1.0f, 900, 660},
        {"fixed aspect, tall request follows the width", false, 1000, 2000, 1.0f, 1000, 733},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* probe = nullptr;
        Window& win = make(&probe);
        probe->canResize = true;
        probe->free = c.free;
        win.setHiDpi(c.scale);
        int pw = c.pw, ph = c.ph;
        win.setSizePhysical(pw, ph);
        int lw = 0, lh = 0;
        win.sizeLogical(lw, lh);
        EXPECT_EQ(lw, c.lw);
        EXPECT_EQ(lh, c.lh);
        // The request is written back as the physical size of the result: logical size times
        // scale, rounded, at least 1.
        EXPECT_EQ(pw, std::max(1, int(std::lroundf(float(c.lw) * c.scale))));
    }
}

// Native events become View events in View units; zoom keys never reach the View.
TEST_F(WindowTest, TranslatesNativeEvents) {
    using host::flag::Control;
    using host::flag::Option;
    using host::flag::Shift;
    struct Expect {
        EventType type;
        EventKey key;
        std::uint32_t character;
        bool shift, ctrl, alt;
    };
    // Control alone with = or keypad + raises the level to 125 and delivers nothing. With Option
    // added the key reaches the View with character 0. Typed text goes out as a separate Text
    // event after the KeyDown. The KeyDown carries the unshifted character for letters, but 0 for
    // keypad 5 and Return, while the keypad release carries '5'.
    struct Case {
        const char* name;
        std::vector<host::InputEvent> input;
        std::vector<Expect> out;
        // The level zoom::setting() must report after the input; each case starts at 0.
        int zoom; // the level afterwards
    } cases[] = {
        {"Ctrl+= zooms and the View never sees it", {key(InputType::KeyDown, 24, "=", Control)}, {}, 125},
        {"Ctrl+keypad + zooms", {key(InputType::KeyDown, 69, "+", Control)}, {}, 125},
        {"Ctrl+Option+= reaches the View",
         {key(InputType::KeyDown, 24, "=", Control | Option)},
         {{EventType::KeyDown, EventKey::None, 0, false, true, true}},
         0},
        {"Ctrl+Shift+A",
         {key(InputType::KeyDown, 0, "a", Control | Shift)},
         {{EventType::KeyDown, EventKey::None, 'a', true, true, false}},
         0},
        {"Shift+A",
         {key(InputType::KeyDown, 0, "a", Shift, "A")},
         {{EventType::KeyDown, EventKey::None, 'a', true, false, false},
          {EventType::Text, EventKey::None, 'A', false, false, false}},
         0},
        {"keypad 5 press carries no character, its release does",
         {key(InputType::KeyDown, 87, "5", 0, "5"), key(InputType::KeyUp, 87, "5", 0)},
         {{EventType::KeyDown, EventKey::None, 0, false, false, false},
          {EventType::Text, EventKey::None, '5', false, false, false},
          {EventType::KeyUp, EventKey::None, '5', false, false, false}},
         0},
        {"Return",
         {key(InputType::KeyDown, 36, "\r", 0, "\r")},
         {{EventType::KeyDown, EventKey::Enter, 0, false, false, false},
          {EventType::Text, EventKey::None, 13, false, false, false}},
         0},
        {"F5 release",
         {key(InputType::KeyUp, 96, "", 0)},
         {{EventType::KeyUp, EventKey(19), 0, false, false, false}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level and window per case, so a zoom in one case cannot shape the next.
        zoom::setSetting(0, false);
        Probe* probe = nullptr;
        Window& win = openProbe(&probe);
        for (const auto& e : c.input)
            push(e);
        win.pump();
        ASSERT_EQ(probe->events.size(), c.out.size());
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            const Event& got = probe->events[i];
            EXPECT_EQ(got.type, c.out[i].type) << i;
            EXPECT_EQ(got.key, c.out[i].key) << i;
            EXPECT_EQ(got.character, c.out[i].character) << i;
            EXPECT_EQ(got.shift, c.out[i].shift) << i;
            EXPECT_EQ(got.ctrl, c.out[i].ctrl) << i;
            EXPECT_EQ(got.alt, c.out[i].alt) << i;
            // Keyboard events carry no touch id.
            EXPECT_EQ(got.touchId, 0);
        }
        EXPECT_EQ(zoom::setting(), c.zoom);
        windows.clear();
    }
}

// A held key's repeats reach the View flagged as repeat. The first press is not flagged. Native
// code 123 arrives as EventKey::Left.
TEST_F(WindowTest, KeyRepeatReachesTheView) {
    Probe* probe = nullptr;
    Window& win = openProbe(&probe);
    host::InputEvent held = key(InputType::KeyDown, 123, "", 0);
    held.repeat = true;
    push(key(InputType::KeyDown, 123, "", 0));
    push(held);
    win.pump();
    ASSERT_EQ(probe->events.size(), 2u);
    EXPECT_EQ(probe->events[0].key, EventKey::Left);
    EXPECT_FALSE(probe->events[0].repeat);
    EXPECT_TRUE(probe->events[1].repeat);
}

// At scale 2, host pixel positions are halved and may stay fractional: 100,50 becomes 50,25 and
// 301 becomes 150.5. The wheel delta is passed through unscaled. Shift on a release sets shift,
// and a press focuses the native window.
TEST_F(WindowTest, PointerPositionsAreInViewUnits) {
    Probe* probe = nullptr;
    Window& win = openProbe(&probe, 2.0f);
    push(record(InputType::MouseDown, 100, 50));
    push(record(InputType::MouseMoved, 301, 7));
    host::InputEvent wheel = record(InputType::ScrollWheel, 40, 60);
    wheel.deltaY = -3;
    push(wheel);
    host::InputEvent up = record(InputType::MouseUp, 100, 51);
    up.modifierFlags = host::flag::Shift;
    push(up);
    win.pump();
    ASSERT_EQ(probe->events.size(), 4u);
    EXPECT_EQ(probe->events[0].type, EventType::Press);
    EXPECT_EQ(probe->events[0].x, 50);
    EXPECT_EQ(probe->events[0].y, 25);
    EXPECT_EQ(probe->events[1].type, EventType::Move);
    EXPECT_EQ(probe->events[1].x, 150.5f);
    EXPECT_EQ(probe->events[2].type, EventType::Wheel);
    EXPECT_EQ(probe->events[2].delta, -3);
    EXPECT_EQ(probe->events[2].y, 30);
    EXPECT_EQ(probe->events[3].type, EventType::Release);
    EXPECT_TRUE(probe->events[3].shift);
    EXPECT_TRUE(state().focused) << "a press takes the focus";
}

// A resize within one pixel of 900 x 660 on each axis, and a zero size, must not reach setSize.
// Two pixels off is applied.
TEST_F(WindowTest, ResizeEchoesAndEmptySizesAreIgnored) {
    struct Case {
        const char* name;
        double w, h;
        bool applied;
    } cases[] = {{"one pixel off", 901, 659, false},
                 {"zero", 0, 0, false},
                 {"two pixels wider", 902, 660, true},
                 {"a real resize", 1200, 800, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_unique<Probe>();
        p->canResize = true;
        p->free = true;
        Probe* probe = p.get();
        Window& win = make(std::move(p));
        win.setHiDpi(1.0f);
        ASSERT_TRUE(win.openStandalone(Text("resize")));
        win.show();
        id = fake->lastWindowId();
        probe->sizes.clear();
        // The user resized the window: the host's window has the new size, and says so.
        state().width = c.w;
        state().height = c.h;
        // The fake's pixel store is resized to the new size, so a later present matches its
        // dimensions.
        state().pixels.assign(std::size_t(c.w * c.h), 0);
        host::InputEvent r = record(InputType::Resized);
        r.width = c.w;
        r.height = c.h;
        push(r);
        win.pump();
        EXPECT_EQ(!probe->sizes.empty(), c.applied);
        // Guarded so back() is not called on an empty vector when the first expectation already
        // failed.
        if (c.applied && !probe->sizes.empty()) {
            EXPECT_EQ(probe->sizes.back(), std::make_pair(int(c.w), int(c.h)));
        }
        windows.clear();
    }
}

// While a modal child is open, the parent reports blocked input. A press and a key on the parent
// are not delivered to its View, and the press activates the child. The child is transient for the
// parent. After the child closes, the parent is unblocked, regains focus, and its next press is
// delivered.
TEST_F(WindowTest, ModalChildCatchesThePressAndHandsFocusBack) {
    Probe* parentProbe = nullptr;
    Window& parent = openProbe(&parentProbe);
    const std::uint32_t parentId = id;
    Probe* childProbe = nullptr;
    Window& child = make(&childProbe, 300, 200);
    ASSERT_TRUE(child.openChild(parent, Text("alert"), kChildModal | kChildDialog));
    const std::uint32_t childId = fake->lastWindowId();
    EXPECT_TRUE(parent.inputBlocked());
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_FALSE(child.openChild(parent, Text("again"), 0)) << "already has a parent";

    push(record(InputType::MouseDown, 10, 10));
    push(key(InputType::KeyDown, 0, "a", 0, "a"));
    parent.pump();
    EXPECT_TRUE(parentProbe->events.empty());
    EXPECT_TRUE(fake->window(childId)->activated) << "the press raised the child";
    EXPECT_EQ(fake->window(childId)->transientFor, parentId) << "above its parent";

    // Focus is cleared by hand, so the next check shows that closing the child gave it back.
    fake->window(parentId)->focused = false;
    child.closeNative();
    EXPECT_FALSE(parent.inputBlocked());
    EXPECT_TRUE(fake->window(parentId)->focused);
    push(record(InputType::MouseDown, 10, 10));
    parent.pump();
    EXPECT_EQ(parentProbe->events.size(), 1u);
}

// Drop positions are halved at scale 2, so x 200 arrives as 100. A file drop arrives as Enter then
// Drop, with the path unchanged, spaces included.
TEST_F(WindowTest, DropsReachTheView) {
    Probe* probe = nullptr;
    Window& win = openProbe(&probe, 2.0f);

    host::InputEvent file = record(InputType::DropFile, 200, 100);
    file.text = "/tmp/a b.txt";
    push(record(InputType::DropBegin));
    push(file);
    push(record(InputType::DropComplete));
    win.pump();
    ASSERT_GE(probe->drags.size(), 2u);
    EXPECT_EQ(probe->drags[0].phase, FileDragPhase::Enter);
    EXPECT_EQ(probe->drags[0].x, 100);
    EXPECT_EQ(probe->drags[1].phase, FileDragPhase::Drop);
    EXPECT_EQ(probe->drags[1].paths, std::vector<std::string>{"/tmp/a b.txt"});

    // A URI that names no local path ends the drag as Leave.
    probe->drags.clear();
    host::InputEvent remote = record(InputType::DropFile, 20, 20);
    remote.text = "relative/path";
    push(remote);
    win.pump();
    ASSERT_GE(probe->drags.size(), 2u);
    EXPECT_EQ(probe->drags[1].phase, FileDragPhase::Leave);
    EXPECT_TRUE(probe->drags[1].paths.empty());

    // 100,000 bytes with a euro sign across byte 65,536: cut before it.
    probe->drags.clear();
    // 65,535 single bytes, the three-byte euro sign, then 'y' padding up to 100,000 bytes.
    std::string text(65535, 'x');
    text += "\xE2\x82\xAC";
    text += std::string(100000 - text.size(), 'y');
    host::InputEvent drop = record(InputType::DropText, 30, 40);
    drop.text = text;
    push(drop);
    win.pump();
    ASSERT_GE(probe->drags.size(), 2u);
    // A text drop starts at Move rather than Enter. Its host position 30,40 arrives as 15,20.
    EXPECT_EQ(probe->drags[0].phase, FileDragPhase::Move);
    EXPECT_EQ(probe->drags[1].phase, FileDragPhase::Drop);
    EXPECT_EQ(probe->drags[1].text, std::string(65535, 'x'));
    EXPECT_EQ(probe->drags[1].x, 15);
    EXPECT_EQ(probe->drags[1].y, 20);

    // A View that refuses the drag gets no drop.
    probe->drags.clear();
    probe->acceptDrags = false;
    push(drop);
    win.pump();
    // With the drag refused, no recorded phase may be Drop; the earlier phases are not checked.
    for (const auto& d : probe->drags)
        EXPECT_NE(d.phase, FileDragPhase::Drop);
}

// closeNative called inside the close handler hides the window at once. The native window stays
// alive and isOpen stays true until the pump that delivered the request returns. A further pump on
// the closed window is part of the test.
TEST_F(WindowTest, CloseRequestReachesTheHandlerAndClosesInTheNextPump) {
    Probe* probe = nullptr;
    Window& win = openProbe(&probe);
    int requests = 0;
    bool shownAfter = true, aliveAfter = false, openAfter = false;
    win.onCloseRequested([&] {
        ++requests;
        win.closeNative();
        shownAfter = state().shown;
        aliveAfter = state().alive;
        openAfter = win.isOpen();
    });
    push(record(InputType::CloseRequested));
    win.pump();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(shownAfter) << "hidden at once";
    EXPECT_TRUE(aliveAfter) << "but not torn down inside the event";
    EXPECT_TRUE(openAfter);
    EXPECT_FALSE(win.isOpen()) << "the pump that delivered it completes the close";
    EXPECT_FALSE(state().alive);
    win.pump();
}

// Invalid bytes are dropped from clipboard text: 0xC3 followed by '(' leaves "a(" plus the euro
// sign. Writing "b\xFF" stores "b" and still reports success. Writing files reports false with
// this host.
TEST_F(WindowTest, ClipboardTextIsRepaired) {
    Probe* probe = nullptr;
    openProbe(&probe);
    fake->clipboard = "a\xC3(\xE2\x82\xAC";
    EXPECT_EQ(probe->clipboardText(), "a(\xE2\x82\xAC");
    EXPECT_TRUE(probe->setClipboardText("b\xFF"));
    EXPECT_EQ(fake->clipboard, "b");
    EXPECT_FALSE(probe->setClipboardFiles({"/tmp/a"}, false));
}

// Before opening, the View already reports the window as its host. With no handler, requestSize
// sets the size in View units, so 500 x 400 at scale 2 gives 1000 x 800. Once a resize handler is
// set, the request goes to it in physical pixels as 1200 x 900. Starting a file drag reports false
// here.
TEST_F(WindowTest, HostCallbacksRequestSizesAndNameTheWindow) {
    auto p = std::make_unique<Probe>();
    p->canResize = true;
    p->free = true;
    Probe* probe = p.get();
    Window& win = make(std::move(p));
    win.setHiDpi(2.0f);
    EXPECT_EQ(probe->hostWindow(), &win);
    probe->requestSize(500, 400);
    int pw = 0, ph = 0;
    win.sizePhysical(pw, ph);
    EXPECT_EQ(pw, 1000);
    EXPECT_EQ(ph, 800);
    std::pair<int, int> asked;
    win.onResizeRequested([&](int w, int h) { asked = {w, h}; });
    probe->requestSize(600, 450);
    EXPECT_EQ(asked, std::make_pair(1200, 900));
    EXPECT_FALSE(probe->beginFileDrag({"/tmp/a"}, [](bool) {}));
}

// The zoom listener goes with its window: a level change after that reaches only live windows.
TEST_F(WindowTest, ZoomListenerGoesWithItsWindow) {
    auto first = std::make_unique<Window>(std::make_unique<Probe>());
    Probe* kept = nullptr;
    Window& second = make(&kept);
    // The first window is destroyed before the change, so its listener must be gone. The live
    // window and its View still get 1.75.
    first.reset();
    zoom::setSetting(175, false);
    EXPECT_EQ(second.hiDpi(), 1.75f);
    EXPECT_EQ(kept->displayScale, 1.75f);
}

// What reaches the screen: only the damage of a small change, the whole buffer for the system's expose, and
// pixels equal to the frame buffer.
TEST_F(WindowTest, ShowsOnlyTheDamage) {
    sample::Tree tree = sample::build();
    // With the meter not running, the idle pumps below are expected to show nothing.
    tree.meter->running = false;
    sample::Tile* tile = tree.tiles[7];
    Window& win = make(std::move(tree.root));
    win.setHiDpi(2.0f);
    ASSERT_TRUE(win.openStandalone(Text("damage")));
    win.show();
    id = fake->lastWindowId();
    win.pump();
    // Two pumps after showing let the first frame reach the screen before the comparison.
    win.pump();
    const raster::Image& frame = win.frameBuffer();
    ASSERT_EQ(frame.width(), 1800);
    ASSERT_EQ(state().pixels.size(), std::size_t(1800) * 1320);
    // Every third pixel on each axis is sampled, comparing the fake screen, stored row by row at
    // 1800 per row, with the frame buffer.
    auto screenEqualsFrame = [&] {
        for (int y = 0; y < 1320; y += 3)
            for (int x = 0; x < 1800; x += 3)
                if (state().pixels[std::size_t(y) * 1800 + x] != frame.pixelAt(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(screenEqualsFrame());

    const Window::PresentStats before = win.presentStats();
    tile->value = "CC 99";
    tile->repaint(Rect{0, 0, tile->bounds.w, tile->bounds.h});
    win.pump(); // paints the damage; it waits for the Expose we asked for
    EXPECT_EQ(win.presentStats().rectangles, before.rectangles);
    win.pump(); // that Expose shows it
    // Counts since the snapshot taken before the tile changed.
    const std::uint64_t rects = win.presentStats().rectangles - before.rectangles;
    const std::uint64_t pixels = win.presentStats().pixels - before.pixels;
    EXPECT_GE(rects, 1u);
    EXPECT_LE(rects, 2u);
    // The tile is 140 x 66 units, 280 x 132 pixels at scale 2, plus the seam margin and its focus ring room.
    EXPECT_LE(pixels, 320u * 180u);
    EXPECT_GE(pixels, 280u * 132u);
    EXPECT_TRUE(screenEqualsFrame());

    // Nothing changed: nothing is shown.
    win.pump();
    win.pump();
    EXPECT_EQ(win.presentStats().rectangles - before.rectangles, rects);

    // The system's own expose shows the whole buffer.
    push(record(InputType::Exposed));
    win.pump();
    // The system's expose adds the whole 1800 x 1320 buffer on top of the earlier damage.
    EXPECT_EQ(win.presentStats().pixels - before.pixels, pixels + 1800u * 1320u);
}

// Damage pieces beyond the buffer are clipped; empty ones are never shown.
TEST_F(WindowTest, ClipsUploadRectangles) {
    // The expected counts match each piece grown by 2 pixels per side and then clipped to the 900
    // x 660 buffer. For example, 890..990 becomes 888..992 and clips to 888..900, giving 12 x 12.
    // The piece at x 950 grows to 948..957, entirely outside, and is dropped. A negative width
    // shows nothing.
    struct Case {
        const char* name;
        Rect damage;
        std::vector<Rect> pieces;
        std::uint64_t rects, pixels;
    } cases[] = {
        {"empty damage", {0, 0, 0, 0}, {}, 0, 0},
        {"negative damage", {10, 10, -5, 20}, {{10, 10, -5, 20}}, 0, 0},
        {"one piece beyond the buffer", {890, 650, 100, 100}, {{890, 650, 100, 100}}, 1, 12 * 12},
        {"outside entirely", {1000, 1000, 10, 10}, {{1000, 1000, 10, 10}}, 0, 0},
        {"two small pieces",
         {0, 0, 900, 660},
         {{-10, -10, 12, 12}, {100, 100, 10, 10}, {950, 0, 5, 5}},
         2,
         4 * 4 + 14 * 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* probe = nullptr;
        Window& win = openProbe(&probe);
        // An extra pump settles the opening frame before the snapshot.
        win.pump();
        const Window::PresentStats before = win.presentStats();
        probe->reportDamage = true;
        probe->damage = c.damage;
        probe->pieces = c.pieces;
        // Marking the Probe dirty makes the window repaint and then ask for the damage just set.
        probe->dirty = true;
        win.pump();
        // As in the previous test, the first pump paints and the second, on the expose, shows.
        win.pump();
        EXPECT_EQ(win.presentStats().rectangles - before.rectangles, c.rects);
        EXPECT_EQ(win.presentStats().pixels - before.pixels, c.pixels);
        windows.clear();
    }
}

} // namespace
