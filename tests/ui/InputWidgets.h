/*
 * Recorder and PushButton derive from Probe and append lines to its log through note. Driver owns
 * a Root built by makeRoot and installs a clock that reads its own now field, so timed behaviour
 * depends only on the value the test sets. Each Driver call builds one Event and hands it to
 * Root::event, and tick and wait advance the Root's time.
 */
#pragma once
// Widgets and a window stand-in for the input tests: a recorder that logs what reaches it, a button-like
// widget, and a root fixture that sends window events with a clock the test moves.

#include "TestWidgets.h"

#include "ui/Event.h"
#include "ui/Root.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kel::test {

// Gives the word used in Recorder's log lines; "?" is returned only for a value outside the five
// listed actions.
inline const char* actionName(PointerAction a) {
    switch (a) {
    case PointerAction::Press:
        return "press";
    case PointerAction::Release:
        return "release";
    case PointerAction::Move:
        return "move";
    case PointerAction::Wheel:
        return "wheel";
    case PointerAction::DoublePress:
        return "double";
    }
    return "?";
}

// Logs every pointer and key event as "name action x,y bN" or "name key K cC", in widget-local units.
class Recorder : public Probe {
public:
    explicit Recorder(std::string n, Rect b = {0, 0, 0, 0}, bool focus = false) : Probe(std::move(n), b) {
        focusable = focus;
    }
    // Each handler returns one of these flags, so a test chooses per Recorder which events it
    // claims; wheel events read takesWheel and every other pointer action reads takesPointer.
    bool takesPointer = false; // presses, releases, moves and double presses
    bool takesWheel = false;
    bool takesKeys = false;
    bool wantsFiles = false;
    bool wantsText = false;
    std::string tip;
    // The hook runs after the line is logged and before the flag is returned, so it can change a
    // flag that decides this very event's result.
    std::function<void(Recorder&, const PointerEvent&)> pointerHook; // runs before the result is given
    std::function<void(Recorder&, const KeyEvent&)> keyHook;
    std::function<void(Recorder&)> dropHook;

    bool onPointer(const PointerEvent& e) override {
        char buf[96];
        // %g keeps logged coordinates short: 12 prints as 12 and 12.5 as 12.5, so expected strings
        // stay simple.
        std::snprintf(buf, sizeof buf, " %s %g,%g b%d", actionName(e.action), double(e.x), double(e.y),
                      int(e.button));
        // Only wheel lines gain a delta, cut to an int, so a delta of 3.7 logs as d3.
        note(name + buf + (e.action == PointerAction::Wheel ? " d" + std::to_string(int(e.delta)) : ""));
        if (pointerHook)
            pointerHook(*this, e);
        return e.action == PointerAction::Wheel ? takesWheel : takesPointer;
    }
    bool onKey(const KeyEvent& k) override {
        note(name + " key " + std::to_string(int(k.key)) + " c" + std::to_string(k.character) +
             (k.shift ? " shift" : "") + (k.alt ? " alt" : "") + (k.ctrl ? " ctrl" : "") +
             (k.repeat ? " repeat" : ""));
        if (keyHook)
            keyHook(*this, k);
        return takesKeys;
    }
    bool onKeyUp(const KeyEvent& k) override {
        note(name + " up " + std::to_string(int(k.key)) + " c" + std::to_string(k.character));
        return takesKeys;
    }
    void scrollRectIntoView(const Rect& r) override {
        char buf[96];
        std::snprintf(buf, sizeof buf, " scroll %g,%g %gx%g", double(r.x), double(r.y), double(r.w),
                      double(r.h));
        note(name + buf);
    }
    bool wantsFileDrop(const std::vector<std::string>&) const override { return wantsFiles; }
    void fileDragEnter(const std::vector<std::string>&, Point p) override { noteAt(" enter", p); }
    void fileDragMove(Point p) override { noteAt(" over", p); }
    // The drop hook runs after "exit" is logged, so the exit line comes before anything the hook
    // logs.
    void fileDragExit() override {
        note(name + " exit");
        if (dropHook)
            dropHook(*this);
    }
    void filesDropped(const std::vector<std::string>& paths, Point p) override {
        noteAt(" dropped " + std::to_string(paths.size()), p);
    }
    bool wantsTextDrop() const override { return wantsText; }
    void textDropped(const std::string& text, Point p) override { noteAt(" text " + text, p); }
    std::string tooltip() const override { return tip; }

private:
    // Without a log attached, lines are dropped, so a Recorder also works outside a logging test.
    void note(std::string line) {
        if (log != nullptr)
            log->push_back(std::move(line));
    }
    void noteAt(const std::string& what, Point p) {
        char buf[48];
        std::snprintf(buf, sizeof buf, " %g,%g", double(p.x), double(p.y));
        note(name + what + buf);
    }
};

