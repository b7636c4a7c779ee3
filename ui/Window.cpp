/*
 * Window and its Intern keep the mapping from the View's logical units to physical pixels:
 * physical() rounds logical × scale to at least one pixel, and every size, limit and fit method
 * converts through it. A size request, zoom or fit becomes a physical box, which
 * fittingLogicalSize turns into a logical size within the View's limits and aspect. applyNewSize
 * then passes that size to the View and the surface hints, and clamps again for windows fitted to
 * the work area. Opening links a child to its parent. closeNative and the destructor only hide the
 * window while native events are being handled or pumped, and retired Interns live on in a
 * process-wide list until Retired::flush.
 */
#include "ui/Window.h"

#include "draw/Zoom.h"
#include "platform/mac/Mac.h"
#include "ui/WindowIntern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kel {
namespace {

Window* g_standaloneMain = nullptr;

// At most this many scale-down steps of 5 % when a window does not fit its box.
constexpr int kScaleDownSteps = 40;
constexpr float kMinFitScale = 0.5f;

// Rejects NaN, infinities, zero, negative values and anything above kMaxScale.
bool usableScale(float s) {
    return std::isfinite(s) && s > 0 && s <= Window::kMaxScale;
}

// The environment is read once and the answer cached, so setting the variable later has no effect.
bool timingTrace() {
    static const bool on = std::getenv("KEL_GUI_TIMING") != nullptr;
    return on;
}

int limited(int v, int lo, int hi) {
    if (v < lo)
        return lo;
    return v > hi ? hi : v;
}

// start + offset held to the int range: an area or a parent near the end of the range cannot wrap a position
// around to the other end.
int offsetFrom(int start, int offset) {
    // The sum is taken in 64 bits and clamped: with start INT_MAX - 10 and offset 100 the result
    // is INT_MAX, not a negative wrap.
    const std::int64_t sum = std::int64_t(start) + offset;
    return int(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// ---- Intern: sizes ---------------------------------------------------------------------------------------

int Window::Intern::physical(float logical) const {
    // Never below one pixel: 100 logical units at scale 1.25 give 125, and 0.3 at scale 1 gives 1,
    // not 0.
    return std::max(1, int(std::lroundf(logical * scale)));
}

void Window::Intern::initSurface() {
    surface = nw::Surface::open();
    if (!surface)
        return;
    // handlingDepth counts nested event handling; closeNative and the destructor read it to defer
    // teardown until handle has returned.
    surface->onEvent([this](const nw::Event& e) {
        ++handlingDepth;
        handle(e);
        --handlingDepth;
    });
    surface->onRaw([](void*) { return false; });
    // Sizes the new surface from the logical size, which the constructor has already read from the
    // View.
    setSizeHints(false);
}

// keepNativeSize is true when the size came from the native side, so the surface is not told its
// own size again; the limits are refreshed in every case.
void Window::Intern::setSizeHints(bool keepNativeSize) const {
    if (!surface)
        return;
    const int pw = physical(float(width));
    const int ph = physical(float(height));
    if (!keepNativeSize)
        surface->setSize(unsigned(pw), unsigned(ph));
    if (view->resizable()) {
        int minW = 0, minH = 0, maxW = 0, maxH = 0;
        view->sizeLimits(minW, minH, maxW, maxH);
        const bool free = view->freeAspect();
        // For a fixed aspect, the logical width and height are passed as the ratio pair; zeros
        // mean a free aspect.
        surface->setLimits(physical(float(minW)), physical(float(minH)), physical(float(maxW)),
                           physical(float(maxH)), free ? 0 : std::uint32_t(std::max(0, width)),
                           free ? 0 : std::uint32_t(std::max(0, height)));
    } else {
        // A fixed-size View gets equal minimum and maximum, which pins the surface to its current
        // physical size.
        surface->setLimits(pw, ph, pw, ph, 0, 0);
    }
}

void Window::Intern::fittingLogicalSize(int pw, int ph, int& lw, int& lh) const {
    if (!view->resizable()) {
        lw = width;
        lh = height;
        return;
    }
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    view->sizeLimits(minW, minH, maxW, maxH);
    // The small epsilon keeps a quotient that floating point leaves just below an integer, such as
    // 199.9999999, from flooring to 199.
    const double fitW = std::floor(double(pw) / scale + 0.000001);
    if (view->freeAspect()) {
        lw = limited(int(fitW), minW, maxW);
        lh = limited(int(std::floor(double(ph) / scale + 0.000001)), minH, maxH);
        return;
    }
    int bw = 0, bh = 0;
    view->size(bw, bh);
    // The aspect comes from the View's current size; max(1, bh) avoids a division by zero.
    const double aspect = double(bw) / std::max(1, bh);
    const double hl = double(ph) / scale;
    // The start width is one above what the height box allows, and the loop below trims it. At
    // scale 1, with a 1000x300 box and a 400x200 View (aspect 2), w starts at 601, which gives h =
    // 301; one step brings it to 600x300.
    int w = std::max(1, int(std::min(std::ceil(hl * aspect) + 1, fitW)));
    w = limited(w, minW, maxW);
    auto heightOf = [&](int width) { return limited(int(std::lround(width / aspect)), minH, maxH); };
    int h = heightOf(w);
    // When the height hit a limit, the width is recomputed from the clamped height so the aspect
    // still holds.
    if (h == minH || h == maxH)
        w = limited(int(std::lround(h * aspect)), minW, maxW);
    // At most 64 one-unit steps, stopping at minW; the result can still be taller than the box
    // once a limit is reached.
    for (int i = 0; i < 64 && h > hl + 0.000001 && w > minW; ++i) {
        --w;
        h = heightOf(w);
    }
    lw = w;
    lh = h;
}

void Window::Intern::applyNewSize(int lw, int lh, bool fromNative) {
    // An unchanged size returns before any repaint or clamp, which also ends the chain of
    // applyNewSize, clampToWorkArea and shrinkToFit.
    if (lw == width && lh == height)
        return;
    if (timingTrace())
        std::fprintf(stderr, "KEL_GUI_SRC frame: new size %dx%d (was %dx%d)\n", lw, lh, width, height);
    width = lw;
    height = lh;
    view->setSize(lw, lh);
    setSizeHints(fromNative);
    if (open)
        repaint(false);
    // clamping is set while clampToWorkArea runs, so a resize made by the clamp does not start a
    // second one.
    if (fitToWork && !clamping)
        clampToWorkArea();
}

// Returns true only when the logical size actually changed; a fixed-size View, or one that already
// fits, is left alone.
bool Window::Intern::shrinkToFit(int availW, int availH) {
    const int pw = physical(float(width));
    const int ph = physical(float(height));
    if ((pw <= availW && ph <= availH) || !view->resizable())
        return false;
    int lw = width, lh = height;
    if (view->freeAspect()) {
        fittingLogicalSize(std::min(pw, availW), std::min(ph, availH), lw, lh);
    } else {
        int bw = 0, bh = 0;
        view->size(bw, bh);
        // The target is the widest physical width whose aspect height fits availH, capped at
        // availW.
        int target = std::min(int(std::floor(double(availH) * bw / std::max(1, bh))), availW);
        for (int i = 0; i < 64; ++i) {
            // The huge height box leaves the width as the only constraint on fittingLogicalSize.
            fittingLogicalSize(target, 1048576, lw, lh);
            if ((std::lroundf(float(lh) * scale) <= availH && std::lroundf(float(lw) * scale) <= availW) ||
                target < 2)
                break;
            // Each retry narrows the target by 0.5 %, and by at least 1: 1000 becomes 995, and 300
            // becomes 299.
            const int cut = target / 200;
            target = std::max(1, target - (cut < 2 ? 1 : cut));
        }
    }
    if (lw == width && lh == height)
        return false;
    applyNewSize(lw, lh, false);
    return true;
}

// Returns true whenever it lowered the scale, even if the window still exceeds the box afterwards.
bool Window::Intern::scaleDownToFit(int availW, int availH) {
    auto exceeds = [&] { return physical(float(width)) > availW || physical(float(height)) > availH; };
    if (!exceeds() || scale <= kMinFitScale)
        return false;
    for (int i = 0; i < kScaleDownSteps && exceeds() && scale > kMinFitScale; ++i) {
        scale = std::max(kMinFitScale, scale * 0.95f);
        view->setDisplayScale(scale);
        // shrinkToFit refreshes the hints itself when it resizes; otherwise they are refreshed
        // here for the new scale.
        if (!shrinkToFit(availW, availH))
            setSizeHints(false);
    }
    return true;
}

void Window::Intern::clampToWorkArea() {
    WorkArea area;
    if (!queryWorkArea(area))
        return;
    clamping = true;
    int aw = 0, ah = 0;
    // The logical size is shrunk first, and the scale is lowered only if that is not enough.
    availableBox(area, aw, ah);
    shrinkToFit(aw, ah);
    scaleDownToFit(aw, ah);
    clamping = false;
}

void Window::Intern::keepOnWorkArea() {
    if (!open || !surface)
        return;
    WorkArea area;
    int x = 0, y = 0, w = 0, h = 0;
    // Both the work area and the current frame are needed; without either, the window stays where
    // it is.
    if (!queryWorkArea(area) || !mac::windowFrame(surface->nativeView(), x, y, w, h))
        return;
    const int oldX = x, oldY = y;
    moveInside(area, x, y, w, h);
    if (x != oldX || y != oldY)
        surface->setPosition(x, y);
}

void Window::Intern::initialFit() {
    // Runs once per scale, because rescale clears initialFitDone, and only for a top-level window
    // that is not open and not already fitted to the work area.
    if (open || initialFitDone || fitToWork || parent != nullptr)
        return;
    initialFitDone = true;
    WorkArea area;
    if (queryWorkArea(area))
        shrinkToFit(std::max(1, area.w), std::max(1, area.h - area.h / 25));
}

void Window::Intern::installTouch() {
    // installTouch dereferences the surface, so each opener calls it only after realize has
    // succeeded.
    mac::enableMagnify(surface->nativeView(), [this](int steps) { zoom::step(steps, requestedScale); });
}

void Window::Intern::adoptScale(float s) {
    // The size hints are not updated here; callers follow with setSizeHints once the new scale is
    // in place.
    scale = s;
    view->setDisplayScale(s);
}

// ---- Window: construction and life
// -------------------------------------------------------------------------

Window::Window(std::unique_ptr<View> view) : d(std::make_unique<Intern>()) {
    d->view = std::move(view);
    // requestedScale is the requested setting, and scale the value zoom::resolve gives for it;
    // physical() uses only scale.
    d->requestedScale = zoom::detectAutoFactor();
    d->scale = zoom::resolve(d->requestedScale);
    // The logical size must be set before initSurface, whose setSizeHints converts it to pixels.
    d->view->size(d->width, d->height);
    d->initSurface();
    d->view->setDisplayScale(d->scale);

    View& v = *d->view;
    // The View asks in logical units; the request is converted to pixels for the host's callback,
    // or for setSizePhysical when none is set.
    v.requestSize = [this](int w, int h) {
        int pw = int(std::lroundf(float(w) * d->scale));
        int ph = int(std::lroundf(float(h) * d->scale));
        if (d->onResizeRequested)
            d->onResizeRequested(pw, ph);
        else
            setSizePhysical(pw, ph);
    };
    // A zoom change rescales this window and requests the new size; the destructor removes the
    // listener.
    d->zoomListener = zoom::addListener([this] { rescale(true); });
    v.hostWindow = [this] { return this; };
    v.clipboardText = [this] { return clipboardText(); };
    v.setClipboardText = [this](const std::string& text) { return setClipboardText(text); };
    v.setClipboardFiles = [this](const std::vector<std::string>& paths, bool cut) {
        return setClipboardFiles(paths, cut);
    };
    v.beginFileDrag = [this](std::vector<std::string> paths, std::function<void(bool)> done) {
        if (!d->dragSource)
            d->dragSource = std::make_unique<FileDragSource>();
        // The drag source is created on first use; pointerDown is cleared only when the drag
        // actually starts.
        const bool started = d->dragSource->begin(std::move(paths), std::move(done), true);
        if (started)
            d->pointerDown = false;
        return started;
    };
}

Window::~Window() {
    if (g_standaloneMain == this)
        g_standaloneMain = nullptr;
    zoom::removeListener(d->zoomListener);
    // Inside event handling or a pump, the Intern is retired and parked in the global list instead
    // of destroyed, so the running handler keeps valid state until flush.
    if (d->handlingDepth > 0 || d->pumpDepth > 0) {
        d->retire(*this);
        detail::retired().interns.push_back(std::move(d));
        return;
    }
    if (!d->children.empty())
        d->view.reset();
    d->destroying = true;
    closeNative();
}

void Window::Intern::retire(Window& owner) {
    retired = true;
    destroying = true;
    closePending = false;
    modal = false;
    std::vector<Window*> list;
    // The list is swapped out and each child's parent cleared first, so a child's closeNative
    // neither edits this list during the loop nor looks for itself in it.
    list.swap(children);
    for (Window* child : list)
        child->d->parent = nullptr;
    for (Window* child : list)
        child->closeNative();
    if (parent != nullptr) {
        auto& siblings = parent->d->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner), siblings.end());
        // The parent takes the keyboard back when this window was modal or had the keyboard.
        if (refocusParent || focused)
            parent->d->takeKeyboard();
        parent = nullptr;
    }
    if (open && surface)
        surface->hide();
    // The View's host callbacks point at the Window that is gone.
    if (view) {
        view->requestSize = nullptr;
        view->beginFileDrag = nullptr;
        view->hostWindow = nullptr;
        view->clipboardText = nullptr;
        view->setClipboardText = nullptr;
        view->setClipboardFiles = nullptr;
    }
}

namespace detail {

Retired& retired() {
    static Retired r;
    return r;
}

void Retired::flush() {
    // Destroying retired state destroys its dialogs and their windows, which retire nothing more while no
    // pump runs; the loop stays safe if one does.
    while (!interns.empty()) {
        // Swapping takes the current batch out, so Interns retired while it is destroyed land in
        // the fresh list and are handled in the next round.
        std::vector<std::unique_ptr<Window::Intern>> batch;
        batch.swap(interns);
        batch.clear();
    }
}

} // namespace detail

// ---- Opening ----------------------------------------------------------------------------------------------

bool Window::openStandalone(const Text& title) {
    // Recorded before the checks, so a refused open still makes this window the standalone main.
    g_standaloneMain = this;
    if (d->open || !d->surface)
        return false;
    d->surface->setTitle(title.str());
    if (!d->surface->realize())
        return false;
    d->installTouch();
    d->open = true;
    d->repaint(false);
    return true;
}

bool Window::openChild(Window& parent, const Text& title, ChildStyle style) {
    // Refuses self-parenting, a window that already has a parent, and a parent that is not open.
    if (d->open || &parent == this || d->parent != nullptr || !parent.d->open || !d->surface)
        return false;
    // The child takes the parent's effective scale and matching hints before it is realized.
    d->adoptScale(parent.d->scale);
    d->setSizeHints(false);
    d->surface->setTitle(title.str());
    d->surface->setRole((style & kChildDialog) != 0 ? nw::Role::Dialog : nw::Role::Utility);
    const std::uintptr_t parentView = parent.d->surface ? parent.d->surface->nativeView() : 0;
    if (parentView != 0) {
        d->surface->setTransientFor(mac::windowOf(parentView));
        int x = 0, y = 0, w = 0, h = 0;
        if (mac::windowFrame(parentView, x, y, w, h)) {
            // Centres the child on the parent's frame: with a parent at x 100 and 800 wide and a
            // child 400 wide, px is 300; below 1 it becomes 0.
            const int px = offsetFrom(x, (w - d->physical(float(d->width))) / 2);
            const int py = offsetFrom(y, (h - d->physical(float(d->height))) / 2);
            d->surface->setPosition(px < 1 ? 0 : px, py < 1 ? 0 : py);
        }
    }
    if (!d->surface->realize())
        return false;
    d->installTouch();
    d->open = true;
    d->parent = &parent;
    // A modal child is also marked to hand the keyboard back when it closes.
    d->modal = d->refocusParent = (style & kChildModal) != 0;
    parent.d->children.push_back(this);
    d->repaint(false);
    return true;
}

bool Window::embedInto(std::uintptr_t hostView) {
    if (d->open || !d->surface)
        return false;
    d->initialFit();
    d->surface->setParent(hostView);
    if (!d->surface->realize())
        return false;
    d->installTouch();
    d->open = true;
    d->repaint(false);
    return true;
}

// ---- Visibility and relations
// -------------------------------------------------------------------------------

void Window::show() {
    // A closed window skips its own surface but still shows those children that want to be
    // visible.
    if (d->open) {
        d->wantVisible = true;
        d->surface->show(false);
        d->surface->invalidate();
    }
    for (Window* child : d->children)
        if (child->d->wantVisible)
            child->show();
}

void Window::hide() {
    // Children keep their own wantVisible, so a later show brings back exactly those that were
    // visible.
    d->wantVisible = false;
    if (!d->open)
        return;
    d->surface->hide();
    for (Window* child : d->children)
        if (child->d->open)
            child->d->surface->hide();
}

void Window::raise() {
    if (!d->open)
        return;
    d->wantVisible = true;
    d->surface->show(true);
    // Native modality is applied once; modalApplied stays set on later raises.
    if (d->modal && !d->modalApplied) {
        d->surface->setModal();
        d->modalApplied = true;
    }
    d->surface->takeFocus();
}

void Window::closeNative() {
    // closing guards against re-entry through the recursive closes of children.
    if (d->closing)
        return;
    // While events are handled, the window is only hidden; closePending leaves the rest of the
    // close for later.
    if (d->handlingDepth > 0) {
        d->closePending = true;
        // Hiding takes the keyboard away before the close completes.
        d->refocusParent = d->refocusParent || d->focused;
        d->modal = false;
        if (d->open)
            d->surface->hide();
        return;
    }
    d->closing = true;
    std::vector<Window*> children;
    children.swap(d->children);
    for (Window* child : children)
        child->d->parent = nullptr;
    for (Window* child : children)
        child->closeNative();
    if (Window* parent = d->parent) {
        d->parent = nullptr;
        auto& list = parent->d->children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (d->refocusParent || d->focused)
            parent->d->takeKeyboard();
    }
    if (d->open && d->surface) {
        d->surface->unrealize();
        d->open = false;
    }
    d->closing = false;
}

bool Window::isOpen() const {
    return d->open;
}
Window* Window::parentWindow() const {
    return d->parent;
}
std::size_t Window::childCount() const {
    return d->children.size();
}
bool Window::inputBlocked() const {
    return d->modalChild() != nullptr;
}
void Window::adoptDialog(std::shared_ptr<DialogWindow> dialog) {
    if (dialog)
        d->dialogs.push_back(std::move(dialog));
}

Window* Window::standaloneMain() {
    return g_standaloneMain;
}

void Window::restoreStandaloneMain(Window* w) {
    if (w != nullptr)
        g_standaloneMain = w;
}

std::uintptr_t Window::nativeWindow() const {
    return d->open && d->surface ? d->surface->nativeView() : 0;
}

void Window::onCloseRequested(std::function<void()> f) {
    d->onCloseRequested = std::move(f);
}
void Window::onResizeRequested(std::function<void(int, int)> f) {
    d->onResizeRequested = std::move(f);
}
void Window::onPumped(std::function<void()> f) {
    d->onPumped = std::move(f);
}
void Window::onFocusChanged(std::function<void(bool)> f) {
    d->onFocusChanged = std::move(f);
}
void Window::onKeyFilter(std::function<bool(const Event&)> f) {
    d->onKeyFilter = std::move(f);
}

// ---- Sizes and scale --------------------------------------------------------------------------------------

void Window::sizeLogical(int& w, int& h) const {
    w = d->width;
    h = d->height;
}

void Window::sizePhysical(int& w, int& h) const {
    d->initialFit();
    w = d->physical(float(d->width));
    h = d->physical(float(d->height));
}

// Both in and out: a box goes in, and the size actually taken comes out. At scale 2, a free-aspect
// box of 801x601 gives logical 400x300 and returns 800x600.
void Window::setSizePhysical(int& w, int& h) {
    if (timingTrace())
        std::fprintf(stderr, "KEL_GUI_SRC frame: host set_size %dx%d\n", w, h);
    int lw = 0, lh = 0;
    d->fittingLogicalSize(w, h, lw, lh);
    d->applyNewSize(lw, lh, false);
    w = d->physical(float(d->width));
    h = d->physical(float(d->height));
}

void Window::sizeLimitsPhysical(int& minW, int& minH, int& maxW, int& maxH) const {
    int a = 0, b = 0, c = 0, e = 0;
    d->view->sizeLimits(a, b, c, e);
    minW = d->physical(float(a));
    minH = d->physical(float(b));
    maxW = d->physical(float(c));
    maxH = d->physical(float(e));
}

void Window::fitSizePhysical(int& w, int& h) const {
    int lw = 0, lh = 0;
    d->fittingLogicalSize(w, h, lw, lh);
    w = d->physical(float(lw));
    h = d->physical(float(lh));
}

// The requested scale is resolved again first, which can undo an earlier scale-down; the box is
// then restored before each step because setSizePhysical overwrites w and h.
void Window::fitIntoPhysical(int& w, int& h) {
    const int boxW = w, boxH = h;
    const float start = d->scale;
    const float s = zoom::resolve(d->requestedScale);
    if (usableScale(s) && s != d->scale) {
        d->adoptScale(s);
        d->setSizeHints(false);
    }
    setSizePhysical(w, h);
    for (int i = 0; i < kScaleDownSteps && (w > boxW || h > boxH) && d->scale > kMinFitScale; ++i) {
        d->adoptScale(std::max(kMinFitScale, d->scale * 0.95f));
        d->setSizeHints(false);
        w = boxW;
        h = boxH;
        setSizePhysical(w, h);
    }
    // The View is repainted only when the scale changed.
    if (d->scale != start && d->open) {
        d->view->invalidateAll();
        d->repaint(false);
    }
    w = d->physical(float(d->width));
    h = d->physical(float(d->height));
}

void Window::fitEmbeddedStart() const {
    d->initialFit();
}
bool Window::resizable() const {
    return d->view->resizable();
}
float Window::hiDpi() const {
    return d->scale;
}

void Window::setHiDpi(float f) {
    if (!usableScale(f))
        return;
    d->requestedScale = f;
    rescale(false);
}

void Window::rescale(bool requestSize) {
    const float s = zoom::resolve(d->requestedScale);
    // An unchanged scale returns early, and the children are not visited either.
    if (!usableScale(s) || s == d->scale)
        return;
    d->adoptScale(s);
    if (d->view->resizable()) {
        int lw = 0, lh = 0;
        // The box is the current logical size at the new scale, so the logical size is kept, apart
        // from limits and aspect rounding.
        d->fittingLogicalSize(int(std::lroundf(float(d->width) * s)), int(std::lroundf(float(d->height) * s)),
                              lw, lh);
        if (lw != d->width || lh != d->height)
            d->applyNewSize(lw, lh, false);
    }
    // A window fitted to the work area stays inside it at any zoom, also when its View cannot shrink.
    if (d->fitToWork && !d->clamping)
        d->clampToWorkArea();
    // Cleared so the next initialFit fits again at the new scale.
    d->initialFitDone = false;
    d->setSizeHints(false);
    if (d->open) {
        d->view->invalidateAll();
        d->repaint(false);
    }
    // Children inherit only a positive requested scale; iterating a copy keeps a child's rescale
    // from disturbing the loop.
    if (d->requestedScale > 0)
        for (Window* child : std::vector<Window*>(d->children)) {
            child->d->requestedScale = d->requestedScale;
            child->rescale(false);
        }
    // The zoom listener passes true, so the new physical size reaches the host or the surface.
    if (requestSize) {
        d->initialFit();
        int pw = d->physical(float(d->width));
        int ph = d->physical(float(d->height));
        if (d->onResizeRequested) {
            d->onResizeRequested(pw, ph);
        } else {
            setSizePhysical(pw, ph);
            // A zoom grows the window from its top-left corner; it may reach past the screen's edge.
            d->keepOnWorkArea();
        }
    }
}

bool Window::fitToWorkArea() {
    WorkArea area;
    // Works only before opening; fitToWork makes later resizes and zooms clamp to the work area
    // again.
    if (d->open || !queryWorkArea(area))
        return false;
    int aw = 0, ah = 0;
    availableBox(area, aw, ah);
    d->fitToWork = true;
    bool changed = d->shrinkToFit(aw, ah);
    // The call comes before the ||, so the scale is still lowered even when shrinking already
    // changed the size.
    changed = d->scaleDownToFit(aw, ah) || changed;
    if (d->surface) {
        const int dx = (area.w - d->physical(float(d->width))) / 2;
        const int dy = (area.h - d->physical(float(d->height))) / 2;
        // Centres on the work area, with no offset below 0.
        d->surface->setPosition(offsetFrom(area.x, dx < 1 ? 0 : dx), offsetFrom(area.y, dy < 1 ? 0 : dy));
    }
    return changed;
}

const raster::Image& Window::frameBuffer() const {
    return d->frame;
}
const Window::PresentStats& Window::presentStats() const {
    return d->stats;
}

} // namespace kel
