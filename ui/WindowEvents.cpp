// The Window's run time: native events to View events, the pump, painting into the frame buffer and showing
// what changed.

#include "draw/Canvas.h"
#include "draw/Zoom.h"
#include "platform/mac/Mac.h"
#include "platform/mac/UriList.h"
#include "ui/DialogWindow.h"
#include "ui/Window.h"
#include "ui/WindowIntern.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kel {
namespace {

// Longest text a drop hands to the View.
constexpr std::size_t kDropTextLimit = 65536;
// Above this many rectangles waiting for an Expose, the whole buffer is shown instead.
constexpr std::size_t kMaxPendingRects = 16;
// repaint() sets busyUntil this many milliseconds past the start of each paint, and active() keeps
// reporting true until then.
constexpr double kBusyMs = 250;

// Milliseconds from steady_clock, which never goes backwards; only differences and comparisons
// with busyUntil are meaningful, since the epoch is unspecified.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Running totals for the KEL_GUI_TIMING trace, summed over frames and reset every 100 frames.
struct Timing {
    bool on = false;
    bool perFrame = false;
    double paintMs = 0, uploadMs = 0, pixels = 0;
    int frames = 0;
};

Timing& timing() {
    // The environment is read once, on first use, through a function-local static. Any value turns
    // tracing on, and a value starting with '2' adds one line per frame. For example,
    // KEL_GUI_TIMING=1 prints only the 100-frame averages, while KEL_GUI_TIMING=2 also prints each
    // frame. An empty value turns tracing on without the per-frame lines.
    static Timing t = [] {
        Timing out;
        const char* value = std::getenv("KEL_GUI_TIMING");
        out.on = value != nullptr;
        out.perFrame = out.on && value[0] == '2';
        return out;
    }();
    return t;
}

// Called at the end of repaint(): t0..t1 is the time spent painting, and t1..now is the time spent
// handing pixels to the native view.
void traceFrame(const View& view, double t0, double t1, double pixels, int bufW, int bufH) {
    Timing& t = timing();
    if (!t.on)
        return;
    const std::string source = view.invalidationSource();
    if (!source.empty())
        std::fprintf(stderr, "KEL_GUI_SRC frame: %s, painted %.0f px\n", source.c_str(), pixels);
    const double upload = nowMs() - t1;
    t.paintMs += t1 - t0;
    t.uploadMs += upload;
    t.pixels += pixels;
    ++t.frames;
    if (t.perFrame)
        std::fprintf(stderr, "KEL_GUI_FRAME paint %.3f upload %.3f px %.0f\n", t1 - t0, upload, pixels);
    // Every 100 frames the averages are printed. The counters are then rebuilt with only the two
    // flags kept; aggregate initialisation zeroes everything else.
    if (t.frames == 100) {
        std::fprintf(stderr,
                     "KEL_GUI_TIMING 100 frames: paint %.2f ms, upload %.2f ms, uploaded %.0f px/frame, "
                     "buffer %dx%d\n",
                     t.paintMs / 100, t.uploadMs / 100, t.pixels / 100, bufW, bufH);
        t = Timing{t.on, t.perFrame};
    }
}

// A View rectangle as buffer pixels, grown by 2 against scaling seams and limited to the buffer.
raster::RectI toPixels(const Rect& r, float scale, int bufW, int bufH) {
    // For example, r.x = 10.3, r.w = 5 at scale 2 gives x0 = floor(20.6) - 2 = 18 and x1 =
    // ceil(30.6) + 2 = 33, a width of 15. A rectangle wholly outside the buffer clamps to width or
    // height 0, which callers skip.
    const int x0 = std::clamp(int(std::floor(r.x * scale)) - 2, 0, bufW);
    const int y0 = std::clamp(int(std::floor(r.y * scale)) - 2, 0, bufH);
    const int x1 = std::clamp(int(std::ceil((r.x + r.w) * scale)) + 2, 0, bufW);
    const int y1 = std::clamp(int(std::ceil((r.y + r.h) * scale)) + 2, 0, bufH);
    return raster::RectI{x0, y0, x1 - x0, y1 - y0};
}

// Used only by handleKey, and only with Control held and Option not.
bool isZoomIn(std::uint32_t key) {
    return key == '+' || key == '=' || key == nw::Key::KeypadPlus;
}
bool isZoomOut(std::uint32_t key) {
    return key == '-' || key == nw::Key::KeypadMinus;
}
bool isZoomReset(std::uint32_t key) {
    return key == '0' || key == nw::Key::Keypad0;
}

} // namespace

