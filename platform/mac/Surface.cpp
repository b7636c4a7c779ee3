// The native surface: settings before and after the window exists, realize and tear-down, the event pump that
// routes the host's records to their surfaces, and the Impl operations the view calls.

#include "platform/mac/Surface.h"

#include "platform/mac/KelView.h"
#include "platform/mac/Mac.h"
#include "platform/mac/SurfaceImpl.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kel::nw {
namespace {

// Realized surfaces by host window id: one host queue serves every window.
std::map<uint32_t, Surface::Impl*>& liveSurfaces() {
    // A function-local static, so the map exists before the first realize. realize adds each
    // surface under its host window id and unrealize removes it, so a lookup reaches only surfaces
    // that are currently realized.
    static std::map<uint32_t, Surface::Impl*> m;
    return m;
}

// The first main surface realized: it receives the application's Quit.
Surface::Impl* g_mainTop = nullptr;
// An update() is running: views torn down meanwhile are kept until it ends, as a handler may run inside them.
bool g_inside = false;
// Views unrealized while g_inside is set are parked here instead of destroyed, because the record
// being dispatched may still be running inside that view. update() clears the list after its poll
// loop, when no view code is on the stack.
std::vector<std::unique_ptr<KelView>>& retiredViews() {
    static std::vector<std::unique_ptr<KelView>> v;
    return v;
}

// Terminate goes to applicationQuit whatever its window id. Every other record is matched by
// window id and handed to that surface's view, which turns it into Events. A record for a window
// unrealized earlier in the same poll batch finds no entry and is dropped.
void dispatch(const host::InputEvent& e) {
    if (e.type == host::InputType::Terminate) {
        applicationQuit();
        return;
    }
    auto& live = liveSurfaces();
    auto it = live.find(e.window);
    if (it == live.end() || !it->second->view)
        return; // its surface is gone
    KelView* view = it->second->view.get();
    view->handle(e);
}

} // namespace

// Linear search over the realized surfaces, comparing view pointers as integers. A handle of an
// unrealized or destroyed surface gives null, which is how drawBuffer, windowFrame and
// enableMagnify refuse stale handles.
Surface::Impl* implOfView(uintptr_t view) {
    for (auto& [id, impl] : liveSurfaces())
        if (reinterpret_cast<uintptr_t>(impl->view.get()) == view)
            return impl;
    return nullptr;
}

// The same search keyed by the host window pointer that kel::mac::windowOf hands out.
// attachToParent resolves transientFor through it, so a parent unrealized since setTransientFor is
// simply not found.
Surface::Impl* implOfWindow(uintptr_t window) {
    for (auto& [id, impl] : liveSurfaces())
        if (reinterpret_cast<uintptr_t>(impl->window.get()) == window)
            return impl;
    return nullptr;
}

// Sends a Close instead of ending the program, so the main surface's handler decides what happens.
// With no main surface realized, the request is dropped.
void applicationQuit() {
    if (g_mainTop)
        g_mainTop->sendSimple(Kind::Close, 0, 0, 0);
}

// --- Impl ---

Surface::Impl::~Impl() {
    *alive = false;
}

// The window's backing scale once realized, the main screen's before that. Both are held at 1 or
// more, so a reported 0 becomes 1 and the divisions by this value in setSize, applyLimits and
// realize never divide by zero.
float Surface::Impl::scale() const {
    if (window)
        return std::max(1.0f, float(window->backingScale()));
    return std::max(1.0f, kel::mac::mainScreenScale());
}

// host is null before realize and after unrealize; the current host supplies the time then.
double Surface::Impl::now() const {
    return host ? host->uptime() : host::current().uptime();
}

// A local copy of the shared alive flag is taken first. If the handler destroys the surface, ~Impl
// sets the flag false and the copy keeps the bool readable. The handler is copied too: a handler
// that calls onEvent would otherwise destroy the std::function it is running in.
bool Surface::Impl::deliver(const Event& e) {
    const auto token = alive;
    if (eventHandler) {
        const auto handler = eventHandler; // the handler may replace itself
        handler(e);
    }
    return *token;
}

