#pragma once
// The Window's private state, shared by its two sources. Not for use outside ui/Window*.cpp.

#include "platform/mac/FileDragSource.h"
#include "platform/mac/Surface.h"
#include "ui/Window.h"

#include <functional>
#include <memory>
#include <vector>

namespace kel {

struct Window::Intern {
    // The surface goes first: no native event may reach a half-destroyed window.
    ~Intern() { surface.reset(); }

    std::unique_ptr<View> view;
    std::unique_ptr<nw::Surface> surface;
    raster::Image frame;
    bool inExpose = false;
    bool uploadPending = false;
    // Rectangles painted outside an Expose, shown by the next Expose we asked for; all of the buffer when
    // `pendingAll` is set.
    std::vector<raster::RectI> pendingRects;
    bool pendingAll = false;
    float requestedScale = 1;
    float scale = 1;
    int zoomListener = 0;
    int width = 0, height = 0;
    bool open = false;
    bool clamping = false;
    bool fitToWork = false;
    bool initialFitDone = false;
    bool pointerDown = false;
    std::unique_ptr<FileDragSource> dragSource;
    bool fileDragActive = false;
    float dragX = 0, dragY = 0;
    std::function<void()> onCloseRequested;
    std::function<void(int, int)> onResizeRequested;
    Window* parent = nullptr;
    std::vector<Window*> children;
    std::vector<std::shared_ptr<DialogWindow>> dialogs;
    bool modal = false;
    bool refocusParent = false;
    bool focused = false; // the native window has the keyboard: the parent takes it when this child closes
    bool modalApplied = false;
    bool wantVisible = false;
    bool closing = false;
    bool destroying = false;
    int handlingDepth = 0;
    int pumpDepth = 0; // nesting of this window's own pump
    bool closePending = false;
    // The Window was destroyed while it handled its own events or pumped: this state outlives it until the
    // outermost pump ends, hidden, cut off from its parent and children, and deaf to further events.
    bool retired = false;
    std::function<void()> onPumped;
    double busyUntil = 0;
    std::function<void(bool)> onFocusChanged;
    std::function<bool(const Event&)> onKeyFilter;
    PresentStats stats;

    // Sizes (Window.cpp)
    int physical(float logical) const;
    void initSurface();
    void setSizeHints(bool keepNativeSize) const;
    void fittingLogicalSize(int pw, int ph, int& lw, int& lh) const;
    void applyNewSize(int lw, int lh, bool fromNative);
    bool shrinkToFit(int availW, int availH);
    // Lowers the scale in 5 % steps, not below 0.5, while the window exceeds the box; true when it did.
    bool scaleDownToFit(int availW, int availH);
    void clampToWorkArea();
    // Moves the open window the shortest way into the work area when its frame reaches past it.
    void keepOnWorkArea();
    void initialFit();
    void installTouch();
    void adoptScale(float s);

    // Run time (WindowEvents.cpp)
    void handle(const nw::Event& e);
    void handleKey(const nw::Event& e);
    void handleDragOver();
    void handleDrop(const nw::Event& e);
    void handleExpose(const nw::Event& e);
    Window* modalChild() const;
    // Gives this open window the keyboard, or hands it on to the latest modal child that still blocks it.
    void takeKeyboard();
    // Drops the adopted dialogs that are no longer open; they may take their windows with them.
    void dropFinishedDialogs();
    // What the destructor of a busy Window does at once; the rest waits for the end of the pump.
    void retire(Window& owner);
    bool blocked(const nw::Event& e);
    void repaint(bool partial);
    // Shows (x, y, w, h) of the frame buffer; w < 0 means all of it.
    void upload(int x, int y, int w, int h);
    void syncImeRect();
};

namespace detail {

// Pumps running now, over every Window, and the retired state of Windows destroyed while busy. The retired
// state goes when the outermost pump ends.
struct Retired {
    int pumps = 0;
    std::vector<std::unique_ptr<Window::Intern>> interns;
    void flush();
};
Retired& retired();

} // namespace detail

} // namespace kel