// ---- Event handling ---------------------------------------------------------------------------------------

Window* Window::Intern::modalChild() const {
    // Returns the first open modal child in the order of children, whereas takeKeyboard searches
    // from the back.
    for (Window* child : children)
        if (child->d->open && child->d->modal)
            return child;
    return nullptr;
}

void Window::Intern::takeKeyboard() {
    // A closed, closing or surface-less window neither takes the keyboard nor passes it on.
    if (!open || closing || !surface)
        return;
    // The latest one is on top: with two alerts open, closing the second leaves the first to answer.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Window* child = *it; child->d->open && child->d->modal) {
            child->d->takeKeyboard();
            return;
        }
    surface->takeFocus();
}

// Returns true when the event is swallowed because a modal child is open. A press raises the child
// instead of reaching this window. Other input also clears pointerDown, so later Motion stops
// invalidating. DragOver explicitly refuses the drop. Expose, Resize, Close, focus and IME events
// still pass through.
bool Window::Intern::blocked(const nw::Event& e) {
    Window* child = modalChild();
    if (child == nullptr)
        return false;
    switch (e.kind) {
    case nw::Kind::ButtonPress:
        child->raise();
        return true;
    case nw::Kind::ButtonRelease:
    case nw::Kind::Motion:
    case nw::Kind::Scroll:
    case nw::Kind::KeyPress:
    case nw::Kind::KeyRelease:
    case nw::Kind::Text:
    case nw::Kind::Drop:
        pointerDown = false;
        return true;
    case nw::Kind::DragOver:
        surface->rejectDrop();
        return true;
    default:
        return false;
    }
}