// Only kind, position, modifiers and time are set; every other field keeps Event's defaults.
bool Surface::Impl::sendSimple(Kind kind, double x, double y, unsigned mods) {
    Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.mods = mods;
    e.time = now();
    return deliver(e);
}

// Converts the view's frame from points to pixels, e.g. 400.4 points wide at scale 2 gives
// round(800.8) = 801. A Resize goes out only when the result differs from width/height. setSize
// stores those first, so a size the program set itself is not reported back. Returns true when
// nothing was delivered.
bool Surface::Impl::sendResize() {
    if (!view || !window)
        return true;
    const float s = scale();
    // Negative values are clamped to 0 before the conversion, since converting a negative double
    // to uint32_t is undefined.
    const auto w = uint32_t(std::max(0.0, std::round(view->frameWidth() * s)));
    const auto h = uint32_t(std::max(0.0, std::round(view->frameHeight() * s)));
    if (w == width && h == height)
        return true; // the echo of a size this program set
    width = w;
    height = h;
    Event e;
    e.kind = Kind::Resize;
    e.w = w;
    e.h = h;
    return deliver(e);
}

// Limits are stored in pixels, but the window takes points: minWidth 800 at scale 2 becomes 400. 0
// is passed through as no limit. A maximum is passed only when both of its sides are set, a
// minimum when either is. The aspect values are not passed.
void Surface::Impl::applyLimits() {
    if (!window)
        return;
    const float s = scale();
    double minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (minWidth || minHeight) {
        minW = minWidth / s;
        minH = minHeight / s;
    }
    if (maxWidth && maxHeight) {
        maxW = maxWidth / s;
        maxH = maxHeight / s;
    }
    window->setLimits(minW, minH, maxW, maxH);
    // Fixed means a nonzero min width and min equal to max on both sides, e.g. 300x200 to 300x200;
    // such a window loses resizing. Otherwise only a Main window is made resizable again; Dialog
    // and Utility windows keep what they have.
    const bool fixed = minWidth != 0 && minWidth == maxWidth && minHeight == maxHeight;
    if (fixed)
        window->setResizable(false);
    else if (role == Role::Main)
        window->setResizable(true);
}

// The handle is resolved here, not in setTransientFor. Nothing happens when the parent is not
// realized, is this surface, or is not visible. show calls this each time, and setModal calls it
// again while shown. modal takes the place of plain transient.
void Surface::Impl::attachToParent() {
    if (!window)
        return;
    Impl* parent = implOfWindow(transientFor);
    if (!parent || parent == this || !parent->window->visible())
        return;
    if (modal)
        window->setModalFor(parent->window.get());
    else
        window->setTransientFor(parent->window.get());
}

// Text is queued with its timestamp taken now, not delivered at once; flushTextEvents delivers it
// later.
void Surface::Impl::deliverText(unsigned codepoint, unsigned mods) {
    Event e;
    e.kind = Kind::Text;
    e.codepoint = codepoint;
    e.text = utf8Of(codepoint);
    e.mods = mods;
    e.time = now();
    textQueue.push_back(std::move(e));
}

// The queue is swapped out first, so text queued by a handler during delivery goes into the fresh
// textQueue rather than the vector being iterated. Delivery stops at the first event after which
// the surface is gone; the rest are dropped, since its members must not be touched then.
bool Surface::Impl::flushTextEvents() {
    std::vector<Event> queue;
    queue.swap(textQueue);
    for (const Event& e : queue)
        if (!deliver(e))
            return false;
    return true;
}

// --- Surface ---

std::unique_ptr<Surface> Surface::open() {
    return std::make_unique<Surface>();
}

Surface::Surface() : impl_(std::make_unique<Impl>()) {}

// Unrealizes before impl_ is destroyed, so the live map and the pinch registration no longer point
// at this Impl.
Surface::~Surface() {
    unrealize();
}

void Surface::onEvent(std::function<void(const Event&)> handler) {
    impl_->eventHandler = std::move(handler);
}

// The filter is dropped unused.
void Surface::onRaw(std::function<bool(void*)>) {}

