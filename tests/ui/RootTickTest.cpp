/*
 * Drives a Root through timed input with a Driver, whose clock the tests move forward. The tests
 * cover the hover tooltip's delay, dismissal, text and fade, the drop highlight, where dropped
 * files and text go, key repeats on a focused button, and how often animation repaints are
 * flushed. Recorder widgets paint kContent and log the events they receive, so a pixel of any
 * other colour marks the tooltip box or the drop highlight. The log shows which widget received
 * what, and at which point relative to that widget. Motion preference is process-wide, so tests
 * that depend on fading set it with MotionPreference.
 */
#include "InputWidgets.h"

#include "draw/Motion.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/RectMath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kel;
using namespace kel::test;

namespace {

using Log = std::vector<std::string>;
// The colour every Recorder paints its area with.
constexpr std::uint32_t kContent = 0xffcc3333u; // what the recorders paint

// Motion is a process-wide preference: each test that needs one sets it and puts it back.
struct MotionPreference {
    // Sets the preference for this scope; the destructor puts back System, so later tests see the
    // default.
    explicit MotionPreference(surface::Motion::Preference p) { surface::Motion::setPreference(p); }
    ~MotionPreference() { surface::Motion::setPreference(surface::Motion::System); }
};

// content > a (100, 100) with a tooltip, b (400, 100), both 100 x 40.
struct Hover {
    Log log;
    Recorder* content;
    Recorder* a;
    Recorder* b;
    // Declared after log and the widget pointers, so make can fill them in while d is being
    // constructed.
    Driver d;
    static std::unique_ptr<Recorder> make(Hover& h) {
        auto c = std::make_unique<Recorder>("content");
        h.content = c.get();
        h.a = &c->addChild(std::make_unique<Recorder>("a", Rect{100, 100, 100, 40}, true));
        h.b = &c->addChild(std::make_unique<Recorder>("b", Rect{400, 100, 100, 40}, true));
        h.a->tip = "Add a control";
        h.b->tip = "Skip this step";
        for (Recorder* r : {h.content, h.a, h.b})
            r->log = &h.log;
        return c;
    }
    Hover() : d(make(*this)) { d.tick(); }
    bool shown() const { return d.root->tooltipVisible(); }
};

// A popup with no items and no accessibility data, opened only to dismiss the tooltip.
class EmptyPopup : public Popup {
public:
    EmptyPopup() : Popup(std::vector<Item>{}, nullptr) {}
    void paint(Canvas&, const Theme&) override {}
    AccessInfo access() const override { return {}; }
};

} // namespace

TEST(RootTooltip, ShowsAfterTheHoverDelayAndFollowsTheWidgetUnderThePointer) {
    Hover h;
    // The hover delay is 500 ms: after 499 ms nothing shows yet.
    h.d.move(120, 120);
    h.d.wait(499);
    EXPECT_FALSE(h.shown());
    h.d.move(150, 130); // moving within the widget keeps the timer
    // The moved pointer reaches 500 ms without the timer restarting, so the tip shows.
    h.d.wait(1);
    ASSERT_TRUE(h.shown());
    EXPECT_EQ(h.d.root->tooltipText(), "Add a control");
    // Over b the tooltip hides at once, and b needs its own full 500 ms.
    h.d.move(420, 120);
    EXPECT_FALSE(h.shown()) << "another widget hides it and starts over";
    h.d.wait(499);
    EXPECT_FALSE(h.shown());
    h.d.wait(1);
    EXPECT_EQ(h.d.root->tooltipText(), "Skip this step");
}