void Window::Intern::handle(const nw::Event& e) {
    // Retired windows and windows without a view ignore everything. blocked() runs before any
    // handling, so a modal child swallows input here.
    if (retired || !view || blocked(e))
        return;
    const bool shift = (e.mods & nw::Mod::Shift) != 0;
    const bool ctrl = (e.mods & nw::Mod::Control) != 0;
    const bool alt = (e.mods & nw::Mod::Option) != 0;
    Event ev;
    switch (e.kind) {
    case nw::Kind::Expose:
        handleExpose(e);
        break;
    case nw::Kind::Resize: {
        if (!view->resizable())
            break;
        // The native size arrives as floating point in physical pixels. A size below one pixel on
        // either side is dropped.
        const int w = int(std::lround(e.w));
        const int h = int(std::lround(e.h));
        if (timing().on)
            std::fprintf(stderr, "KEL_GUI_SRC frame: X configure %dx%d\n", w, h);
        if (w < 1 || h < 1)
            break;
        // A change of at most one pixel against the current physical size counts as no change, so
        // rounding jitter does not trigger a new layout.
        if (std::abs(w - physical(float(width))) < 2 && std::abs(h - physical(float(height))) < 2)
            break;
        int lw = 0, lh = 0;
        fittingLogicalSize(w, h, lw, lh);
        // fromNative is true only when the logical size maps back exactly to the native size at
        // the current scale. For example, lw = 200 at scale 1.5 gives 300, which matches only if
        // the native width was 300.
        const bool fromNative = std::lroundf(float(lw) * scale) == w && std::lroundf(float(lh) * scale) == h;
        applyNewSize(lw, lh, fromNative);
        break;
    }
    case nw::Kind::Close:
        if (onCloseRequested)
            onCloseRequested();
        break;
    case nw::Kind::ButtonPress:
    case nw::Kind::ButtonRelease:
        // A press also takes keyboard focus. Positions are divided by scale into logical View
        // units, e.g. x = 300 at scale 1.5 becomes 200.
        pointerDown = e.kind == nw::Kind::ButtonPress;
        if (pointerDown)
            surface->takeFocus();
        ev.type = pointerDown ? EventType::Press : EventType::Release;
        ev.x = float(e.x / scale);
        ev.y = float(e.y / scale);
        ev.button = std::int32_t(e.button);
        ev.shift = shift;
        ev.ctrl = ctrl;
        ev.alt = alt;
        view->event(ev);
        surface->invalidate();
        break;
    case nw::Kind::Motion:
        ev.type = EventType::Move;
        ev.x = float(e.x / scale);
        ev.y = float(e.y / scale);
        ev.shift = shift;
        ev.ctrl = ctrl;
        ev.alt = alt;
        view->event(ev);
        // Plain hover does not request a frame here; only movement with a button held does. Any
        // other change the View makes shows up through needsRepaint in pump().
        if (pointerDown)
            surface->invalidate();
        break;
    case nw::Kind::Scroll:
        ev.type = EventType::Wheel;
        ev.x = float(e.x / scale);
        ev.y = float(e.y / scale);
        ev.delta = float(e.dy);
        ev.shift = shift;
        ev.ctrl = ctrl;
        ev.alt = alt;
        view->event(ev);
        surface->invalidate();
        break;
    case nw::Kind::KeyPress:
    case nw::Kind::KeyRelease:
        handleKey(e);
        break;
    case nw::Kind::Text:
        ev.type = EventType::Text;
        ev.character = e.codepoint;
        // onKeyFilter returning true consumes the character before the View sees it; a frame is
        // requested either way.
        if (!(onKeyFilter && onKeyFilter(ev)))
            view->event(ev);
        surface->invalidate();
        break;
    case nw::Kind::Preedit:
        // For this event and DeleteSurrounding, the event's x and y fields carry the two integer
        // arguments, not a position.
        view->imePreedit(e.text, int(e.x), int(e.y));
        surface->invalidate();
        break;
    case nw::Kind::DeleteSurrounding:
        view->imeDeleteSurrounding(unsigned(e.x), unsigned(e.y));
        surface->invalidate();
        break;
    case nw::Kind::FocusIn:
    case nw::Kind::FocusOut:
        // focused mirrors the native keyboard focus; the View and onFocusChanged get the same
        // edge.
        focused = e.kind == nw::Kind::FocusIn;
        ev.type = e.kind == nw::Kind::FocusIn ? EventType::FocusIn : EventType::FocusOut;
        view->event(ev);
        if (onFocusChanged)
            onFocusChanged(e.kind == nw::Kind::FocusIn);
        break;
    case nw::Kind::DragOver:
        // The position is stored in logical units because handleDrop uses the last DragOver
        // position, not one of its own.
        dragX = float(e.x / scale);
        dragY = float(e.y / scale);
        handleDragOver();
        surface->invalidate();
        break;
    case nw::Kind::Drop:
        handleDrop(e);
        surface->invalidate();
        break;
    case nw::Kind::DragLeave:
        // A Leave is sent only if a file drag was announced to the View; text drags get no Leave
        // here.
        if (fileDragActive) {
            fileDragActive = false;
            view->fileDrag(FileDragPhase::Leave, {}, 0, 0);
            surface->invalidate();
        }
        break;
    }
}

