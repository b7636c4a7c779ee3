/*
 * Tests how parameter changes reach listeners. A Param belongs to a ParamList, and its value and
 * gesture changes, made from any thread, are held pending until a Root ticks. The tick then
 * delivers them on the ticking thread, inside a HostScope. The tests check several things: changes
 * between ticks merge into one call carrying the value read at delivery through the virtual
 * value(). Gesture begin, value and end come in that order. Listeners may add and remove listeners
 * during a call, and parameters destroyed with a change pending are never called. The registry
 * drops expired hubs, and concurrent producers, removers and destroyers keep these rules.
 */
#include "TestWidgets.h"

#include "ui/Param.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace kel;
using namespace kel::test;

namespace {

// No ParamList is handed to this root, yet its tick delivers the pending changes of the lists in
// these tests; the probe content is never looked at.
std::unique_ptr<Root> tickingRoot() {
    return makeRoot(probe("content"));
}

} // namespace

TEST(Param, ChangesBetweenTicksArriveOnceWithTheValueAtDelivery) {
    ParamList list;
    Param p(list, 0);
    std::vector<std::string> heard;
    p.addValueListener([&](float v) { heard.push_back("value " + std::to_string(int(v))); });
    p.addGestureListener([&](bool begun) { heard.push_back(begun ? "begin" : "end"); });
    auto root = tickingRoot();
    root->tick(0);
    EXPECT_TRUE(heard.empty()) << "nothing changed";

    // Three changes before one tick merge: the listener is called once, with 3, the value when the
    // tick delivers.
    p.setValue(1);
    p.setValue(2);
    p.setValue(3);
    root->tick(16);
    EXPECT_EQ(heard, (std::vector<std::string>{"value 3"}));

    heard.clear();
    p.endGesture(); // whatever the order of the changes, delivery is begin, value, end
    p.setValue(7);
    p.beginGesture();
    root->tick(32);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "value 7", "end"}));
    heard.clear();
    // Nothing is pending after delivery, so a further tick replays nothing.
    root->tick(48);
    EXPECT_TRUE(heard.empty());
}

// A parameter that shows its stored value in other units, as a host's parameter may.
class Percent : public Param {
public:
    using Param::Param;
    // Unbinding in the derived destructor stops delivery from reaching this parameter while its
    // value() override still exists; the concurrent test below destroys such parameters during
    // delivery.
    ~Percent() override { unbind(); }
    // The stored 0.5 reads as 50, and this reading is what listeners get.
    float value() const override { return Param::value() * 100; }
};

TEST(Param, ListenersHearTheParametersOwnReadingOfItsValue) {
    ParamList list;
    Percent p(list, 0);
    std::vector<float> heard;
    p.addValueListener([&](float v) { heard.push_back(v); });
    p.setValue(0.25f);
    p.setValue(0.5f);
    tickingRoot()->tick(0);
    // Two sets, one tick: the listener hears value() once, 0.5 * 100 = 50, not the stored 0.5.
    EXPECT_EQ(heard, std::vector<float>{50.0f});
}

TEST(Param, DeliveryRunsOnTheTickingThreadInsideAHostScope) {
    ParamList list;
    Param p(list, 0);
    int depth = -1;
    p.addValueListener([&](float) { depth = Param::HostScope::depth(); });
    p.setValue(1);
    tickingRoot()->tick(0);
    // Inside the listener the scope depth is 1, and 0 once the tick returns, so delivery opens one
    // scope and closes it.
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(Param::HostScope::depth(), 0);
}

TEST(Param, ListenersMayAddAndRemoveListenersWhileBeingCalled) {
    ParamList list;
    Param p(list, 0);
    std::vector<std::string> heard;
    Param::ListenerId second = 0, added = 0;
    p.addValueListener({}); // empty: skipped
    p.addValueListener([&](float) {
        heard.push_back("first");
        // Removes "second" while the walk is running; "second" is not called even though the walk
        // had already copied it.
        p.removeListener(second);
        // Adds only once, in the first round, or each round would add another listener.
        if (added == 0)
            added = p.addValueListener([&](float) { heard.push_back("added"); });
    });
    second = p.addValueListener([&](float) { heard.push_back("second"); });
    Param::ListenerId self = 0;
    self = p.addValueListener([&](float) {
        heard.push_back("self");
        // A listener may remove itself during its own call; from the second round on it is gone.
        p.removeListener(self);
    });
    auto root = tickingRoot();
    p.setValue(1);
    root->tick(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "self"})) << "the walk is over a copy; removal holds";
    heard.clear();
    p.setValue(2);
    root->tick(16);
    // Second round: "second" and "self" are gone, and "added", appended during the first round,
    // now runs after "first".
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST(Param, ANotificationPendingForADestroyedParameterReachesNobody) {
    ParamList list;
    int calls = 0;
    auto p = std::make_unique<Param>(list, 0);
    p->addValueListener([&](float) { ++calls; });
    p->setValue(5);
    // The parameter goes away with a change pending, and the tick must call nobody.
    p.reset();
    tickingRoot()->tick(0);
    EXPECT_EQ(calls, 0);
}

