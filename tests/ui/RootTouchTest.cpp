/*
 * Drives a Root through scripted touch sequences and checks how fingers turn into pointer presses,
 * moves and releases, long-press secondary clicks, swipes, pans, double presses, pinch zoom steps
 * and tooltips. Touchpad builds a fixed tree of Gesturer widgets that all write into one shared
 * log, wraps it in a Driver and sends finger events through it. run plays a list of Steps in
 * order, where a Wait advances the driver's clock instead of sending an event. actions strips
 * focus lines so that expectations list only pointer actions and gestures. Most tests are tables
 * whose cases each start on a fresh Touchpad.
 */
#include "InputWidgets.h"
#include "TestWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kel;
using namespace kel::test;

namespace {

using Log = std::vector<std::string>;

// A recorder that also claims swipes in some directions and vertical pans, and logs them.
class Gesturer : public Recorder {
public:
    using Recorder::Recorder;
    // Directions this widget claims; wantsSwipe searches the list, so an empty list claims none.
    std::vector<SwipeDirection> swipes;
    // Reported by wantsPan.
    bool pans = false;
    // Reported by ownsTouchScroll; in the table test a drag under such a widget stays as pointer
    // moves even though its ancestor pans.
    bool scrollsItself = false;
    // Called after the pan line is logged, so a test can change the tree from inside the gesture,
    // as the removal test does.
    std::function<void(Gesturer&, PanPhase)> panHook;

    bool wantsSwipe(SwipeDirection d) const override {
        return std::find(swipes.begin(), swipes.end(), d) != swipes.end();
    }
    void onSwipe(SwipeDirection d) override { log->push_back(name + " swipe " + std::to_string(int(d))); }
    bool wantsPan() const override { return pans; }
    // Logs the phase as its number and dy with %g, giving lines such as " pan 1 40".
    void onPan(PanPhase p, float dy) override {
        char buf[64];
        std::snprintf(buf, sizeof buf, " pan %d %g", int(p), double(dy));
        log->push_back(name + buf);
        if (panHook)
            panHook(*this, p);
    }
    bool ownsTouchScroll() const override { return scrollsItself; }
};

// content > button (100, 100, 20, 20, focusable); swiper (300, 100, 200, 100, Left and Right swipes);
// panner (300, 300, 200, 200, pans) > scroller (320, 320, 60, 60, scrolls itself) > inner (330, 330, 20, 20);
// card (600, 100, 200, 100, focusable) > label (610, 110, 50, 20); off (600, 300, 100, 100, disabled, wants
// everything).
struct Touchpad {
    // Declared before d, so it already exists when make, run from d's initializer, hands its
    // address to every widget.
    Log log;
    // Set by make; each points into the tree that d owns.
    Gesturer *content, *button, *swiper, *panner, *scroller, *inner, *card, *label, *off;
    Driver d;

    // Takes a global rectangle and subtracts the parent's global origin: scroller at global (320,
    // 320) inside panner at (300, 300) is stored at (20, 20). Sets takesPointer on each widget it
    // adds.
    static Gesturer* add(Widget& parent, Touchpad& t, std::string name, Rect global, bool focus = false) {
        const Rect pg = globalBounds(parent);
        auto w = std::make_unique<Gesturer>(
            std::move(name), Rect{global.x - pg.x, global.y - pg.y, global.w, global.h}, focus);
        w->log = &t.log;
        w->takesPointer = true;
        return &parent.addChild(std::move(w));
    }
    static std::unique_ptr<Widget> make(Touchpad& t) {
        // Covers the whole 900 by 660 area, so a touch that lands on no child reaches it, as in
        // the disabled-widget case.
        auto c = std::make_unique<Gesturer>("content", Rect{0, 0, 900, 660});
        c->log = &t.log;
        t.content = c.get();
        t.button = add(*c, t, "button", {100, 100, 20, 20}, true);
        t.swiper = add(*c, t, "swiper", {300, 100, 200, 100});
        t.swiper->swipes = {SwipeDirection::Left, SwipeDirection::Right};
        t.panner = add(*c, t, "panner", {300, 300, 200, 200});
        t.panner->pans = true;
        t.scroller = add(*t.panner, t, "scroller", {320, 320, 60, 60});
        t.scroller->scrollsItself = true;
        t.inner = add(*t.scroller, t, "inner", {330, 330, 20, 20});
        t.card = add(*c, t, "card", {600, 100, 200, 100}, true);
        t.label = add(*t.card, t, "label", {610, 110, 50, 20});
        t.off = add(*c, t, "off", {600, 300, 100, 100}, true);
        // Disabled, so the swipes and pan it claims below are never delivered in the table test.
        t.off->enabled = false;
        t.off->swipes = {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up,
                         SwipeDirection::Down};
        t.off->pans = true;
        return c;
    }
    // Ticks once before any finger arrives.
    Touchpad() : d(make(*this)) { d.tick(); }