void Window::Intern::handleKey(const nw::Event& e) {
    const bool down = e.kind == nw::Kind::KeyPress;
    const bool ctrl = (e.mods & nw::Mod::Control) != 0;
    const bool alt = (e.mods & nw::Mod::Option) != 0;
    Event ev;
    ev.type = down ? EventType::KeyDown : EventType::KeyUp;
    ev.shift = (e.mods & nw::Mod::Shift) != 0;
    ev.ctrl = ctrl;
    ev.alt = alt;
    // Named keys map to an EventKey. The rest stay None and may carry a character: presses of
    // printable ASCII (33..126, so space is excluded) without Control or Option, and Control
    // presses lowercased, e.g. Control+'A' gives 'a'. Releases carry the printable key whatever
    // the modifiers are.
    ev.key = detail::keyCodeFrom(e.key);
    ev.repeat = e.repeat;
    const bool printable = e.key >= 33 && e.key <= 126;
    if (ev.key == EventKey::None) {
        if (down && !ctrl && !alt && printable)
            ev.character = e.key;
        else if (down && ctrl && !alt && printable)
            ev.character = e.key >= 'A' && e.key <= 'Z' ? e.key + ('a' - 'A') : e.key;
        else if (!down && printable)
            ev.character = e.key;
        else if (!down && e.key >= nw::Key::Keypad0 + 1 && e.key <= nw::Key::Keypad0 + 9)
            ev.character = e.key - 0xE030;
    }
    // Zoom shortcuts are consumed before the filter or the View sees them. Control with '+', '='
    // or KeypadPlus steps requestedScale up by one; reset does not use requestedScale.
    if (down && ctrl && !alt) {
        if (isZoomIn(e.key)) {
            zoom::step(+1, requestedScale);
            return;
        }
        if (isZoomOut(e.key)) {
            zoom::step(-1, requestedScale);
            return;
        }
        if (isZoomReset(e.key)) {
            zoom::reset();
            return;
        }
    }
    if (!(onKeyFilter && onKeyFilter(ev)))
        view->event(ev);
    // Only presses of named keys request a frame here; releases and character-only presses do not.
    if (down && ev.key != EventKey::None && surface)
        surface->invalidate();
}

void Window::Intern::handleDragOver() {
    // The offered types are collected in the surface's order, so the indices chooseDropTypes
    // returns are the surface's own type indices.
    std::vector<const char*> types;
    for (std::uint64_t i = 0; i < surface->dropTypeCount(); ++i)
        types.push_back(surface->dropType(i));
    const detail::DropChoice choice = detail::chooseDropTypes(types);
    const std::int64_t fileType = choice.file, textType = choice.text;
    if (fileType >= 0) {
        // The first DragOver of a file drag is Enter and later ones are Move. fileDragActive is
        // set even when the View refuses, so a later DragLeave still sends Leave.
        const FileDragPhase phase = fileDragActive ? FileDragPhase::Move : FileDragPhase::Enter;
        const bool accepted = view->fileDrag(phase, {}, dragX, dragY);
        fileDragActive = true;
        if (accepted)
            surface->acceptDrop(std::uint64_t(fileType));
        else
            surface->rejectDrop();
    } else if (textType >= 0) {
        // The text is not read until Drop, so the View is asked with an empty string.
        if (view->textDrag(FileDragPhase::Move, std::string(), dragX, dragY))
            surface->acceptDrop(std::uint64_t(textType));
        else
            surface->rejectDrop();
    } else {
        surface->rejectDrop();
    }
}

void Window::Intern::handleDrop(const nw::Event& e) {
    std::size_t length = 0;
    const char* bytes = surface->dropData(e.dropType, length);
    // A null pointer from dropData is treated as empty data.
    const std::string data = bytes != nullptr ? std::string(bytes, length) : std::string();
    const char* type = surface->dropType(e.dropType);
    // The drop is handled as files when the type is unknown, text/uri-list, or ranked 99 by
    // dragTextRank (not a known text type). An empty or undecodable list becomes a Leave, so the
    // View still ends its drag state.
    if (type == nullptr || std::string(type) == "text/uri-list" || detail::dragTextRank(type) > 98) {
        fileDragActive = false;
        const std::vector<std::string> paths =
            data.empty() ? std::vector<std::string>() : decodeUriList(data);
        if (!paths.empty())
            view->fileDrag(FileDragPhase::Drop, paths, dragX, dragY);
        else
            view->fileDrag(FileDragPhase::Leave, {}, 0, 0);
        return;
    }
    // Text is cut to the length cutAtCharacter returns for the kDropTextLimit of 65536 bytes;
    // empty text ends the drag with a Leave.
    if (!data.empty())
        view->textDrag(FileDragPhase::Drop, data.substr(0, detail::cutAtCharacter(data, kDropTextLimit)),
                       dragX, dragY);
    else
        view->textDrag(FileDragPhase::Leave, std::string(), 0, 0);
}