TEST(RootTooltip, ADismissedTooltipStaysHiddenUntilThePointerLeavesItsWidget) {
    struct Case {
        const char* name;
        std::function<void(Hover&)> dismiss;
    } cases[] = {
        {"a press", [](Hover& h) { h.d.click(150, 120); }},
        {"a double press",
         [](Hover& h) {
             h.d.click(150, 120);
             h.d.click(150, 120);
         }},
        {"the window losing focus",
         [](Hover& h) {
             h.d.window(EventType::FocusOut);
             h.d.window(EventType::FocusIn);
         }},
        {"a popup opening",
         [](Hover& h) {
             h.d.root->showPopup(std::make_unique<EmptyPopup>(), Rect{600, 400, 50, 50});
             h.d.root->closePopup();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hover h;
        h.d.move(120, 120);
        h.d.wait(500);
        ASSERT_TRUE(h.shown());
        // Each way of dismissing hides the tip at once.
        c.dismiss(h);
        EXPECT_FALSE(h.shown());
        for (int i = 0; i < 10; ++i) { // a second of small moves over the same widget
            h.d.move(120 + float(i), 120);
            h.d.wait(100);
        }
        EXPECT_FALSE(h.shown());
        // Leaving the widget ends the dismissal, so the next 500 ms hover shows the tip again.
        h.d.move(50, 50); // out, and back in
        h.d.move(120, 120);
        h.d.wait(500);
        EXPECT_TRUE(h.shown());
    }
}

TEST(RootTooltip, NeverShowsForAWidgetWithAHiddenAncestor) {
    Log log;
    auto top = std::make_unique<Recorder>("top");
    Recorder& page = top->addChild(std::make_unique<Recorder>("page", Rect{0, 0, 900, 660}));
    Recorder& field = page.addChild(std::make_unique<Recorder>("field", Rect{100, 100, 100, 40}));
    field.tip = "Type the name";
    Driver d(std::move(top));
    d.move(120, 120);
    page.visible = false; // a page switch under a still pointer
    // This is longer than the delay, yet field's hidden ancestor keeps the tip from showing.
    d.wait(600);
    EXPECT_FALSE(d.root->tooltipVisible());
}

TEST(RootTooltip, ANamedWidgetsTextGetsItsDescription) {
    struct Case {
        const char* name;
        const char* tip;
        const char* description;
        const char* shown;
    } cases[] = {
        {"Send", "Send", "Opens your mail program", "Send \u2013 Opens your mail program"},
        {"Send", "Send: ready", "Opens your mail program", "Send: ready \u2013 Opens your mail program"},
        {"Send", "Sendable", "Opens your mail program", "Sendable"},
        {"Send", "Send", "Send", "Send"},
        {"", "Send", "Opens your mail program", "Send"},
        {"Send", "Send", "", "Send"},
    };
    // The description follows an en dash when the tip is the widget's name or, as with Send:
    // ready, begins with it and goes on; Sendable does not count. No description is added when the
    // name or the description is empty, or when the description equals the name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        auto top = std::make_unique<Recorder>("top");
        Recorder& w = top->addChild(std::make_unique<Recorder>(c.name, Rect{100, 100, 100, 40}));
        w.tip = c.tip;
        w.accessDescription = c.description;
        Driver d(std::move(top));
        d.move(120, 120);
        d.wait(500);
        EXPECT_EQ(d.root->tooltipText(), c.shown);
    }
}

TEST(RootTooltip, FadesInAndOutUnlessMotionIsReduced) {
    {
        MotionPreference full(surface::Motion::Full);
        Hover h;
        h.d.move(120, 120);
        h.d.wait(500);
        // After the 500 ms delay, 60 ms of fade-in gives half opacity, and 100 ms more reach full.
        h.d.now += 60;
        h.d.tick();
        EXPECT_NEAR(RootProbe::tooltipAlpha(*h.d.root), 0.5f, 1e-4);
        h.d.wait(100);
        EXPECT_EQ(RootProbe::tooltipAlpha(*h.d.root), 1.0f);
        // Leaving the widget starts the fade-out, which is halfway after 40 ms.
        h.d.move(50, 50);
        h.d.now += 40;
        h.d.tick();
        EXPECT_NEAR(RootProbe::tooltipAlpha(*h.d.root), 0.5f, 1e-4);
    }
    MotionPreference reduced(surface::Motion::Reduced);
    Hover h;
    h.d.move(120, 120);
    h.d.wait(500);
    // With reduced motion the tip is fully opaque on the next tick.
    h.d.now += 1;
    h.d.tick();
    EXPECT_EQ(RootProbe::tooltipAlpha(*h.d.root), 1.0f);
}

TEST(RootTooltip, AMovingTooltipLeavesNothingBehind) {
    MotionPreference reduced(surface::Motion::Reduced);
    Hover h;
    // a becomes 400 wide, so moving the pointer to 300, 120 stays inside a and does not restart
    // the delay.
    h.a->bounds.w = 400; // room to move the pointer a long way within one widget
    PixelFrame f(900, 660);
    h.d.move(120, 120);
    h.d.wait(520);
    h.d.root->paint(f.canvas);
    // Without a font the box is 16 x 23 at the pointer plus (14, 20).
    const std::uint32_t panel = h.d.root->theme().panel;
    // 120 + 14 = 134 and 120 + 20 = 140 put the box over 134..150 and 140..163, so 142, 151 lies
    // inside it.
    ASSERT_EQ(f.at(142, 151), panel);
    h.d.move(300, 120);
    h.d.tick();
    h.d.root->paint(f.canvas);
    // The box has moved by 180, to 314..330, and its old area shows the content again.
    EXPECT_EQ(f.at(322, 151), panel);
    EXPECT_EQ(f.at(142, 151), kContent) << "the old box is repainted";
}

// --- drop highlight ---

namespace {

// content > a (100, 100), b (400, 100), both 100 x 40 and willing to take files.
struct Drops : Hover {
    Drops() {
        a->wantsFiles = true;
        b->wantsFiles = true;
        // Starts the log empty, so the drop tests see only drag events.
        log.clear();
    }
    // Every drag carries one path; returns whether the Root took that drag phase.
    bool drag(FileDragPhase phase, float x, float y) { return d.root->fileDrag(phase, {"/tmp/x.syx"}, x, y); }
};

// Any colour other than the recorders' own counts as highlight.
bool highlightedAt(const PixelFrame& f, int x, int y) {
    return f.at(x, y) != kContent;
}

} // namespace

TEST(RootDrop, TheHighlightFollowsTheTargetAndLeavesNoTrace) {
    MotionPreference reduced(surface::Motion::Reduced);
    Drops s;
    PixelFrame f(900, 660);
    s.d.root->paint(f.canvas);
    // Entering over a logs a's enter at 120 - 100, 120 - 100 = 20, 20.
    EXPECT_TRUE(s.drag(FileDragPhase::Enter, 120, 120));
    s.d.wait(20);
    s.d.root->paint(f.canvas);
    EXPECT_TRUE(highlightedAt(f, 101, 120)) << "the stroke inside a's edge";
    EXPECT_TRUE(s.drag(FileDragPhase::Move, 130, 125));
    // Crossing over to b sends exit to a and enter to b.
    EXPECT_TRUE(s.drag(FileDragPhase::Move, 420, 120));
    s.d.wait(20);
    s.d.root->paint(f.canvas);
    EXPECT_FALSE(highlightedAt(f, 101, 120)) << "a lost its highlight";
    EXPECT_TRUE(highlightedAt(f, 401, 120));
    // Leave returns false and sends b its exit; the next paint removes the highlight.
    EXPECT_FALSE(s.drag(FileDragPhase::Leave, 0, 0));
    s.d.wait(20);
    s.d.root->paint(f.canvas);
    EXPECT_FALSE(highlightedAt(f, 401, 120));
    EXPECT_EQ(s.log, (Log{"a enter 20,20", "a over 30,25", "a exit", "b enter 20,20", "b exit"}));
}

TEST(RootDrop, TheHighlightFadesOverAHundredAndTwentyMilliseconds) {
    MotionPreference full(surface::Motion::Full);
    Drops s;
    s.drag(FileDragPhase::Enter, 120, 120);
    s.d.tick();
    // The highlight is at half strength 60 ms after the drag enters and at full strength 100 ms
    // later; after a leave it is gone within 120 ms.
    s.d.now += 60;
    s.d.tick();
    EXPECT_NEAR(RootProbe::dropHighlight(*s.d.root), 0.5f, 1e-4);
    s.d.wait(100);
    EXPECT_EQ(RootProbe::dropHighlight(*s.d.root), 1.0f);
    s.drag(FileDragPhase::Leave, 0, 0);
    s.d.wait(120);
    EXPECT_EQ(RootProbe::dropHighlight(*s.d.root), 0.0f);
}

TEST(RootDrop, DropsGoToTheWidgetOrTheProgram) {
    Drops s;
    s.a->wantsFiles = false;
    // a no longer wants files, and acceptFileDrop and onFileDrop are unset, so both the move and
    // the drop are refused.
    EXPECT_FALSE(s.drag(FileDragPhase::Move, 120, 120)) << "nobody wants it and the program has no callbacks";
    EXPECT_FALSE(s.drag(FileDragPhase::Drop, 120, 120));
    std::vector<std::string> taken;
    // The program accepts a drop of exactly one path and receives it through onFileDrop.
    s.d.root->acceptFileDrop = [](const std::vector<std::string>& p) { return p.size() == 1; };
    s.d.root->onFileDrop = [&](const std::vector<std::string>& p) { taken = p; };
    EXPECT_TRUE(s.drag(FileDragPhase::Move, 120, 120));
    EXPECT_TRUE(s.drag(FileDragPhase::Drop, 120, 120));
    EXPECT_EQ(taken, (std::vector<std::string>{"/tmp/x.syx"}));
    // b still wants files and gets a drop at 430, 135 as 30, 35 in its own space.
    EXPECT_TRUE(s.drag(FileDragPhase::Drop, 430, 135));
    EXPECT_EQ(s.log, (Log{"b dropped 1 30,35"}));
    s.log.clear();
    // deliverFiles has no point, so the widget sees 0, 0.
    EXPECT_TRUE(s.d.root->deliverFiles({"/tmp/y.syx"}));
    EXPECT_EQ(s.log, (Log{"b dropped 1 0,0"})) << "the topmost willing widget";
    // With b hidden and a unwilling, the program's callback takes the files; an empty list is
    // refused.
    s.b->visible = false;
    taken.clear();
    EXPECT_TRUE(s.d.root->deliverFiles({"/tmp/y.syx"}));
    EXPECT_EQ(taken, (std::vector<std::string>{"/tmp/y.syx"}));
    EXPECT_FALSE(s.d.root->deliverFiles({}));
}

TEST(RootDrop, DroppedTextFocusesItsFieldFirst) {
    Hover h;
    h.a->wantsText = true;
    h.log.clear();
    // The move over a is accepted but logs nothing; the drop first focuses a, then gives it the
    // text at 50, 30.
    EXPECT_TRUE(h.d.root->textDrag(FileDragPhase::Move, "Launchpad", 150, 130));
    EXPECT_TRUE(h.d.root->textDrag(FileDragPhase::Drop, "Launchpad", 150, 130));
    EXPECT_FALSE(h.d.root->textDrag(FileDragPhase::Leave, "Launchpad", 150, 130));
    // b does not want text, so a drop over it is refused.
    EXPECT_FALSE(h.d.root->textDrag(FileDragPhase::Drop, "Launchpad", 450, 130));
    EXPECT_EQ(h.log, (Log{"a gained (has focus)", "a text Launchpad 50,30"}));
}

// --- tick ---

TEST(RootTick, AHeldReturnOrSpacePressesAFocusedButtonOnce) {
    for (EventKey held : {EventKey::Enter, EventKey::Space}) {
        SCOPED_TRACE(int(held));
        Log log;
        auto top = std::make_unique<Recorder>("top");
        top->log = &log;
        top->takesKeys = true;
        int clicks = 0;
        Button& again = top->addChild(std::make_unique<Button>(Text("Again"), [&clicks] { ++clicks; }));
        again.bounds = {100, 100, 120, 30};
        Driver d(std::move(top));
        d.root->setFocus(&again);
        // The first press clicks the button; the 20 repeats over the next 660 ms click nothing
        // more.
        d.key(held);
        for (int i = 0; i < 20; ++i) { // the platform's key repeat while it is held
            d.wait(33);
            d.key(held, false, true);
        }
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(log.empty()) << "the repeats are the button's own: none reaches its parent";
        // A new press clicks again, for a total of 2.
        d.key(held); // let go and press again
        EXPECT_EQ(clicks, 2);
    }
}

TEST(RootTick, AnimationRepaintsAreAppliedOncePerFlush) {
    auto top = std::make_unique<Recorder>("top");
    Probe& bar = top->addChild(probe("bar", {100, 100, 200, 10}));
    // bar repaints its whole area on every tick.
    bar.onTick = [](Probe& self, double) { self.repaint(Rect{0, 0, 200, 10}); };
    Driver d(std::move(top));
    PixelFrame f(900, 660);
    d.root->paint(f.canvas);
    // Counts only the paints that the ticks below cause.
    const int before = bar.paints;
    // Ticks 4 ms apart over 48 ms: a flush is due once 12.5 ms have passed, at 0, 16, 32 and 48.
    for (int i = 0; i < 13; ++i) {
        d.tick();
        d.root->paint(f.canvas);
        d.now += 4;
    }
    EXPECT_EQ(bar.paints - before, 4);
}
