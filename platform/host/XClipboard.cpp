// Clipboard work over Xlib on a connection of its own.
//   [x] reads (UTF8_STRING, in one piece or INCR), bounded in size and time; never takes ownership
//   [x] an answer that comes after its read gave up is dropped, never taken for a later read's
//   [x] an owner that let a read run out is not asked again until the clipboard changes hands: XFixes owner
//       notices count every claim; without XFixes the owner window is compared
//   [x] owner query; hand-over to a clipboard manager (SAVE_TARGETS on CLIPBOARD_MANAGER)
//   [ ] other targets than UTF-8 text

#include "platform/host/XClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <algorithm>
#include <string>

namespace host {

using Clock = std::chrono::steady_clock;

// Each request names a property of its own, in turn, and a server time of its own: an answer that comes after
// its request was given up cannot pass for the answer to a later one, nor write into that one's property.
constexpr int kRequestProperties = 4;

// Who holds the clipboard, and under which claim: the owner notices counted so far (always 0 without XFixes)
// and the owner window.
struct Claim {
    uint64_t changes = 0;
    ::Window owner = None;
    bool operator==(const Claim&) const = default;
};

struct XClipboard::State {
    Display* dpy = nullptr;
    ::Window window = 0;
    Atom clipboard = 0, utf8 = 0, incr = 0, manager = 0, saveTargets = 0, stamp = 0;
    Atom properties[kRequestProperties] = {};
    int nextProperty = 0;
    std::optional<int> fixesEvents; // the XFixes event base, when the server has the extension
    uint64_t changes = 0;           // owner notices for the clipboard: a new owner or a new claim
    std::optional<Claim> silent;    // the claim that let the last read run out, while it holds
};

namespace {

// The next event; an owner notice for the clipboard is counted.
void nextEvent(XClipboard::State& s, XEvent& ev) {
    XNextEvent(s.dpy, &ev);
    if (s.fixesEvents && ev.type == *s.fixesEvents + XFixesSelectionNotify &&
        reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev).selection == s.clipboard)
        ++s.changes;
}

// What one conversion request asked for; its answer names the same selection, property and time.
struct Request {
    Atom selection = 0;
    Atom property = 0;
    Time time = CurrentTime;
};

// Waits until the connection has an event or the deadline passes, running pump between looks; false at the
// deadline, once no event is left to take.
bool waitForEvent(Display* dpy, Clock::time_point deadline, int sliceMs, const std::function<void()>& pump) {
    while (XPending(dpy) == 0) {
        pump();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return XPending(dpy) > 0;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&p, 1, int(std::min<long long>(left, sliceMs)));
        if (Clock::now() >= deadline && XPending(dpy) == 0)
            return false;
    }
    return true;
}

// Deletes a property of ours that an answer to an earlier request wrote (current: the one in use now, or
// None). This also lets an owner that sends in increments finish a transfer nobody reads any more.
void dropStale(XClipboard::State& s, const XEvent& ev, Atom current) {
    Atom written = None;
    if (ev.type == SelectionNotify)
        written = ev.xselection.property;
    else if (ev.type == PropertyNotify && ev.xproperty.window == s.window &&
             ev.xproperty.state == PropertyNewValue)
        written = ev.xproperty.atom;
    const Atom* ours = s.properties;
    const Atom* end = ours + kRequestProperties;
    if (written != None && written != current && std::find(ours, end, written) != end)
        XDeleteProperty(s.dpy, s.window, written);
}

// Reads and deletes the property; false when it cannot be read. Bytes beyond maxBytes are dropped.
bool takeProperty(XClipboard::State& s, Atom property, std::string& out, size_t maxBytes, Atom& type) {
    constexpr long kChunkWords = 1 << 16;
    long offset = 0;
    for (;;) {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(s.dpy, s.window, property, offset, kChunkWords, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) != Success)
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
    XDeleteProperty(s.dpy, s.window, property);
    return true;
}

// The rest of an incremental transfer: one PropertyNotify (new value) per chunk until an empty one.
bool readIncrements(XClipboard::State& s, Atom property, std::string& out, size_t maxBytes,
                    Clock::time_point deadline, const std::function<void()>& pump) {
    for (;;) {
        if (!waitForEvent(s.dpy, deadline, 5, pump))
            return false;
        XEvent ev;
        nextEvent(s, ev);
        if (ev.type != PropertyNotify || ev.xproperty.window != s.window || ev.xproperty.atom != property ||
            ev.xproperty.state != PropertyNewValue) {
            dropStale(s, ev, property);
            continue;
        }
        Atom type = 0;
        const size_t before = out.size();
        std::string chunk;
        if (!takeProperty(s, property, chunk, maxBytes + 1, type))
            return false;
        if (chunk.empty())
            return true;
        if (before < maxBytes)
            out.append(chunk, 0, std::min(chunk.size(), maxBytes - before));
        deadline =
            std::max(deadline, Clock::now() + std::chrono::milliseconds(200)); // each chunk keeps it going
    }
}