// Our own Expose shows just what was painted since; the system's shows everything.
void Window::Intern::handleExpose(const nw::Event& e) {
    if (timing().on)
        std::fprintf(stderr, "KEL_GUI_SRC frame: expose event %.0f,%.0f %.0fx%.0f (full repaint)\n", e.x, e.y,
                     e.w, e.h);
    // While inExpose is set, upload() draws directly instead of queueing.
    inExpose = true;
    if (uploadPending) {
        // Queued rectangles are shown, or the whole buffer when pendingAll is set or when the
        // Expose came from the system rather than from us. The queue and flags are cleared before
        // uploading, so these uploads cannot queue themselves again.
        const bool all = pendingAll || !e.requested;
        std::vector<raster::RectI> rects;
        rects.swap(pendingRects);
        uploadPending = false;
        pendingAll = false;
        if (all)
            upload(0, 0, -1, -1);
        else
            for (const raster::RectI& r : rects)
                upload(r.x, r.y, r.w, r.h);
    } else if (!e.requested) {
        repaint(false);
    } else if (view->needsRepaint()) {
        repaint(true);
    }
    inExpose = false;
}

// ---- Painting and presentation
// ------------------------------------------------------------------------------

void Window::Intern::repaint(bool partial) {
    const double t0 = nowMs();
    busyUntil = t0 + kBusyMs;
    const int pw = physical(float(width));
    const int ph = physical(float(height));
    // A new buffer size means new, unpainted pixels. The whole View is invalidated, and any queued
    // upload is widened to the full buffer. If allocation fails, nothing is painted.
    if (frame.empty() || frame.width() != pw || frame.height() != ph) {
        if (!frame.create(pw, ph, raster::Format::PRGB32))
            return;
        pendingAll = pendingAll || uploadPending;
        view->invalidateAll();
    }
    {
        raster::Context ctx;
        if (!ctx.begin(frame))
            return;
        // The View paints in logical units; the transform scales them to buffer pixels.
        ctx.setTransform(raster::Matrix::scaling(scale, scale));
        Canvas canvas(&ctx, scale);
        view->paint(canvas);
        ctx.end();
    }
    const double t1 = nowMs();
    double presented = 0;
    Rect damage;
    // With damage reported, the bounding rectangle is uploaded once when there are fewer than two
    // pieces or the pieces cover at least 75 % of it; otherwise each piece is uploaded. For
    // example, a 100x100 damage at scale 1 with two 20x20 pieces (padded to 24x24, 1152 px in
    // total, under 7500) uploads the two pieces. A partial paint with empty damage uploads
    // nothing.
    if (partial && view->lastDamage(damage)) {
        if (damage.w > 0 && damage.h > 0) {
            std::vector<Rect> pieces;
            view->lastDamagePieces(pieces);
            std::vector<raster::RectI> counted;
            double area = 0;
            for (const Rect& piece : pieces) {
                const raster::RectI r = toPixels(piece, scale, pw, ph);
                if (r.w > 0 && r.h > 0) {
                    counted.push_back(r);
                    area += double(r.w) * r.h;
                }
            }
            // The reference area is the unpadded damage in pixels, with each side at least 1.
            const double damageArea =
                std::max(1.0, double(damage.w) * scale) * std::max(1.0, double(damage.h) * scale);
            if (pieces.size() < 2 || area >= 0.75 * damageArea) {
                const raster::RectI r = toPixels(damage, scale, pw, ph);
                if (r.w > 0 && r.h > 0) {
                    upload(r.x, r.y, r.w, r.h);
                    presented = double(r.w) * r.h;
                }
            } else {
                for (const raster::RectI& r : counted)
                    upload(r.x, r.y, r.w, r.h);
                presented = area;
            }
        }
    } else {
        // A full repaint, or one where the View reports no damage, shows the whole buffer.
        upload(0, 0, -1, -1);
        presented = double(pw) * ph;
    }
    traceFrame(*view, t0, t1, presented, pw, ph);
}

