// The clipboard reader on a private X server, against the tests' own late owner and xclip; and the clipboard
// hand-over's wait at exit as the environment sets it.

#include "platform/host/XClipboard.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Xvfb.h"

#include "XClients.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

using kel::test::LateOwner;

constexpr size_t kLimit = 1 << 20;

// Reads once, running pump while it waits, and says how many requests the late owner holds after it. The
// read gets no answer (the owner answers only when told, which these tests never do), so it may give up at
// once. The owner query after it is a round trip: a request the read sent has reached the server, which hands
// it to the owner before the owner's own round trip in pump.
size_t heldAfterRead(
    host::XClipboard& clip, LateOwner& late, const std::function<void()>& pump = [] {}) {
    EXPECT_EQ(clip.readText(kLimit, std::chrono::milliseconds(1), pump), std::nullopt);
    clip.owner();
    late.pump();
    return late.held();
}

TEST(XClipboard, OwnerThatLetAReadRunOutIsAskedAgainOnlyOnceTheClipboardChangesHands) {
    using Watch = host::XClipboard::Watch;
    struct Case {
        const char* name;
        Watch watch;
    } cases[] = {
        {"owner notices", Watch::Claims},
        {"owner windows compared, as without XFixes", Watch::OwnerWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kel::test::Xvfb server("640x480x24");
        ASSERT_TRUE(server.running());
        auto clip = host::XClipboard::open(c.watch);
        ASSERT_TRUE(clip);
        LateOwner late("late");
        ASSERT_TRUE(late.owns());

        EXPECT_EQ(heldAfterRead(*clip, late), 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(heldAfterRead(*clip, late), 1u) << "asked again while it holds the same claim";

        {
            kel::test::Child next({"xclip", "-i", "-quiet", "-selection", "clipboard"}, std::string("next"));
            ASSERT_TRUE(
                kel::test::waitUntil([&] { return clip->owner() != late.window() && clip->owner() != 0; }));
            EXPECT_EQ(clip->readText(kLimit, kel::test::kPatience, [] {}), "next");
            late.claim(); // back from the owner after it
        }
        EXPECT_EQ(heldAfterRead(*clip, late), 2u);
        EXPECT_EQ(heldAfterRead(*clip, late), 2u);

        // Only the notices tell a new claim by the same window from the old one, also a claim made while a
        // read waits: the read takes its notice on the way. The reader's owner query puts the notice in its
        // queue before the read goes on.
        late.claim();
        bool claimedAgain = false;
        const auto claimAgain = [&] {
            if (!std::exchange(claimedAgain, true)) {
                late.claim();
                clip->owner();
            }
        };
        const size_t seen = c.watch == Watch::Claims ? 1 : 0;
        EXPECT_EQ(heldAfterRead(*clip, late, claimAgain), 2 + seen);
        EXPECT_EQ(claimedAgain, c.watch == Watch::Claims);
        EXPECT_EQ(heldAfterRead(*clip, late), 2 + 2 * seen);
    }
}

TEST(XClipboard, HandOverWaitIsWholeMillisecondsUpToAMinuteElseOneSecond) {
    struct Case {
        const char* value;
        long ms;
    } cases[] = {
        {nullptr, 1000}, {"", 1000},   {"60000", 60000}, {"1", 1},
        {"250", 250},    {"0", 1000},  {"60001", 1000},  {"-5", 1000},
        {"5s", 1000},    {" 5", 1000}, {"2.5", 1000},    {"99999999999999999999", 1000},
        {"0005", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        EXPECT_EQ(host::handOverTimeout(c.value).count(), c.ms);
    }
}

} // namespace
