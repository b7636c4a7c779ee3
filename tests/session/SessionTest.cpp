/*
 * Tests how Session sorts incoming messages into its five steps. Each step collects one family,
 * accepts only certain message kinds, owns every control it captured so that other steps refuse
 * it, and holds at most 64 controls. feed answers Ignored, NewControl or KnownControl, which the
 * acceptance table compares as 0 and 1. Each Control keeps min, max, count and a bitset of seen
 * values, from which possiblyRelative judges it, and restart clears the capture while keeping what
 * the user typed.
 */
#include "session/Session.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kelspende {
namespace {

// Builders for the four message kinds; bend and pressure always carry number 0.
Message cc(int channel, int number, int value) {
    return {Kind::ControlChange, channel, number, value};
}
Message note(int channel, int number, int value = 100) {
    return {Kind::Note, channel, number, value};
}
Message bend(int channel, int value) {
    return {Kind::PitchBend, channel, 0, value};
}
Message pressure(int channel, int value) {
    return {Kind::Pressure, channel, 0, value};
}

// Step i collects family i, expects 8, 8, 8, 8, 2 controls, is not skipped and holds nothing.
void expectFreshSteps(const Session& s) {
    // Knobs, Faders, Pads and Buttons expect eight controls each, and Wheels two.
    const int expected[] = {8, 8, 8, 8, 2};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.steps[i].family, static_cast<Family>(i));
        EXPECT_EQ(s.steps[i].expected, expected[i]);
        EXPECT_FALSE(s.steps[i].skipped);
        EXPECT_TRUE(s.steps[i].controls.empty());
    }
}

TEST(Session, StartsWithFiveFreshSteps) {
    const Session s;
    expectFreshSteps(s);
    EXPECT_EQ(s.current, 0);
    EXPECT_TRUE(s.factoryState);
    EXPECT_FALSE(s.consent);
}

TEST(Session, AcceptsOnlyTheKindsOfTheCurrentFamily) {
    struct Case {
        Family family;
        Kind kind;
        bool accepted;
    };
    const Kind kinds[] = {Kind::ControlChange, Kind::Note, Kind::PitchBend, Kind::Pressure, Kind::Program};
    // Rows are the families in step order and columns the kinds above. Every family takes control
    // changes; Pads and Buttons also take notes, Buttons program changes, and Wheels bend and
    // pressure.
    const bool table[5][5] = {
        // cc    note   bend   press  prog
        {true, false, false, false, false}, // Knobs
        {true, false, false, false, false}, // Faders
        {true, true, false, false, false},  // Pads
        {true, true, false, false, true},   // Buttons
        {true, false, true, true, false},   // Wheels
    };
    for (int f = 0; f < 5; ++f) {
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << "family " << f << " kind " << k);
            // A fresh Session for each case, so ownership from an earlier case cannot make a step
            // refuse the message.
            Session s;
            s.current = f;
            const int result = s.feed({kinds[k], 1, 10, 20});
            EXPECT_EQ(result, table[f][k] ? 1 : 0);
            EXPECT_EQ(s.steps[f].controls.size(), table[f][k] ? 1u : 0u);
        }
    }
}

TEST(Session, RecordsFurtherValuesOfAKnownControl) {
    Session s;
    EXPECT_EQ(s.feed(cc(1, 74, 40)), Session::NewControl);
    EXPECT_EQ(s.feed(cc(1, 74, 10)), Session::KnownControl);
    EXPECT_EQ(s.feed(cc(1, 74, 90)), Session::KnownControl);
    ASSERT_EQ(s.steps[0].controls.size(), 1u);
    const Control& c = s.steps[0].controls[0];
    EXPECT_EQ(c.family, Family::Knobs);
    EXPECT_EQ(c.min, 10);
    EXPECT_EQ(c.max, 90);
    EXPECT_EQ(c.count, 3);
    // seen is two 64-bit words, with value v at bit v%64 of word v/64: 40 and 10 land in word 0,
    // and 90 in word 1 at bit 26.
    EXPECT_EQ(c.seen[0], (uint64_t{1} << 40) | (uint64_t{1} << 10));
    EXPECT_EQ(c.seen[1], uint64_t{1} << (90 - 64));
}

