#pragma once
// Small widgets for the toolkit tests, and the frame buffer they are painted into.

#include "RootProbe.h"
#include "draw/Canvas.h"
#include "draw/Raster.h"
#include "tests/support/PixelFrame.h"
#include "ui/Root.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kel::test {

// The toolkit reads its repaint switches from the environment, most of them once per process: these tests
// start without any of them, whatever the machine has set, and a test that wants one sets it itself.
inline const bool kRepaintSwitchesCleared = [] {
    for (const char* name : {"KEL_GUI_NOLAYER", "KEL_GUI_FULLDIRTY", "KEL_GUI_SINGLERECT",
                             "KEL_GUI_DEBUGRECTS", "KEL_GUI_TIMING", "KEL_GUI_WIDGETTIME"})
        unsetenv(name);
    return true;
}();

// A widget that fills its bounds with one colour and records what happens to it.
class Probe : public Widget {
public:
    explicit Probe(std::string n = {}, Rect b = {0, 0, 0, 0}, std::uint32_t c = 0xffcc3333u)
        : Widget(std::move(n)), colour(c) {
        bounds = b;
    }
    ~Probe() override {
        if (destroyed != nullptr)
            ++*destroyed;
    }

    std::uint32_t colour;
    int layouts = 0;
    int paints = 0;
    int* destroyed = nullptr;
    std::vector<std::string>* log = nullptr;
    std::function<void(Probe&, double)> onTick;
    std::function<void(Probe&)> onPaint;
    std::function<void(Probe&, bool)> onFocusHook;
    AccessInfo info;
    bool opaque = false;
    bool clips = false;
    bool ime = false;
    bool softKeyboard = false;
    ImeInfo imeData;
    std::vector<std::string> preedits;
    int surroundingDeletes = 0;

    void layout() override { ++layouts; }
    void tick(double dt) override {
        if (onTick)
            onTick(*this, dt);
        Widget::tick(dt);
    }
    void paint(Canvas& canvas, const Theme&) override {
        ++paints;
        raster::Context& ctx = canvas.current();
        ctx.setFillStyle(raster::Style(colour));
        ctx.fillRect(canvas.originX, canvas.originY, bounds.w, bounds.h);
        if (onPaint)
            onPaint(*this);
    }
    bool paintsOpaqueBackground() const override { return opaque; }
    bool clipsChildren() const override { return clips; }
    void onFocus(bool gained) override {
        if (log != nullptr)
            log->push_back(name + (gained ? " gained" : " lost") +
                           (hasFocus() ? " (has focus)" : " (no focus)"));
        if (onFocusHook)
            onFocusHook(*this, gained);
    }
    bool wantsIme() const override { return ime; }
    bool wantsSoftKeyboard() const override { return softKeyboard; }
    ImeInfo imeInfo() const override { return imeData; }
    void imePreedit(const std::string& text, int, int) override { preedits.push_back(text); }
    void imeDeleteSurrounding(unsigned, unsigned) override { ++surroundingDeletes; }
    AccessInfo access() const override { return info; }
};

inline std::unique_ptr<Probe> probe(std::string n = {}, Rect b = {0, 0, 0, 0},
                                    std::uint32_t c = 0xffcc3333u) {
    return std::make_unique<Probe>(std::move(n), b, c);
}

inline std::unique_ptr<Root> makeRoot(std::unique_ptr<Widget> content, Size base = {900, 660},
                                      float minScale = 1, float maxScale = 1) {
    return std::make_unique<Root>(std::move(content), base, std::make_unique<Theme>(), minScale, maxScale);
}

// Empties the Root's dirty list and the static layer's pending change, as a paint would.
inline void settle(Root& r) {
    RootProbe::settle(r);
}

inline void expectRect(const Rect& r, Rect e) {
    EXPECT_FLOAT_EQ(r.x, e.x);
    EXPECT_FLOAT_EQ(r.y, e.y);
    EXPECT_FLOAT_EQ(r.w, e.w);
    EXPECT_FLOAT_EQ(r.h, e.h);
}

} // namespace kel::test