// Acts like a button: a press arms it, a release inside it clicks; Space and Return click once per
// keystroke, whatever the key repeat sends.
class PushButton : public Probe {
public:
    explicit PushButton(std::string n, Rect b) : Probe(std::move(n), b) { focusable = true; }
    bool pressed = false;
    int clicks = 0;
    int releasesSeen = 0;
    std::function<void(PushButton&)> onClick;

    bool onPointer(const PointerEvent& e) override {
        // Only button 0 arms the widget, whether by a press or a double press; other buttons fall
        // through and return false.
        if ((e.action == PointerAction::Press || e.action == PointerAction::DoublePress) && e.button == 0) {
            pressed = true;
            return true;
        }
        if (e.action == PointerAction::Release) {
            ++releasesSeen;
            // The check is half-open in widget-local units: with bounds.w 100, a release at x 99.9
            // is inside and at x 100 is outside.
            const bool inside = e.x >= 0 && e.y >= 0 && e.x < bounds.w && e.y < bounds.h;
            if (pressed && inside)
                click();
            // Every release disarms, so a second release without a fresh press never clicks;
            // releasesSeen counts all releases, inside or not.
            pressed = false;
            return true;
        }
        return false;
    }
    bool onKey(const KeyEvent& k) override {
        if (k.key != Key::Space && k.key != Key::Enter)
            return false;
        // Repeats are still consumed but don't click, so holding Space gives exactly one click.
        if (!k.repeat)
            click();
        return true;
    }

private:
    void click() {
        ++clicks;
        if (onClick)
            onClick(*this);
    }
};

// Sends window events to a Root at a time the test sets.
struct Driver {
    std::unique_ptr<Root> root;
    // Milliseconds, since wait adds its ms argument to it.
    double now = 10000;

    explicit Driver(std::unique_ptr<Widget> content) : root(makeRoot(std::move(content))) {
        // The clock reads now through this, so the Root always sees the latest value the test set;
        // the Driver must stay at its address while root uses that clock.
        RootProbe::setClock(*root, [this] { return now; });
    }
    void send(Event e) { root->event(e); }
    void pointer(EventType type, float x, float y, int button = 0) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.button = button;
        send(e);
    }
    void press(float x, float y, int button = 0) { pointer(EventType::Press, x, y, button); }
    void release(float x, float y, int button = 0) { pointer(EventType::Release, x, y, button); }
    // Press and release go out at the same point and the same clock time, with no tick between
    // them.
    void click(float x, float y) {
        press(x, y);
        release(x, y);
    }
    void move(float x, float y) { pointer(EventType::Move, x, y); }
    void wheel(float x, float y, float delta) {
        Event e;
        e.type = EventType::Wheel;
        e.x = x;
        e.y = y;
        e.delta = delta;
        send(e);
    }
    void key(EventKey k, bool shift = false, bool repeat = false) {
        Event e;
        e.type = EventType::KeyDown;
        e.key = k;
        e.shift = shift;
        e.repeat = repeat;
        send(e);
    }
    void text(std::uint32_t c) {
        Event e;
        e.type = EventType::Text;
        e.character = c;
        send(e);
    }
    void window(EventType type) {
        Event e;
        e.type = type;
        send(e);
    }
    void tick() { root->tick(now); }
    // Moves the clock on in steps of a window's turn, ticking at each.
    void wait(double ms) {
        const double end = now + ms;
        // The strict < leaves the last step to the final tick: wait(40) from 10000 ticks at 10016
        // and 10032, then at 10040; wait(0) or wait(10) tick once, at the end.
        while (now + 16 < end) {
            now += 16;
            tick();
        }
        now = end;
        tick();
    }
};

} // namespace kel::test