void Window::Intern::upload(int x, int y, int w, int h) {
    if (!open || frame.empty())
        return;
    const int bufW = frame.width(), bufH = frame.height();
    // A negative w or h means the whole buffer. The x + w and y + h sums are taken in 64 bits so
    // large values cannot overflow before clamping. A rectangle that is empty after clamping is
    // dropped.
    if (w < 0 || h < 0) {
        x = y = 0;
        w = bufW;
        h = bufH;
    }
    const int x0 = std::clamp(x, 0, bufW), y0 = std::clamp(y, 0, bufH);
    const int x1 = std::clamp(std::int64_t(x) + w, std::int64_t(0), std::int64_t(bufW));
    const int y1 = std::clamp(std::int64_t(y) + h, std::int64_t(0), std::int64_t(bufH));
    if (x1 <= x0 || y1 <= y0)
        return;
    // Outside an Expose the rectangle is only queued and an Expose requested. Once 16 rectangles
    // are waiting, pendingAll is set and later rectangles are not recorded.
    if (!inExpose) {
        uploadPending = true;
        if (pendingRects.size() >= kMaxPendingRects)
            pendingAll = true;
        else if (!pendingAll)
            pendingRects.push_back(raster::RectI{x0, y0, x1 - x0, y1 - y0});
        surface->invalidate();
        return;
    }
    raster::Image::Pixels px = frame.pixels();
    // stats counts only the copies mac::drawBuffer reports as done.
    if (mac::drawBuffer(surface->nativeView(), px.data, int(px.stride), bufW, bufH, x0, y0, x1 - x0,
                        y1 - y0)) {
        ++stats.rectangles;
        stats.pixels += std::uint64_t(x1 - x0) * std::uint64_t(y1 - y0);
    }
}

void Window::Intern::syncImeRect() {
    if (!surface || !view)
        return;
    // When the View reports no IME state, a default nw::ImeRect is sent. Otherwise the caret goes
    // from logical to physical pixels, at least 1 wide and high.
    View::ImeState state;
    nw::ImeRect r;
    if (view->imeState(state)) {
        r.x = int(std::lroundf(state.caret.x * scale));
        r.y = int(std::lroundf(state.caret.y * scale));
        r.w = std::max(1, int(std::lroundf(state.caret.w * scale)));
        r.h = std::max(1, int(std::lroundf(state.caret.h * scale)));
    }
    surface->setImeRect(r);
}

// ---- Window: run time
// ---------------------------------------------------------------------------------------

namespace {

// Counts a pump of one window and of the process; the outermost one to end lets go of retired windows.
class PumpScope {
public:
    // Nesting is counted per window and for the process. The process count falling back to zero is
    // the only point where retired state is flushed.
    explicit PumpScope(Window::Intern& s) : s_(s) {
        ++s_.pumpDepth;
        ++detail::retired().pumps;
    }
    ~PumpScope() {
        --s_.pumpDepth;
        detail::Retired& r = detail::retired();
        if (--r.pumps == 0)
            r.flush();
    }
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;

private:
    Window::Intern& s_;
};

} // namespace

// Removed dialogs are held in finished until the function returns, so their destruction, and any
// windows it takes along, happens after the erase loop rather than during it.
void Window::Intern::dropFinishedDialogs() {
    std::vector<std::shared_ptr<DialogWindow>> finished;
    for (auto it = dialogs.begin(); it != dialogs.end();) {
        if ((*it)->isOpen()) {
            ++it;
            continue;
        }
        (*it)->releaseAccess();
        finished.push_back(std::move(*it));
        it = dialogs.erase(it);
    }
}

// Every handler that runs in here may destroy this Window: from then on only `s`, which outlives it until the
// outermost pump ends, is touched, and only to return.
void Window::pump() {
    // Everything after a handler uses s, never this, and returns as soon as s.retired shows the
    // Window was destroyed.
    Intern& s = *d;
    if (s.closing || s.retired)
        return;
    PumpScope scope(s);
    if (s.surface) {
        s.surface->update();
        if (s.retired)
            return;
        s.syncImeRect();
    }
    // A deferred close runs only when no event handling is in progress on this window.
    if (s.closePending && s.handlingDepth == 0) {
        s.closePending = false;
        closeNative();
        return;
    }
    if (s.dragSource && s.dragSource->active())
        s.dragSource->step();
    // An open window not meant to be visible skips ticking, painting, onPumped, its children and
    // dialog cleanup.
    if (s.open && !s.wantVisible)
        return;
    s.view->tick(nowMs());
    if (s.retired)
        return;
    if (s.open && s.view->needsRepaint())
        s.repaint(true);
    if (s.onPumped) {
        s.onPumped();
        if (s.retired)
            return;
    }
    // Children are pumped from a copy, because a child's pump may change the list. Each child is
    // checked to still be present before it is pumped.
    const std::vector<Window*> children = s.children;
    for (Window* child : children) {
        if (std::find(s.children.begin(), s.children.end(), child) != s.children.end())
            child->pump();
        if (s.retired)
            return;
    }
    s.dropFinishedDialogs();
}