void Surface::setTitle(const std::string& utf8) {
    // Stored so realize uses it for a window created later.
    impl_->title = utf8;
    if (impl_->window)
        impl_->window->setTitle(utf8);
}

void Surface::setRole(Role role) {
    // Read by realize, and by applyLimits to decide whether resizing is given back.
    impl_->role = role;
}

// The size is stored before the realized check, so realize creates the window at this size. While
// realized, applyingSize is set around both calls so the view can tell that the frame change comes
// from the program.
void Surface::setSize(unsigned w, unsigned h) {
    impl_->width = w;
    impl_->height = h;
    if (!impl_->view)
        return;
    const float s = impl_->scale();
    impl_->applyingSize = true;
    impl_->window->setContentSize(w / s, h / s);
    impl_->view->setFrameSizeFromProgram(w / s, h / s);
    impl_->applyingSize = false;
}

// Stored even without a window, where applyLimits returns at once; realize applies them when the
// window exists.
void Surface::setLimits(uint32_t minW, uint32_t minH, uint32_t maxW, uint32_t maxH, uint32_t aspectW,
                        uint32_t aspectH) {
    impl_->minWidth = minW;
    impl_->minHeight = minH;
    impl_->maxWidth = maxW;
    impl_->maxHeight = maxH;
    impl_->aspectWidth = aspectW;
    impl_->aspectHeight = aspectH;
    impl_->applyLimits();
}

// An equal rectangle does nothing. A new one is stored and, while realized, the window's text
// input rectangle is taken again from the view.
void Surface::setImeRect(const ImeRect& r) {
    if (r == impl_->imeRect)
        return;
    impl_->imeRect = r;
    if (impl_->view && impl_->window)
        impl_->window->setTextInputRect(impl_->view->firstRectForCharacterRange());
}

// Stored so realize can place the window. Pixels become points by the main screen's scale, and y
// is flipped against the first screen's height. Example: y 100 at scale 2 on a screen 1080 points
// high gives a top edge at 1080 − 50 = 1030.
void Surface::setPosition(int x, int y) {
    impl_->posX = x;
    impl_->posY = y;
    impl_->hasPosition = true;
    if (!impl_->window)
        return;
    // In double: a float cannot hold every int position.
    const double s = std::max(1.0f, kel::mac::mainScreenScale());
    const auto screens = impl_->host->screens();
    const double top = screens.empty() ? 0 : screens.front().frame.h;
    impl_->window->setFrameTopLeft(x / s, top - y / s);
}

// Only stored; a nonzero value makes realize fail.
void Surface::setParent(uintptr_t hostView) {
    impl_->parentView = hostView;
}

// Only stored; attachToParent resolves it on each show.
void Surface::setTransientFor(uintptr_t window) {
    impl_->transientFor = window;
}

// Refuses a second realize and embedding. Takes a shared host reference that outlives the window.
// Converts the stored pixel size to points. Dialogs start non-resizable and Utility windows are
// flagged. On failure the host reference is released again.
bool Surface::realize() {
    Impl& d = *impl_;
    if (d.view)
        return false;
    if (d.parentView)
        return false; // no embedding into a host view on this platform
    d.host = host::currentShared();
    const float s = std::max(1.0f, kel::mac::mainScreenScale());
    host::WindowSpec spec;
    spec.title = d.title;
    spec.width = d.width / s;
    spec.height = d.height / s;
    spec.resizable = d.role != Role::Dialog;
    spec.utility = d.role == Role::Utility;
    d.window = d.host->createWindow(spec);
    if (!d.window) {
        d.host.reset();
        return false; // no display
    }
    d.view = std::make_unique<KelView>(&d, spec.width, spec.height);
    // Registered only after the view exists, because dispatch hands records to the view.
    liveSurfaces()[d.window->id()] = &d;
    d.embedded = false;
    d.applyLimits();
    if (d.hasPosition)
        setPosition(d.posX, d.posY);
    else
        d.window->center();
    // Only the first realized Main surface receives Quit; a later Main one does not take over
    // while it stays.
    if (!g_mainTop && d.role == Role::Main)
        g_mainTop = &d;
    d.backingScale = d.scale();
    return true;
}