// The server's time now, from the notice of an empty append to a property of our window; CurrentTime when
// the notice does not come before the deadline.
Time serverTime(XClipboard::State& s, Clock::time_point deadline, const std::function<void()>& pump) {
    XChangeProperty(s.dpy, s.window, s.stamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XFlush(s.dpy);
    while (waitForEvent(s.dpy, deadline, 5, pump)) {
        XEvent ev;
        nextEvent(s, ev);
        if (ev.type == PropertyNotify && ev.xproperty.window == s.window && ev.xproperty.atom == s.stamp)
            return ev.xproperty.time;
        dropStale(s, ev, None);
    }
    return CurrentTime;
}

// Asks the owner of the selection to convert it to target into the next property of ours, at the server's
// time now.
Request convert(XClipboard::State& s, Atom selection, Atom target, Clock::time_point deadline,
                const std::function<void()>& pump) {
    Request r;
    r.selection = selection;
    r.property = s.properties[s.nextProperty];
    s.nextProperty = (s.nextProperty + 1) % kRequestProperties;
    r.time = serverTime(s, deadline, pump);
    XDeleteProperty(s.dpy, s.window, r.property);
    XConvertSelection(s.dpy, selection, target, r.property, s.window, r.time);
    XFlush(s.dpy);
    return r;
}

// Whether ev answers r. Owners copy the request's time; one that answers with CurrentTime is taken at its
// word only when it names our property.
bool answers(const XEvent& ev, const Request& r) {
    if (ev.type != SelectionNotify || ev.xselection.selection != r.selection)
        return false;
    const XSelectionEvent& e = ev.xselection;
    if (e.time == r.time)
        return e.property == r.property || e.property == None;
    return e.time == CurrentTime && e.property == r.property;
}

// Waits for the answer to r, dropping answers to earlier requests (and their data); false at the deadline.
bool awaitAnswer(XClipboard::State& s, const Request& r, Clock::time_point deadline,
                 const std::function<void()>& pump, XSelectionEvent& answer) {
    while (waitForEvent(s.dpy, deadline, 5, pump)) {
        XEvent ev;
        nextEvent(s, ev);
        if (answers(ev, r)) {
            answer = ev.xselection;
            return true;
        }
        dropStale(s, ev, r.property);
    }
    return false;
}

// The clipboard's claim now. The owner query is a round trip: every notice the server sent before it is in
// the queue by then, and is counted here.
Claim currentClaim(XClipboard::State& s) {
    Claim c;
    c.owner = XGetSelectionOwner(s.dpy, s.clipboard);
    while (XPending(s.dpy) > 0) {
        XEvent ev;
        nextEvent(s, ev);
        dropStale(s, ev, None);
    }
    c.changes = s.changes;
    return c;
}

// Asks the server for owner notices on the clipboard; the event base, or nothing without XFixes.
std::optional<int> watchOwners(Display* dpy, ::Window window, Atom clipboard) {
    int events = 0, errors = 0, major = 0, minor = 0;
    if (!XFixesQueryExtension(dpy, &events, &errors) || !XFixesQueryVersion(dpy, &major, &minor) || major < 1)
        return std::nullopt;
    XFixesSelectSelectionInput(dpy, window, clipboard,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    return events;
}

} // namespace

XClipboard::XClipboard(std::unique_ptr<State> s) : s_(std::move(s)) {}

std::unique_ptr<XClipboard> XClipboard::open(Watch watch) {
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
    for (int i = 0; i < kRequestProperties; ++i)
        s->properties[i] = XInternAtom(dpy, ("KEL_CLIPBOARD_" + std::to_string(i)).c_str(), False);
    s->stamp = XInternAtom(dpy, "KEL_CLIPBOARD_TIME", False);
    s->manager = XInternAtom(dpy, "CLIPBOARD_MANAGER", False);
    s->saveTargets = XInternAtom(dpy, "SAVE_TARGETS", False);
    if (watch == Watch::Claims)
        s->fixesEvents = watchOwners(dpy, s->window, s->clipboard);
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
    const Claim claim = currentClaim(s);
    if (claim.owner == None)
        return std::string();
    // A stopped owner would cost the whole timeout again at every paste, a held key's every repeat.
    if (s.silent == claim)
        return std::nullopt;
    s.silent.reset(); // without notices an owner window may come back after another: it is asked again
    const auto deadline = Clock::now() + timeout;
    const Request request = convert(s, s.clipboard, s.utf8, deadline, pump);
    XSelectionEvent answer{};
    if (!awaitAnswer(s, request, deadline, pump, answer)) {
        s.silent = claim;
        return std::nullopt;
    }
    if (answer.property == None)
        return std::nullopt; // the owner has no text
    std::string text;
    Atom type = 0;
    if (!takeProperty(s, request.property, text, maxBytes, type))
        return std::nullopt;
    if (type == s.incr) {
        text.clear();
        if (!readIncrements(s, request.property, text, maxBytes, Clock::now() + timeout, pump)) {
            s.silent = claim; // stopped in the middle of its increments
            return std::nullopt;
        }
    }
    return text;
}

std::chrono::milliseconds handOverTimeout(const char* value) {
    constexpr long kDefault = 1000, kLongest = 60000;
    if (value == nullptr || *value == 0)
        return std::chrono::milliseconds(kDefault);
    long ms = 0;
    for (const char* c = value; *c != 0; ++c) {
        if (*c < '0' || *c > '9')
            return std::chrono::milliseconds(kDefault);
        ms = ms * 10 + (*c - '0');
        if (ms > kLongest)
            return std::chrono::milliseconds(kDefault);
    }
    return std::chrono::milliseconds(ms >= 1 ? ms : kDefault);
}

bool XClipboard::saveToManager(std::chrono::milliseconds timeout, const std::function<void()>& pump) {
    State& s = *s_;
    if (!managerPresent())
        return false;
    const auto deadline = Clock::now() + timeout;
    const Request request = convert(s, s.manager, s.saveTargets, deadline, pump);
    XSelectionEvent answer{};
    return awaitAnswer(s, request, deadline, pump, answer) && answer.property != None;
}

} // namespace host