bool Window::active() const {
    // True while a drag runs, while a repaint is needed, or within kBusyMs of the last paint
    // start.
    return (d->dragSource && d->dragSource->active()) || d->view->needsRepaint() || nowMs() < d->busyUntil;
}

bool Window::setClipboardText(const std::string& text) {
    if (!d->open || !d->surface)
        return false;
    // Text passes through repairUtf8 with Skip in both directions; without an open window and
    // surface, set fails and get returns empty.
    return mac::clipboardSet(detail::repairUtf8(text, detail::IllFormed::Skip));
}

std::string Window::clipboardText() {
    if (!d->open || !d->surface)
        return {};
    return detail::repairUtf8(mac::clipboardGet(), detail::IllFormed::Skip);
}

bool Window::setClipboardFiles(const std::vector<std::string>&, bool) {
    // Always returns false, whatever the arguments.
    return false;
}

// ---- Helpers
// ------------------------------------------------------------------------------------------------

namespace detail {

// The numeric cases are ASCII codes: Tab, carriage return, space, Escape, Backspace and Delete.
// The native Help key maps to Insert. F1..F12 map by offset, e.g. nw F1 + 4 gives F5, which relies
// on both ranges being contiguous.
EventKey keyCodeFrom(std::uint32_t key) {
    switch (key) {
    case 9:
        return EventKey::Tab;
    case nw::Key::Left:
        return EventKey::Left;
    case nw::Key::Right:
        return EventKey::Right;
    case nw::Key::Up:
        return EventKey::Up;
    case nw::Key::Down:
        return EventKey::Down;
    case nw::Key::PageUp:
        return EventKey::PageUp;
    case nw::Key::PageDown:
        return EventKey::PageDown;
    case 13:
    case nw::Key::KeypadEnter:
        return EventKey::Enter;
    case 32:
        return EventKey::Space;
    case 27:
        return EventKey::Escape;
    case 8:
        return EventKey::Backspace;
    case 127:
        return EventKey::Delete;
    case nw::Key::Home:
        return EventKey::Home;
    case nw::Key::End:
        return EventKey::End;
    case nw::Key::Help:
        return EventKey::Insert;
    default:
        if (key >= nw::Key::F1 && key <= nw::Key::F12)
            return EventKey(std::uint32_t(EventKey::F1) + (key - nw::Key::F1));
        return EventKey::None;
    }
}

// A lower rank is preferred; 99 means not a known text type, as is a null type.
int dragTextRank(const char* type) {
    if (type == nullptr)
        return 99;
    const std::string t(type);
    if (t == "text/plain;charset=utf-8")
        return 0;
    if (t == "UTF8_STRING")
        return 1;
    if (t == "text/plain")
        return 2;
    return 99;
}

// The scan runs in order, and text/uri-list wins and stops it, so text types listed after it are
// never looked at, while one found before it stays in choice.text. The strict < keeps the first of
// equal ranks, and rank 99 is never picked.
DropChoice chooseDropTypes(const std::vector<const char*>& types) {
    DropChoice choice;
    int bestRank = 99;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] != nullptr && std::string(types[i]) == "text/uri-list") {
            choice.file = std::int64_t(i);
            break;
        }
        const int rank = dragTextRank(types[i]);
        if (rank < bestRank) {
            bestRank = rank;
            choice.text = std::int64_t(i);
        }
    }
    return choice;
}

} // namespace detail
} // namespace kel