bool Surface::realized() const {
    return impl_->view != nullptr;
}

// Reverses realize. g_mainTop is cleared so Quit does not reach this surface, and the pinch
// registration is dropped. view->impl is nulled so a parked view finds no surface. The map entry
// goes before the window is destroyed. Settings such as title, size, role and limits stay for a
// later realize; per-window state is reset.
void Surface::unrealize() {
    Impl& d = *impl_;
    if (!d.view)
        return;
    if (g_mainTop == &d)
        g_mainTop = nullptr;
    kel::mac::detail::forgetView(reinterpret_cast<uintptr_t>(d.view.get()));
    d.view->impl = nullptr;
    liveSurfaces().erase(d.window->id());
    d.window->hide();
    d.window.reset();
    if (g_inside)
        retiredViews().push_back(std::move(d.view));
    else
        d.view.reset();
    d.host.reset();
    d.embedded = false;
    d.shown = false;
    d.needsDisplay = false;
    d.textQueue.clear();
    d.dropTypes.clear();
    d.dropData.clear();
    d.acceptedDropType = -1;
    d.droppedType = -1;
}

void Surface::show(bool activate) {
    Impl& d = *impl_;
    if (!d.view)
        return;
    // shown is set so a later setModal attaches at once. The parent is resolved again on every
    // show.
    d.shown = true;
    d.attachToParent();
    d.window->show(activate);
}

void Surface::hide() {
    if (impl_->window)
        impl_->window->hide();
    impl_->shown = false;
}

void Surface::invalidate() {
    // Only a flag; the Expose is drawn at the end of this surface's update(). Ignored before
    // realize.
    if (impl_->view)
        impl_->needsDisplay = true;
}

void Surface::takeFocus() {
    if (impl_->view && impl_->shown)
        impl_->window->focus();
}

void Surface::setModal() {
    // Stored so later shows apply it; when already shown, it is applied now.
    impl_->modal = true;
    if (impl_->shown)
        impl_->attachToParent();
}

void Surface::update() {
    // A nested call, from a handler, returns at once.
    if (!impl_->window || g_inside)
        return;
    g_inside = true;
    // The alive token and host are copied, because a handler run by dispatch may destroy this
    // surface and release its host. The poll drains records for every window. The Expose is drawn
    // only if this surface survived and is still realized.
    const auto token = impl_->alive;
    const std::shared_ptr<host::Host> h = impl_->host;
    for (const host::InputEvent& e : h->poll())
        dispatch(e);
    if (*token && impl_->view && impl_->needsDisplay) {
        impl_->needsDisplay = false;
        impl_->view->drawRect(true);
    }
    g_inside = false;
    // Parked views are freed only after g_inside is cleared.
    retiredViews().clear();
}

uintptr_t Surface::nativeView() const {
    return reinterpret_cast<uintptr_t>(impl_->view.get());
}

uintptr_t Surface::nativeDisplay() const {
    return 0;
}

uint64_t Surface::dropTypeCount() const {
    return impl_->dropTypes.size();
}

const char* Surface::dropType(uint64_t i) const {
    return i < impl_->dropTypes.size() ? impl_->dropTypes[i].c_str() : nullptr;
}

// An out-of-range index rejects instead of accepting.
void Surface::acceptDrop(uint64_t i) {
    impl_->acceptedDropType = i < impl_->dropTypes.size() ? int32_t(i) : -1;
}

void Surface::rejectDrop() {
    impl_->acceptedDropType = -1;
}

const char* Surface::dropData(uint64_t i, size_t& len) const {
    const Impl& d = *impl_;
    // Bytes are handed out only for the index recorded in droppedType; any other index gives null
    // with len 0.
    if (d.droppedType < 0 || i != uint64_t(d.droppedType) || i >= d.dropData.size()) {
        len = 0;
        return nullptr;
    }
    len = d.dropData[i].size();
    return d.dropData[i].data();
}

bool Surface::setClipboardText(const std::string& utf8) {
    // Carries the same 1 MiB cut and UTF-8 check as kel::mac::clipboardSet.
    return kel::mac::clipboardSet(utf8);
}

} // namespace kel::nw