    // Coordinates are passed as given, with no conversion.
    void finger(EventType type, int id, float x, float y) {
        Event e;
        e.type = type;
        e.touchId = id;
        e.x = x;
        e.y = y;
        d.send(e);
    }
};

// The pointer actions of a log, without the focus changes that presses bring.
Log actions(const Log& log) {
    // Drops any line containing " gained" or " lost", wherever the words appear in it.
    Log out;
    for (const std::string& line : log)
        if (line.find(" gained") == std::string::npos && line.find(" lost") == std::string::npos)
            out.push_back(line);
    return out;
}

// Only Wait uses ms; the other kinds use id and position.
enum class T { Begin, Move, End, Cancel, Wait };
struct Step {
    T t;
    int id = 0;
    float x = 0, y = 0;
    double ms = 0;
};

// Wait moves the driver's clock without an event, so time-based behaviour such as the long press
// or the double-press window can fire between fingers.
void run(Touchpad& p, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.t) {
        case T::Begin:
            p.finger(EventType::TouchBegin, s.id, s.x, s.y);
            break;
        case T::Move:
            p.finger(EventType::TouchMove, s.id, s.x, s.y);
            break;
        case T::End:
            p.finger(EventType::TouchEnd, s.id, s.x, s.y);
            break;
        case T::Cancel:
            p.finger(EventType::TouchCancel, s.id, s.x, s.y);
            break;
        case T::Wait:
            p.d.wait(s.ms);
            break;
        }
    }
}

// The id defaults to 1, so single-finger scripts leave it out.
Step begin(float x, float y, int id = 1) {
    return {T::Begin, id, x, y};
}
Step move(float x, float y, int id = 1) {
    return {T::Move, id, x, y};
}
Step end(float x, float y, int id = 1) {
    return {T::End, id, x, y};
}
Step cancel(float x, float y, int id = 1) {
    return {T::Cancel, id, x, y};
}
Step wait(double ms) {
    return {T::Wait, 0, 0, 0, ms};
}

} // namespace