TEST(Session, IdentityIsKindChannelAndNumber) {
    Session s;
    s.current = 2; // Pads take notes and control changes
    // A note and a cc with the same number, or the same note on another channel, are separate
    // controls; only the final repeated note on channel 10 is known.
    EXPECT_EQ(s.feed(note(10, 36)), Session::NewControl);
    EXPECT_EQ(s.feed(cc(10, 36, 5)), Session::NewControl);
    EXPECT_EQ(s.feed(note(9, 36)), Session::NewControl);
    EXPECT_EQ(s.feed(note(10, 36, 3)), Session::KnownControl);
    EXPECT_EQ(s.steps[2].controls.size(), 3u);
}

TEST(Session, RefusesControlOwnedByAnotherStep) {
    Session s;
    ASSERT_EQ(s.feed(cc(1, 7, 1)), Session::NewControl);
    s.current = 1;
    // The cc 7 on channel 1 belongs to step 0, so step 1 ignores it, and step 0 does not count
    // this message either.
    EXPECT_EQ(s.feed(cc(1, 7, 2)), Session::Ignored);
    EXPECT_TRUE(s.steps[1].controls.empty());
    EXPECT_EQ(s.steps[0].controls[0].count, 1);

    // Ownership also holds for a later step that was already filled, and for a skipped one.
    s.current = 3;
    ASSERT_EQ(s.feed(cc(2, 20, 1)), Session::NewControl);
    s.steps[3].skipped = true;
    s.current = 1;
    EXPECT_EQ(s.feed(cc(2, 20, 2)), Session::Ignored);
    EXPECT_TRUE(s.steps[1].controls.empty());
}

TEST(Session, CapsAStepAtSixtyFourControls) {
    Session s;
    for (int n = 0; n < 64; ++n)
        ASSERT_EQ(s.feed(cc(1, n, 1)), Session::NewControl);
    // Once 64 controls are held, any new control is refused whatever its channel.
    EXPECT_EQ(s.feed(cc(1, 64, 1)), Session::Ignored);
    EXPECT_EQ(s.feed(cc(2, 0, 1)), Session::Ignored);
    EXPECT_EQ(s.steps[0].controls.size(), 64u);
    // A control the step already holds is still counted.
    EXPECT_EQ(s.feed(cc(1, 63, 99)), Session::KnownControl);
    EXPECT_EQ(s.steps[0].controls[63].count, 2);
    // The cap is per step.
    s.current = 1;
    EXPECT_EQ(s.feed(cc(1, 64, 1)), Session::NewControl);
}

TEST(Session, RecordsPitchBendAtSevenBits) {
    struct Case {
        int value, recorded;
    };
    // Bends are stored as value >> 7: 8192 gives 64, 127 gives 0 and 128 gives 1.
    for (const Case c : {Case{0, 0}, {8192, 64}, {16383, 127}, {127, 0}, {128, 1}}) {
        SCOPED_TRACE(c.value);
        Session s;
        s.current = 4;
        ASSERT_EQ(s.feed(bend(1, c.value)), Session::NewControl);
        const Control& control = s.steps[4].controls[0];
        EXPECT_EQ(control.min, c.recorded);
        EXPECT_EQ(control.max, c.recorded);
        const int bit = c.recorded;
        EXPECT_EQ(control.seen[bit / 64], uint64_t{1} << (bit % 64));
    }
}

TEST(Session, IgnoresEverythingOutsideTheFiveSteps) {
    // Values past the last step, and negative ones, must reach no step at all.
    for (const int current : {5, 6, -1, 1000}) {
        SCOPED_TRACE(current);
        Session s;
        s.current = current;
        EXPECT_EQ(s.feed(cc(1, 1, 1)), Session::Ignored);
        for (const Step& step : s.steps)
            EXPECT_TRUE(step.controls.empty());
    }
}