TEST(Param, AParameterDestroyedByAnEarlierListenerIsNotCalledAfterwards) {
    ParamList list;
    Param first(list, 0); // bound first, so delivered first
    auto doomed = std::make_unique<Param>(list, 0);
    int doomedCalls = 0;
    // During the same tick, first's listener destroys doomed before doomed's pending change comes
    // up.
    first.addValueListener([&](float) { doomed.reset(); });
    doomed->addValueListener([&](float) { ++doomedCalls; });
    first.setValue(1);
    doomed->setValue(1);
    tickingRoot()->tick(0);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(doomedCalls, 0);
}

TEST(Param, TheRegistryDoesNotKeepExpiredHubs) {
    // Each round leaves a list and a parameter destroyed with a change pending; afterwards no hub
    // may stay behind.
    for (int i = 0; i < 1000; ++i) {
        ParamList list;
        Param p(list, float(i));
        p.setValue(1);
    }
    ParamList::dispatchAllPendingUi();
    ParamList::Registry& r = ParamList::registry();
    // The hubs are read under the registry's own mutex, as other threads would.
    std::lock_guard lock(r.mutex);
    EXPECT_TRUE(r.hubs.empty());
}

// Four producer threads change their parameters as fast as they can while the main thread ticks: every tick
// delivers each parameter at most once, values only grow, and the last value of each arrives.
TEST(ParamThreads, ChangesFromFourThreadsArriveOncePerTickAndTheLastOneArrives) {
    constexpr int kThreads = 4, kSteps = 20000;
    ParamList list;
    std::vector<std::unique_ptr<Param>> params;
    struct Heard {
        int ticks = 0, lastTick = -1, sameTick = 0, backwards = 0;
        float last = -1;
    };
    std::vector<Heard> heard(kThreads);
    int tick = 0;
    for (int t = 0; t < kThreads; ++t) {
        params.push_back(std::make_unique<Param>(list, 0));
        params.back()->addValueListener([&heard, &tick, t](float v) {
            Heard& h = heard[std::size_t(t)];
            // The tick counter changes only on the main thread between ticks, so equal values mean
            // two deliveries within one tick.
            h.sameTick += h.lastTick == tick;
            h.backwards += v < h.last;
            h.lastTick = tick;
            h.last = v;
            ++h.ticks;
        });
    }
    auto root = tickingRoot();
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            Param& p = *params[std::size_t(t)];
            for (int i = 1; i <= kSteps; ++i) {
                // Gestures span 1000 steps: one begins at 1, 1001, … and ends at 1000, 2000, …, so
                // 20 per thread.
                if (i % 1000 == 1)
                    p.beginGesture();
                p.setValue(float(i));
                if (i % 1000 == 0)
                    p.endGesture();
            }
            ++done;
        });
    // Tick while producers run, yielding so that they make progress between deliveries.
    while (done.load() < kThreads) {
        root->tick(double(++tick) * 16);
        std::this_thread::yield();
    }
    for (auto& th : producers)
        th.join();
    // One tick after every producer has finished delivers what is still pending, so each last
    // value must be 20000.
    root->tick(double(++tick) * 16);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        const Heard& h = heard[std::size_t(t)];
        EXPECT_EQ(h.sameTick, 0);
        EXPECT_EQ(h.backwards, 0);
        EXPECT_EQ(h.last, float(kSteps));
        EXPECT_GE(h.ticks, 1);
    }
}

// Listeners are removed and parameters destroyed on other threads while the main thread delivers: once
// removal returns, the listener is never called. The parameters read their value through their own override,
// which delivery may be calling while one is destroyed.
TEST(ParamThreads, ListenersRemovedOnAnotherThreadAreNeverCalledAfterwards) {
    constexpr int kRounds = 300;
    ParamList list;
    auto root = tickingRoot();
    std::atomic<int> lateCalls{0};
    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        double now = 0;
        while (!stop.load())
            root->tick(now += 16);
    });
    for (int i = 0; i < kRounds; ++i) {
        auto p = std::make_unique<Percent>(list, 0);
        // The flag is shared with the closure, so it stays valid for as long as any copy of the
        // listener exists.
        auto removed = std::make_shared<std::atomic<bool>>(false);
        const Param::ListenerId id = p->addValueListener([removed, &lateCalls](float) {
            if (removed->load())
                ++lateCalls;
        });
        std::atomic<int> stillHeard{0};
        const Param::ListenerId other = p->addValueListener([&stillHeard](float) { ++stillHeard; });
        for (int k = 0; k < 50; ++k)
            p->setValue(float(k));
        p->removeListener(id);
        // Set only after removeListener returns: any call that sees it true happened after removal
        // and counts as late.
        removed->store(true);
        for (int k = 0; k < 50; ++k)
            p->setValue(float(k));
        // Even rounds destroy the parameter with 50 changes pending; odd rounds remove the other
        // listener first, and the parameter is then destroyed at the end of the round.
        if (i % 2 == 0)
            p.reset(); // destroyed with a notification pending
        else
            p->removeListener(other);
    }
    // The ticker is stopped and joined before lateCalls is read, so no call can be still running.
    stop.store(true);
    ticker.join();
    EXPECT_EQ(lateCalls.load(), 0);
}
