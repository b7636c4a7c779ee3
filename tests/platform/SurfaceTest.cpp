/*
 * Tests kel::nw::Surface against the fake host from FakeSurface.h. open() yields a realized
 * surface, and the fake reports its window through lastWindowId and window(id). feed() hands host
 * input records to a surface, and the translated events land in the fixture's events list, which
 * kinds() reduces to their kinds. The tests cover refused realizes, size limits and resizability
 * per role, resize echoes, quit and close routing, per-window dispatch, invalidate coalescing, and
 * teardown from inside a handler.
 */
#include "FakeSurface.h"

#include "platform/mac/Mac.h"

#include <cstring>

namespace {

using host::InputType;
using kel::nw::Kind;
using kel::nw::Role;
using kel::test::FakeSurfaceTest;
using kel::test::key;
using kel::test::record;

using SurfaceTest = FakeSurfaceTest;

// A realize on an already realized surface returns false, creates no second window and leaves the
// first alive.
TEST_F(SurfaceTest, SecondRealizeIsRefusedAndKeepsTheWindow) {
    auto& s = open();
    const uint32_t id = fake->lastWindowId();
    EXPECT_FALSE(s.realize());
    EXPECT_EQ(fake->lastWindowId(), id);
    EXPECT_TRUE(fake->window(id)->alive);
}

// Without a display, realize fails and nativeView stays 0. With a parent set, realize also fails
// even though a display exists.
TEST_F(SurfaceTest, RealizeFailsCleanlyWithoutDisplayOrForEmbedding) {
    fake->noDisplay = true;
    kel::nw::Surface a;
    EXPECT_FALSE(a.realize());
    EXPECT_FALSE(a.realized());
    EXPECT_EQ(a.nativeView(), 0u);
    fake->noDisplay = false;
    kel::nw::Surface b;
    b.setParent(0x1234);
    EXPECT_FALSE(b.realize());
    EXPECT_FALSE(b.realized());
}

// When min equals max, the window is not resizable for any role. With open limits, Dialog stays
// fixed while Main and Utility can resize.
TEST_F(SurfaceTest, LimitsFixTheSizeForEveryRoleAndOtherwiseFollowTheRole) {
    struct Case {
        Role role;
        uint32_t minW, minH, maxW, maxH;
        bool resizable;
    } cases[] = {
        {Role::Main, 900, 660, 900, 660, false},    {Role::Dialog, 900, 660, 900, 660, false},
        {Role::Utility, 900, 660, 900, 660, false}, {Role::Main, 400, 300, 0, 0, true},
        {Role::Dialog, 400, 300, 0, 0, false},      {Role::Utility, 400, 300, 0, 0, true},
        {Role::Main, 0, 0, 900, 660, true},
    };
    for (const Case& c : cases) {
        // Folds role and minimum width into one number, so a failure names its case.
        SCOPED_TRACE(int(c.role) * 1000 + int(c.minW));
        auto& s = open(c.role);
        s.setLimits(c.minW, c.minH, c.maxW, c.maxH, 0, 0);
        const auto* w = fake->window(fake->lastWindowId());
        EXPECT_EQ(w->resizable, c.resizable);
        EXPECT_EQ(w->minW, c.minW);
        EXPECT_EQ(w->maxW, c.maxH ? c.maxW : 0);
    }
}

// A Resized record that matches the size the program just set is taken as its echo and produces
// nothing. Only the user's 1000x700 becomes a Resize event.
TEST_F(SurfaceTest, ProgramSizeGivesNoResizeAndUserSizeGivesOne) {
    auto& s = open();
    const uint32_t id = fake->lastWindowId();
    s.setSize(1125, 825);
    EXPECT_EQ(fake->window(id)->width, 1125);
    auto echo = record(InputType::Resized);
    echo.width = 1125;
    echo.height = 825;
    auto user = record(InputType::Resized);
    user.width = 1000;
    user.height = 700;
    feed(s, id, {echo, user});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Resize);
    EXPECT_EQ(events[0].w, 1000);
    EXPECT_EQ(events[0].h, 700);
}