// Button sits at global (100, 100), so begin(105, 105) presses at 5,5. A sideways flick of 60
// swipes but one of 40 does not, and the logs show right as 1 and left as 0. When a gesture takes
// the finger, the widget's press is closed at once by a release that does not carry the finger's
// position, and the gesture's lines follow.
TEST(RootTouch, FingerSequencesBecomePointerActionsAndGestures) {
    const struct Case {
        const char* name;
        // Pan moves report the distance from where the finger began: starting at 310, moves to 320
        // and 350 give 10 and 40, and the end at 360 gives 50.
        std::vector<Step> steps;
        // A touch at (130, 95) lies outside the button, yet the button is pressed there at 30,-5;
        // a touch on the label inside the focusable card goes to the label, not the card.
        Log expected;
    } cases[] = {
        {"a tap presses and releases at once",
         {begin(105, 105), wait(100), end(106, 105)},
         {"button press 5,5 b0", "button release 6,5 b0"}},
        {"held still, the long press becomes a secondary click; lifting adds nothing",
         {begin(105, 105), wait(499), move(108, 108), wait(20), end(108, 108)},
         {"button press 5,5 b0", "button release -10100,-10100 b0", "button press 5,5 b1",
          "button release 5,5 b1"}},
        {"moving past the slop drags the pressed widget and cancels the long press",
         {begin(105, 105), move(105, 110), move(140, 105), wait(600), end(140, 105)},
         {"button press 5,5 b0", "button move 40,5 b0", "button release 40,5 b0"}},
        {"within the slop nothing moves",
         {begin(105, 105), move(110, 110), end(110, 110)},
         {"button press 5,5 b0", "button release 10,10 b0"}},
        {"a flick of 60 to the right swipes at the end",
         {begin(320, 150), move(340, 150), move(380, 150), end(380, 150)},
         {"swiper press 20,50 b0", "swiper release -10300,-10100 b0", "swiper swipe 1"}},
        {"a flick of 60 to the left swipes left",
         {begin(480, 150), move(470, 152), move(420, 150), end(420, 150)},
         {"swiper press 180,50 b0", "swiper release -10300,-10100 b0", "swiper swipe 0"}},
        {"a flick of 40 swipes nothing",
         {begin(320, 150), move(360, 150), end(360, 150)},
         {"swiper press 20,50 b0", "swiper release -10300,-10100 b0"}},
        {"a cancelled flick never swipes",
         {begin(320, 150), move(400, 150), cancel(400, 150)},
         {"swiper press 20,50 b0", "swiper release -10300,-10100 b0"}},
        {"a vertical flick over a sideways swiper drags",
         {begin(320, 120), move(320, 190), end(320, 190)},
         {"swiper press 20,20 b0", "swiper move 20,90 b0", "swiper release 20,90 b0"}},
        {"a vertical drag pans: begin, cumulative moves, end",
         {begin(450, 310), move(450, 320), move(452, 350), end(452, 360)},
         {"panner press 150,10 b0", "panner release -10300,-10300 b0", "panner pan 0 0", "panner pan 1 10",
          "panner pan 1 40", "panner pan 2 50"}},
        {"under a widget that scrolls itself the drag stays pointer moves",
         {begin(335, 335), move(335, 360), end(335, 365)},
         {"inner press 5,5 b0", "inner move 5,30 b0", "inner release 5,35 b0"}},
        {"a touch near a small focusable button presses the button",
         {begin(130, 95), end(130, 95)},
         {"button press 30,-5 b0", "button release 30,-5 b0"}},
        {"a touch on a label inside a focusable card presses the label",
         {begin(615, 115), end(615, 115)},
         {"label press 5,5 b0", "label release 5,5 b0"}},
        {"a disabled widget gets no press, swipe or pan",
         {begin(650, 350), move(650, 420), move(720, 420), end(720, 430)},
         {"content press 650,350 b0", "content move 650,420 b0", "content move 720,420 b0",
          "content release 720,430 b0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touchpad p;
        run(p, c.steps);
        EXPECT_EQ(actions(p.log), c.expected);
        // Every case, including the cancelled one, leaves no finger tracked.
        EXPECT_TRUE(p.d.root->fingers().empty());
    }
}

// The card spans x 600 to 800, so every tap lands on it. Taps 300 ms and 10 pixels apart pair; 400
// ms or 40 pixels do not.
TEST(RootTouch, TwoQuickTapsMakeADoublePressAndOnlyOnce) {
    const struct Case {
        const char* name;
        double gap;
        float dx;
        bool twice;
    } cases[] = {
        {"close in time and place", 300, 10, true},
        {"too late", 400, 0, false},
        {"too far", 100, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touchpad p;
        run(p, {begin(605, 150), wait(100), end(605, 150), wait(c.gap), begin(605 + c.dx, 150),
                end(605 + c.dx, 150), begin(605 + c.dx, 150), end(605 + c.dx, 150)});
        const Log seen = actions(p.log);
        // Three taps give three press and release pairs: seen[2] is the second press, seen[4] the
        // third.
        ASSERT_EQ(seen.size(), 6u);
        EXPECT_EQ(seen[2].find("double") != std::string::npos, c.twice) << seen[2];
        // A tap pairs once: after a double press the third tap is a plain press; otherwise it pairs with the
        // second.
        EXPECT_EQ(seen[4].find("double") != std::string::npos, !c.twice) << seen[4];
    }
}

TEST(RootTouch, PinchStepsTheZoomOncePerQuarterAndRestartsAfterEachStep) {
    Touchpad p;
    std::vector<int> steps;
    p.d.root->onZoomStep = [&steps](int s) { steps.push_back(s); };
    // The two fingers start 100 apart.
    run(p, {begin(400, 100, 1), begin(500, 100, 2)});
    EXPECT_TRUE(p.d.root->pinching());
    // 120 / 100 = 1.2, still short of a quarter, so no step.
    run(p, {move(520, 100, 2)});
    EXPECT_TRUE(steps.empty());
    // 125 / 100 = 1.25 reaches a quarter and steps in by one; the measure then restarts from the
    // new spread.
    run(p, {move(525, 100, 2)});
    EXPECT_EQ(steps, std::vector<int>{1});
    // The window zoomed in by 1.25: the same fingers arrive at 320 and 420 now, 100 apart. Measured against
    // the 125 before the step, that would be a step back.
    run(p, {move(320, 100, 1), move(420, 100, 2)});
    EXPECT_EQ(steps, std::vector<int>{1});
    // From the restarted 100, a spread of 125 is another quarter.
    run(p, {move(445, 100, 2)});
    EXPECT_EQ(steps, (std::vector<int>{1, 1}));
    // 336 - 256 = 80, and 80 / 100 = 0.8 steps out by one.
    run(p, {move(256, 100, 1), move(356, 100, 2), move(336, 100, 2)});
    EXPECT_EQ(steps, (std::vector<int>{1, 1, -1}));
    // Lifting one finger spends the gesture: the other does nothing until it lifts too.
    p.log.clear();
    // With finger 2 lifted, finger 1 moves and rests 700 ms with no pointer action and no long
    // press.
    run(p, {end(336, 100, 2), move(300, 300, 1), wait(700), end(300, 300, 1)});
    EXPECT_TRUE(actions(p.log).empty());
    EXPECT_FALSE(p.d.root->pinching());
}

// A Root used directly, with no Driver, and a scale range of 0.5 to 3.
TEST(RootTouch, APinchWithAFreeUiScaleIsMeasuredInViewPixels) {
    // No host: the Root resizes itself, and the same fingers' base units shrink as the scale grows.
    Root root(probe("content", {0, 0, 900, 660}), {900, 660}, std::make_unique<Theme>(), 0.5f, 3);
    auto finger = [&root](EventType type, int id, float px) {
        Event e;
        e.type = type;
        e.touchId = id;
        e.x = px; // view pixels, as the window delivers them
        e.y = 300;
        root.event(e);
    };
    finger(EventType::TouchBegin, 1, 400);
    finger(EventType::TouchBegin, 2, 500);
    // The spread goes from 100 to 150 view pixels, so the scale is 1.5: 900 x 1.5 = 1350 and 660 x
    // 1.5 = 990.
    finger(EventType::TouchMove, 2, 550);
    int w = 0, h = 0;
    root.size(w, h);
    EXPECT_EQ(w, 1350);
    EXPECT_EQ(h, 990);
    // The fingers stay where they are: the scale stays too, it does not swing back.
    for (int i = 0; i < 3; ++i) {
        finger(EventType::TouchMove, 2, 550);
        root.size(w, h);
        EXPECT_EQ(w, 1350);
    }
    // 200 / 100 = 2, so 900 x 2 = 1800.
    finger(EventType::TouchMove, 2, 600);
    root.size(w, h);
    EXPECT_EQ(w, 1800);
}

TEST(RootTouch, RemovingTheTouchedWidgetForgetsItsFingers) {
    Touchpad p;
    // Removes panner from its parent on its first pan Move.
    p.panner->panHook = [](Gesturer& self, PanPhase ph) {
        if (ph == PanPhase::Move)
            self.parent()->removeChild(&self);
    };
    run(p, {begin(450, 310), move(450, 330)});
    // The finger is forgotten as soon as its widget leaves the tree.
    EXPECT_TRUE(p.d.root->fingers().empty());
    p.log.clear();
    run(p, {move(450, 360), end(450, 370)});
    // Checks the raw log, so not even a focus line follows.
    EXPECT_TRUE(p.log.empty());
    // A new touch starts afresh.
    run(p, {begin(105, 105), end(105, 105)});
    EXPECT_EQ(actions(p.log), (Log{"button press 5,5 b0", "button release 5,5 b0"}));
}

// Unlike removal, panner stays in the tree; only enabled changes.
TEST(RootTouch, AWidgetDisabledMidPanHearsNoMore) {
    Touchpad p;
    run(p, {begin(450, 310), move(450, 330)});
    p.panner->enabled = false;
    p.log.clear();
    run(p, {move(450, 360), end(450, 370)});
    EXPECT_TRUE(actions(p.log).empty());
}

TEST(RootTouch, FocusLossEndsEveryFinger) {
    Touchpad p;
    run(p, {begin(105, 105), move(140, 105)});
    // Window focus loss closes the pressed button with a release, before the finger lifts.
    p.d.window(EventType::FocusOut);
    EXPECT_TRUE(p.d.root->fingers().empty());
    EXPECT_EQ(actions(p.log).back(), "button release -10100,-10100 b0");
    p.log.clear();
    // Lifting that finger and waiting past the long-press time bring nothing more.
    run(p, {end(140, 105), wait(600)});
    EXPECT_TRUE(actions(p.log).empty());
}

TEST(RootTouch, FingersBeyondTheLimitAreIgnored) {
    Touchpad p;
    // All 20 touches land on the content's empty area, on no child.
    for (int id = 1; id <= 20; ++id)
        run(p, {begin(float(700 + id), 600, id)});
    EXPECT_EQ(p.d.root->fingers().size(), Root::kMaxFingers);
    for (int id = 1; id <= 20; ++id)
        run(p, {end(float(700 + id), 600, id)});
    EXPECT_TRUE(p.d.root->fingers().empty());
}

TEST(RootTouch, ALongPressShowsTheTooltipAtOnceAndLiftingHidesIt) {
    Touchpad p;
    p.button->tip = "Add a control";
    // At 480 ms the tooltip is still hidden; 20 ms more shows it, the same 500 ms at which the
    // table test's long press fires.
    run(p, {begin(105, 105), wait(480)});
    EXPECT_FALSE(p.d.root->tooltipVisible());
    run(p, {wait(20)});
    EXPECT_TRUE(p.d.root->tooltipVisible());
    EXPECT_EQ(p.d.root->tooltipText(), "Add a control");
    run(p, {end(105, 105)});
    EXPECT_FALSE(p.d.root->tooltipVisible());
}

TEST(RootTouch, AFingerDraggedOntoAWidgetShowsNoTooltipThereButThePointerStillDoes) {
    Touchpad p;
    p.card->tip = "Card";
    p.button->tip = "Button";
    // The finger starts on the button, is dragged onto the card and rests there 700 ms.
    run(p, {begin(105, 105), move(700, 150), wait(700)});
    EXPECT_FALSE(p.d.root->tooltipVisible()) << "a finger resting on the card is no hover";
    run(p, {end(700, 150), wait(700)});
    EXPECT_FALSE(p.d.root->tooltipVisible()) << "nor is the place the finger left";
    // A pointer move to the same spot shows the card's tooltip after the same 700 ms.
    p.d.move(705, 150);
    p.d.wait(700);
    EXPECT_TRUE(p.d.root->tooltipVisible());
    EXPECT_EQ(p.d.root->tooltipText(), "Card");
}