// Feeds one control to step 4, Wheels, which takes all three kinds. Bend values are shifted left
// by 7 so that the seven-bit record equals v.
Control controlThatSent(Kind kind, std::initializer_list<int> values) {
    Session s;
    s.current = 4;
    for (const int v : values)
        s.feed({kind, 1, kind == Kind::ControlChange ? 1 : 0, kind == Kind::PitchBend ? v << 7 : v});
    return s.steps[4].controls.at(0);
}

TEST(Control, PossiblyRelativeAtItsBoundaries) {
    struct Case {
        const char* name;
        Kind kind;
        std::initializer_list<int> values;
        bool relative;
    };
    // The cases sit on either side of each boundary: two messages against three, 3 and 125 against
    // 4, and a spread of 6 around 64 against 7. Notes, bends and pressure never qualify.
    const Case cases[] = {
        {"one small step", Kind::ControlChange, {1, 1, 1}, true},
        {"one step each way", Kind::ControlChange, {1, 127, 1}, true},
        {"extremes of both ranges", Kind::ControlChange, {3, 125, 3}, true},
        {"only upward steps", Kind::ControlChange, {1, 2, 3}, false},
        {"only downward steps", Kind::ControlChange, {126, 127, 126}, false},
        {"one value just outside", Kind::ControlChange, {4, 4, 4}, false},
        {"offset encoder, spread 2", Kind::ControlChange, {63, 65, 64}, true},
        {"offset encoder, spread 6", Kind::ControlChange, {58, 64, 58}, true},
        {"offset encoder, spread 7", Kind::ControlChange, {60, 67, 64}, false},
        {"offset range edge", Kind::ControlChange, {57, 60, 60}, false},
        {"whole range", Kind::ControlChange, {0, 64, 127}, false},
        {"momentary button, two presses", Kind::ControlChange, {127, 0, 127, 0}, false},
        {"momentary button, held at the end", Kind::ControlChange, {127, 0, 127}, false},
        {"zero is no step", Kind::ControlChange, {0, 0, 0}, false},
        {"zero among steps", Kind::ControlChange, {1, 0, 127}, false},
        {"smallest downward step alone", Kind::ControlChange, {127, 127, 127}, true},
        {"only two messages", Kind::ControlChange, {1, 1}, false},
        {"a bend never", Kind::PitchBend, {1, 1, 1}, false},
        {"pressure never", Kind::Pressure, {64, 64, 64}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controlThatSent(c.kind, c.values).possiblyRelative(), c.relative);
    }
    Session pads;
    pads.current = 2;
    for (int i = 0; i < 3; ++i)
        pads.feed(note(1, 1, 1));
    EXPECT_FALSE(pads.steps[2].controls[0].possiblyRelative());
}

TEST(Session, RestartKeepsTheTypedFields) {
    Session s;
    s.device = "Keys";
    s.firmware = "2.1";
    s.mode = "User";
    s.factoryState = false;
    s.consent = true;
    s.dateProvider = [] { return std::string("2030-01-01"); };
    s.feed(cc(1, 1, 1));
    // These changes to expected and skipped let expectFreshSteps prove that restart rebuilds every
    // step, not just the controls.
    s.steps[0].expected = 3;
    s.steps[4].expected = 0;
    s.steps[2].skipped = true;
    s.current = 4;
    s.feed(pressure(1, 5));

    s.restart();

    EXPECT_EQ(s.device, "Keys");
    EXPECT_EQ(s.firmware, "2.1");
    EXPECT_EQ(s.mode, "User");
    EXPECT_FALSE(s.factoryState);
    EXPECT_TRUE(s.consent);
    EXPECT_EQ(s.date(), "2030-01-01");
    EXPECT_EQ(s.current, 0);
    expectFreshSteps(s);
    // The control captured before is free again.
    EXPECT_EQ(s.feed(cc(1, 1, 1)), Session::NewControl);
}

} // namespace
} // namespace kelspende
