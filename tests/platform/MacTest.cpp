// Presentation, screens, window frames, clipboard text and the pinch gesture over the fake host.

#include "FakeSurface.h"

#include "platform/mac/Mac.h"

#include <cstring>

namespace {

using host::InputType;
using kel::nw::Kind;

using MacTest = kel::test::FakeSurfaceTest;

// A buffer whose every pixel names its own position.
std::vector<uint32_t> numbered(int w, int h) {
    // Packs y above bit 12 and x below it under an opaque alpha byte, so every pixel of a buffer
    // narrower than 4096 is distinct and nonzero; pixel (3, 2) is 0xFF002003.
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = 0xFF000000u | uint32_t(y) << 12 | uint32_t(x);
    return px;
}

// drawBuffer succeeds only while an Expose is being handled, and then copies the requested
// rectangle clipped to the view.
TEST_F(MacTest, DrawBufferShowsOnlyTheClippedRectangleAndOnlyWhileDrawing) {
    auto& s = open(kel::nw::Role::Main, 64, 48);
    const auto* win = fake->window(fake->lastWindowId());
    const int bw = 64, bh = 48;
    const auto buf = numbered(bw, bh);
    const auto* px = reinterpret_cast<const uint8_t*>(buf.data());
    EXPECT_FALSE(kel::mac::drawBuffer(s.nativeView(), px, bw * 4, bw, bh, 0, 0, bw, bh)); // not drawing
    // Expected areas are half-open after clipping to 64 by 48. x -3 with width 6 ends at 3, and 60
    // plus 10 stops at 64. A rectangle outside the window, one of zero width, or one whose left
    // edge -2147483647 plus width 2147483647 ends at 0 changes nothing.
    struct Case {
        int x, y, w, h;
        int x0, y0, x1, y1; // what must change
    } cases[] = {
        {10, 5, 4, 3, 10, 5, 14, 8},      {-3, -2, 6, 5, 0, 0, 3, 3},
        {60, 40, 10, 10, 60, 40, 64, 48}, {70, 0, 5, 5, 0, 0, 0, 0},
        {0, -10, 64, 5, 0, 0, 0, 0},      {-2147483647, 0, 2147483647, 1, 0, 0, 0, 0},
        {5, 5, 0, 9, 0, 0, 0, 0},         {0, 0, 2147483647, 2147483647, 0, 0, 64, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Every buffer pixel has alpha 0xFF, so against a cleared window any drawn pixel shows.
        auto& pixels = fake->window(fake->lastWindowId())->pixels;
        std::fill(pixels.begin(), pixels.end(), 0u);
        bool result = false;
        // Installed for each case; invalidate and update deliver the Expose during which drawing
        // is allowed.
        s.onEvent([&](const kel::nw::Event& e) {
            if (e.kind == Kind::Expose)
                result = kel::mac::drawBuffer(s.nativeView(), px, bw * 4, bw, bh, c.x, c.y, c.w, c.h);
        });
        s.invalidate();
        s.update();
        // Even drawing nothing counts as success.
        EXPECT_TRUE(result);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                // ASSERT_EQ ends the test at the first wrong pixel rather than reporting
                // thousands.
                ASSERT_EQ(win->pixels[size_t(y) * bw + x], inside ? buf[size_t(y) * bw + x] : 0u)
                    << x << "," << y;
            }
    }
    // The old handler holds references to the loop's case and result; an empty handler leaves no
    // later Expose using them.
    s.onEvent([&](const kel::nw::Event&) {});
    EXPECT_FALSE(kel::mac::drawBuffer(0x1234, px, bw * 4, bw, bh, 0, 0, 1, 1)); // not a view
}

// After unrealize the old handle names nothing: drawing through it fails and windowOf gives 0.
TEST_F(MacTest, DrawBufferOfAGoneViewFails) {
    auto& s = open(kel::nw::Role::Main, 8, 8);
    const uintptr_t view = s.nativeView();
    const auto buf = numbered(8, 8);
    s.unrealize();
    EXPECT_FALSE(
        kel::mac::drawBuffer(view, reinterpret_cast<const uint8_t*>(buf.data()), 32, 8, 8, 0, 0, 8, 8));
    EXPECT_EQ(kel::mac::windowOf(view), 0u);
}

// In the first case the visible area ends 25 points below the top of a 900-point screen, so at
// scale 2 it starts at row 50 and measures 2880 by 1750. An empty visible area fails, and with no
// screen the scale falls back to 1.
TEST_F(MacTest, WorkAreaAndScaleOfTheMainScreen) {
    struct Case {
        host::Screen screen;
        bool ok;
        int x, y, w, h;
        float scale;
    } cases[] = {
        {{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 2}, true, 0, 50, 2880, 1750, 2},
        {{{0, 0, 1920, 1080}, {64, 0, 1856, 1053}, 1}, true, 64, 27, 1856, 1053, 1},
        {{{0, 0, 800, 600}, {0, 0, 0, 0}, 1}, false, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        fake->screenList = {c.screen};
        int x = -1, y = -1, w = -1, h = -1;
        EXPECT_EQ(kel::mac::workArea(x, y, w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
        EXPECT_EQ(kel::mac::mainScreenScale(), c.scale);
    }
    fake->screenList.clear();
    int x, y, w, h;
    EXPECT_FALSE(kel::mac::workArea(x, y, w, h));
    EXPECT_EQ(kel::mac::mainScreenScale(), 1.0f);
}

// Pixels from the top become points from the bottom: at scale 2, x 100 becomes left 50 and y 50
// becomes 900 - 25 = 875; windowFrame converts back.
TEST_F(MacTest, PositionAndFrameConvertBetweenPixelsFromTheTopAndPointsFromTheBottom) {
    fake->screenList = {{{0, 0, 1440, 900}, {0, 0, 1440, 900}, 2}};
    auto& s = open(kel::nw::Role::Main, 200, 100);
    s.setPosition(100, 50);
    const auto* w = fake->window(fake->lastWindowId());
    EXPECT_EQ(w->left, 50);
    EXPECT_EQ(w->topUp, 875);
    int x, y, fw, fh;
    ASSERT_TRUE(kel::mac::windowFrame(s.nativeView(), x, y, fw, fh));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(fw, 200);
    EXPECT_EQ(fh, 100);
    EXPECT_FALSE(kel::mac::windowFrame(0, x, y, fw, fh));
}

// The expectations assume a default screen 1080 points high at scale 1. A position set before
// realize is applied then, and without one the window is centred.
TEST_F(MacTest, PositionBeforeRealizeIsAppliedThenAndCentredOtherwise) {
    kel::nw::Surface a;
    a.setPosition(30, 40);
    ASSERT_TRUE(a.realize());
    const auto* wa = fake->window(fake->lastWindowId());
    EXPECT_TRUE(wa->hasTopLeft);
    EXPECT_EQ(wa->left, 30);
    EXPECT_EQ(wa->topUp, 1080 - 40);
    kel::nw::Surface b;
    ASSERT_TRUE(b.realize());
    EXPECT_TRUE(fake->window(fake->lastWindowId())->centered);
}

TEST_F(MacTest, TransientParentIsAttachedWhenShown) {
    auto& parent = open();
    parent.show(false);
    // Read before the child is opened, while the last window is still the parent's.
    const uint32_t parentId = fake->lastWindowId();
    auto& child = open(kel::nw::Role::Dialog, 300, 200);
    child.setTransientFor(kel::mac::windowOf(parent.nativeView()));
    child.show(true);
    const auto* w = fake->window(fake->lastWindowId());
    EXPECT_EQ(w->transientFor, parentId);
    EXPECT_TRUE(w->activated);
    child.takeFocus();
    EXPECT_TRUE(w->focused);
}

// clipboardSet keeps at most kClipboardLimit bytes and cuts back to the start of any character the
// limit splits, so mib - 1 bytes before a two-byte character keep mib - 1. Invalid UTF-8 is
// refused.
TEST_F(MacTest, ClipboardTextIsCutOnACharacterBoundaryAndBadTextKeepsTheClipboard) {
    const size_t mib = kel::mac::kClipboardLimit;
    struct Case {
        std::string text;
        bool ok;
        std::string stored;
    } cases[] = {
        {std::string(mib, 'a'), true, std::string(mib, 'a')},
        {std::string(mib + 1, 'b'), true, std::string(mib, 'b')},
        // The limit falls inside a two-byte character: the cut goes before it.
        {std::string(mib - 1, 'c') + "\xC3\xA4" + "tail", true, std::string(mib - 1, 'c')},
        {std::string(mib - 2, 'd') + "\xE2\x82\xAC", true, std::string(mib - 2, 'd')},
        // Stray continuation bytes across the limit belong to no character: refused, not cut before them.
        {"a" + std::string(mib, '\x80'), false, "keep"},
        {"caf\xC3\xA9", true, "caf\xC3\xA9"},
        {"bad \xC3\x28", false, "keep"},
        {"\xED\xA0\x80", false, "keep"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 8));
        // A refused set shows as an unchanged clipboard.
        fake->clipboard = "keep";
        EXPECT_EQ(kel::mac::clipboardSet(c.text), c.ok);
        // EXPECT_TRUE keeps a failure from printing the megabyte-long strings.
        EXPECT_TRUE(fake->clipboard == c.stored);
    }
    // Reading is capped at the same limit.
    fake->clipboard = std::string(mib + 10, 'x');
    EXPECT_EQ(kel::mac::clipboardGet().size(), mib);
    auto& s = open();
    EXPECT_TRUE(s.setClipboardText("from surface"));
    EXPECT_EQ(kel::mac::clipboardGet(), "from surface");
}

// Magnification is summed, and each whole quarter gives a step while the remainder is kept: 0.1 +
// 0.1 + 0.1 is one step with 0.05 left. A gesture's first event resets the sum and counts itself,
// so -0.2 then -0.6 give three steps.
TEST_F(MacTest, PinchStepsPerQuarterAndGoesWithItsView) {
    auto& s = open();
    const uint32_t id = fake->lastWindowId();
    std::vector<int> steps;
    kel::mac::enableMagnify(s.nativeView(), [&](int step) { steps.push_back(step); });
    auto pinch = [](double m, bool began) {
        auto e = kel::test::record(InputType::Magnify);
        e.magnification = m;
        e.gestureBegan = began;
        return e;
    };
    feed(s, id, {pinch(0.1, true), pinch(0.1, false)});
    EXPECT_TRUE(steps.empty());
    feed(s, id, {pinch(0.1, false)});
    EXPECT_EQ(steps, std::vector<int>{1});
    feed(s, id, {pinch(0.2, false)}); // 0.05 left over plus 0.2 is one more step
    EXPECT_EQ(steps, (std::vector<int>{1, 1}));
    feed(s, id, {pinch(-0.2, true), pinch(-0.6, false)}); // a new gesture forgets the remainder
    EXPECT_EQ(steps, (std::vector<int>{1, 1, -1, -1, -1}));
    // Kept to show that the registration does not carry over to the next realized view, and that
    // registering on the gone handle runs nothing.
    const uintptr_t view = s.nativeView();
    s.unrealize();
    ASSERT_TRUE(s.realize());
    feed(s, fake->lastWindowId(), {pinch(1.0, true)});
    EXPECT_EQ(steps.size(), 5u); // the registration went with the old view
    kel::mac::enableMagnify(view, [&](int step) { steps.push_back(step); });
    EXPECT_EQ(steps.size(), 5u);
}

// A null pixel pointer or a zero width leaves the recorded icon width at 4.
TEST_F(MacTest, ApplicationIconReachesTheHost) {
    const std::vector<uint8_t> rgba(4 * 4 * 4, 0x7F);
    kel::mac::setApplicationIcon(rgba.data(), 4, 4);
    EXPECT_EQ(fake->iconW, 4);
    EXPECT_EQ(fake->icon, rgba);
    kel::mac::setApplicationIcon(nullptr, 4, 4);
    kel::mac::setApplicationIcon(rgba.data(), 0, 4);
    EXPECT_EQ(fake->iconW, 4);
}

} // namespace
