// Clipboard work over Xlib on a connection of its own.
//   [x] reads (UTF8_STRING, in one piece or INCR), bounded in size and time; never takes ownership
//   [x] owner query; hand-over to a clipboard manager (SAVE_TARGETS on CLIPBOARD_MANAGER)
//   [ ] other targets than UTF-8 text

#include "platform/host/XClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

namespace host {

using Clock = std::chrono::steady_clock;

struct XClipboard::State {
    Display* dpy = nullptr;
    ::Window window = 0;
    Atom clipboard = 0, utf8 = 0, incr = 0, property = 0, manager = 0, saveTargets = 0;
};

namespace {

// Waits until the connection has an event or the deadline passes, running pump between looks; false at the
// deadline.
bool waitForEvent(Display* dpy, Clock::time_point deadline, int sliceMs, const std::function<void()>& pump) {
    while (XPending(dpy) == 0) {
        pump();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&p, 1, int(std::min<long long>(left, sliceMs)));
        if (Clock::now() >= deadline && XPending(dpy) == 0)
            return false;
    }
    return true;
}

// Reads and deletes the property; false when it cannot be read. Bytes beyond maxBytes are dropped.
bool takeProperty(XClipboard::State& s, std::string& out, size_t maxBytes, Atom& type) {
    constexpr long kChunkWords = 1 << 16;
    long offset = 0;
    for (;;) {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(s.dpy, s.window, s.property, offset, kChunkWords, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) != Success)
            return false;
        const size_t bytes = format == 8 ? count : format == 16 ? count * 2 : count * 4;
        if (data && out.size() < maxBytes)
            out.append(reinterpret_cast<char*>(data), std::min(bytes, maxBytes - out.size()));
        if (data)
            XFree(data);
        offset += long(bytes / 4);
        if (after == 0 || bytes == 0)
            break;
    }
    XDeleteProperty(s.dpy, s.window, s.property);
    return true;
}

// The rest of an incremental transfer: one PropertyNotify (new value) per chunk until an empty one.
bool readIncrements(XClipboard::State& s, std::string& out, size_t maxBytes, Clock::time_point deadline,
                    const std::function<void()>& pump) {
    for (;;) {
        if (!waitForEvent(s.dpy, deadline, 5, pump))
            return false;
        XEvent ev;
        XNextEvent(s.dpy, &ev);
        if (ev.type != PropertyNotify || ev.xproperty.atom != s.property ||
            ev.xproperty.state != PropertyNewValue)
            continue;
        Atom type = 0;
        const size_t before = out.size();
        std::string chunk;
        if (!takeProperty(s, chunk, maxBytes + 1, type))
            return false;
        if (chunk.empty())
            return true;
        if (before < maxBytes)
            out.append(chunk, 0, std::min(chunk.size(), maxBytes - before));
        deadline =
            std::max(deadline, Clock::now() + std::chrono::milliseconds(200)); // each chunk keeps it going
    }
}

} // namespace

XClipboard::XClipboard(std::unique_ptr<State> s) : s_(std::move(s)) {}

std::unique_ptr<XClipboard> XClipboard::open() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return nullptr;
    auto s = std::make_unique<State>();
    s->dpy = dpy;
    s->window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, s->window, PropertyChangeMask);
    s->clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    s->utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    s->incr = XInternAtom(dpy, "INCR", False);
    s->property = XInternAtom(dpy, "KEL_CLIPBOARD", False);
    s->manager = XInternAtom(dpy, "CLIPBOARD_MANAGER", False);
    s->saveTargets = XInternAtom(dpy, "SAVE_TARGETS", False);
    return std::unique_ptr<XClipboard>(new XClipboard(std::move(s)));
}

XClipboard::~XClipboard() {
    XDestroyWindow(s_->dpy, s_->window);
    XCloseDisplay(s_->dpy);
}

uint64_t XClipboard::owner() const {
    return XGetSelectionOwner(s_->dpy, s_->clipboard);
}

bool XClipboard::managerPresent() const {
    return XGetSelectionOwner(s_->dpy, s_->manager) != None;
}

std::optional<std::string> XClipboard::readText(size_t maxBytes, std::chrono::milliseconds timeout,
                                                const std::function<void()>& pump) {
    State& s = *s_;
    if (owner() == None)
        return std::string();
    XDeleteProperty(s.dpy, s.window, s.property);
    XConvertSelection(s.dpy, s.clipboard, s.utf8, s.property, s.window, CurrentTime);
    XFlush(s.dpy);
    const auto deadline = Clock::now() + timeout;
    while (waitForEvent(s.dpy, deadline, 5, pump)) {
        XEvent ev;
        XNextEvent(s.dpy, &ev);
        if (ev.type != SelectionNotify || ev.xselection.selection != s.clipboard)
            continue;
        if (ev.xselection.property == None)
            return std::nullopt; // the owner has no text
        std::string text;
        Atom type = 0;
        if (!takeProperty(s, text, maxBytes, type))
            return std::nullopt;
        if (type == s.incr) {
            text.clear();
            if (!readIncrements(s, text, maxBytes, Clock::now() + timeout, pump))
                return std::nullopt;
        }
        return text;
    }
    return std::nullopt;
}

bool XClipboard::saveToManager(std::chrono::milliseconds timeout, const std::function<void()>& pump) {
    State& s = *s_;
    if (!managerPresent())
        return false;
    XConvertSelection(s.dpy, s.manager, s.saveTargets, s.property, s.window, CurrentTime);
    XFlush(s.dpy);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pump();
        while (XPending(s.dpy)) {
            XEvent ev;
            XNextEvent(s.dpy, &ev);
            if (ev.type == SelectionNotify && ev.xselection.selection == s.manager)
                return ev.xselection.property != None;
        }
        waitForEvent(s.dpy, std::min(deadline, Clock::now() + std::chrono::milliseconds(5)), 5, [] {});
    }
    return false;
}

} // namespace host