// The close button only reports Close. The surface stays realized and the window alive, so the
// application decides whether to close.
TEST_F(SurfaceTest, CloseButtonOnlyProducesCloseAndKeepsTheWindow) {
    auto& s = open();
    const uint32_t id = fake->lastWindowId();
    feed(s, id, {record(InputType::CloseRequested)});
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::Close});
    EXPECT_TRUE(s.realized());
    EXPECT_TRUE(fake->window(id)->alive);
}

// Ctrl+Q pressed in a dialog reaches the first Main surface, whose events fill the fixture's
// events list, as one Close even with a repeat. A Terminate record fed to main also gives exactly
// one Close.
TEST_F(SurfaceTest, QuitKeyAndTerminateReachTheFirstMainSurfaceOnce) {
    auto& main = open();
    const uint32_t mainId = fake->lastWindowId();
    std::vector<kel::nw::Event> dialogEvents;
    auto& dialog = open(Role::Dialog);
    dialog.onEvent([&](const kel::nw::Event& e) { dialogEvents.push_back(e); });
    const uint32_t dialogId = fake->lastWindowId();
    auto ctrlQ = key(InputType::KeyDown, 12, "q", host::flag::Control);
    auto repeated = ctrlQ;
    repeated.repeat = true;
    feed(dialog, dialogId, {ctrlQ, repeated});
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Close});
    EXPECT_TRUE(dialogEvents.empty()); // the key is the menu's, not the view's
    events.clear();
    feed(main, mainId, {record(InputType::Terminate)});
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Close});
}

// With no Main surface, Terminate has nowhere to go and is dropped.
TEST_F(SurfaceTest, QuitWithoutMainSurfaceDoesNothing) {
    auto& dialog = open(Role::Dialog);
    feed(dialog, fake->lastWindowId(), {record(InputType::Terminate)});
    EXPECT_TRUE(events.empty());
}

// Dispatch follows the record's window id, not the surface it is fed through, so a move for idB
// reaches b. Once b is unrealized, the same record is dropped.
TEST_F(SurfaceTest, EventsGoToTheirOwnSurfaceAndThoseOfAGoneSurfaceAreDropped) {
    auto& a = open();
    const uint32_t idA = fake->lastWindowId();
    std::vector<kel::nw::Event> bEvents;
    auto& b = open();
    const uint32_t idB = fake->lastWindowId();
    b.onEvent([&](const kel::nw::Event& e) { bEvents.push_back(e); });
    auto move = record(InputType::MouseMoved);
    move.x = 5;
    move.window = idB;
    feed(a, idA, {move});
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(bEvents.size(), 1u);
    b.unrealize();
    EXPECT_FALSE(fake->window(idB)->alive);
    feed(a, idA, {move});
    EXPECT_EQ(bEvents.size(), 1u);
    EXPECT_TRUE(events.empty());
}

// Two invalidates coalesce into one requested Expose. It comes after the input and the system's
// own Expose, and it covers the whole 900x660 surface. A later update finds nothing pending.
TEST_F(SurfaceTest, InvalidateGivesOneRequestedExposeAfterTheEvents) {
    auto& s = open();
    const uint32_t id = fake->lastWindowId();
    s.invalidate();
    s.invalidate();
    feed(s, id, {record(InputType::MouseMoved), record(InputType::Exposed)});
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::Motion, Kind::Expose, Kind::Expose}));
    EXPECT_FALSE(events[1].requested); // the system's own: the whole buffer must be shown
    EXPECT_TRUE(events[2].requested);
    EXPECT_EQ(events[2].w, 900);
    EXPECT_EQ(events[2].h, 660);
    events.clear();
    s.update();
    EXPECT_TRUE(events.empty());
}

// The handler destroys every surface on the first event. The remaining input and the pending
// invalidate must not be delivered, so seen stays 1.
TEST_F(SurfaceTest, HandlerMayTearTheSurfaceDownWhileEventsAreDelivered) {
    auto& s = open();
    const uint32_t id = fake->lastWindowId();
    int seen = 0;
    s.onEvent([&](const kel::nw::Event&) {
        ++seen;
        surfaces.clear();
    });
    s.invalidate();
    feed(s, id, {kel::test::typed(0, "a", "a"), record(InputType::MouseMoved)});
    EXPECT_EQ(seen, 1);
}

} // namespace
