// Small X clients for the tests: a window manager's close request, clipboard owners that never or only late
// answer, and a clipboard manager.

#include "XClients.h"

#include "tests/support/ChildProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <poll.h>
#include <thread>
#include <vector>

namespace kel::test {
namespace {

// Tells a requestor its conversion is done: in `property`, or refused with None.
void notifyRequestor(Display* d, const XSelectionRequestEvent& r, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.property = property;
    reply.xselection.time = r.time;
    // An empty event mask sends the event to the client that created the requestor window, which
    // is the client waiting for this answer.
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
}

} // namespace

bool sendDeleteWindow(uint64_t window) {
    // Opens a connection of its own for the single message and closes it before returning. With no
    // display it returns false.
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Window(window);
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    // The WM_PROTOCOLS convention puts the protocol atom in l[0] and a timestamp in l[1].
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // Xlib's XSendEvent returns zero only when it cannot convert the event. Success here does not
    // show that the target window exists or that anyone acted on the message.
    const bool sent = XSendEvent(d, ev.xclient.window, False, NoEventMask, &ev) != 0;
    // The sync makes the server receive the event before the connection closes.
    XSync(d, False);
    XCloseDisplay(d);
    return sent;
}

struct SilentOwner::Impl {
    Display* d = nullptr;
    Window w = 0;
    Atom clipboard = 0;
};

SilentOwner::SilentOwner() : impl_(std::make_unique<Impl>()) {
    impl_->d = XOpenDisplay(nullptr);
    if (!impl_->d)
        return;
    // The 1x1 window is never mapped and never selects input. Nothing ever reads this connection,
    // so selection requests pile up unanswered.
    impl_->w = XCreateSimpleWindow(impl_->d, DefaultRootWindow(impl_->d), 0, 0, 1, 1, 0, 0, 0);
    impl_->clipboard = XInternAtom(impl_->d, "CLIPBOARD", False);
    XSetSelectionOwner(impl_->d, impl_->clipboard, impl_->w, CurrentTime);
    // After the round trip the claim is in place, so owns() is true as soon as the constructor
    // returns.
    XSync(impl_->d, False);
}

SilentOwner::~SilentOwner() {
    // Closing the connection destroys the window, and the server then drops the window's ownership
    // of the selection.
    if (impl_->d)
        XCloseDisplay(impl_->d);
}

bool SilentOwner::owns() const {
    // This turns false as soon as another client takes the clipboard.
    return impl_->d && XGetSelectionOwner(impl_->d, impl_->clipboard) == impl_->w;
}

class LateOwner::Impl {
public:
    explicit Impl(std::string text) : d_(XOpenDisplay(nullptr)), text_(std::move(text)) {
        if (!d_)
            return;
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(d_, "CLIPBOARD", False);
        utf8_ = XInternAtom(d_, "UTF8_STRING", False);
        claim();
    }
    ~Impl() {
        if (d_)
            XCloseDisplay(d_);
    }
    bool owns() const { return d_ && XGetSelectionOwner(d_, clipboard_) == w_; }
    uint64_t window() const { return w_; }
    void claim() {
        if (!d_)
            return;
        // A claim with CurrentTime replaces any earlier one, even a claim made by the same window.
        XSetSelectionOwner(d_, clipboard_, w_, CurrentTime);
        XSync(d_, False);
    }
    void pump() {
        if (!d_)
            return;
        XSync(d_, False); // a round trip: what the server sent before it arrives ahead of its reply
        // Only clipboard requests are kept. Other queued events are read and dropped.
        while (XPending(d_)) {
            XEvent ev;
            XNextEvent(d_, &ev);
            if (ev.type == SelectionRequest && ev.xselectionrequest.selection == clipboard_)
                held_.push_back(ev.xselectionrequest);
        }
    }
    std::size_t held() const { return held_.size(); }
    void answerHeld() {
        for (const XSelectionRequestEvent& r : held_) {
            Atom property = None;
            // Only UTF8_STRING gets the text. Any other target, TARGETS included, is refused with
            // None.
            if (r.target == utf8_) {
                XChangeProperty(d_, r.requestor, r.property, utf8_, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
                property = r.property;
            }
            notifyRequestor(d_, r, property);
        }
        // Clearing the list keeps a second call from answering the same requests twice.
        held_.clear();
        XSync(d_, False);
    }

private:
    Display* d_;
    Window w_ = 0;
    Atom clipboard_ = 0, utf8_ = 0;
    std::string text_;
    std::vector<XSelectionRequestEvent> held_;
};

LateOwner::LateOwner(std::string text) : impl_(std::make_unique<Impl>(std::move(text))) {}
LateOwner::~LateOwner() = default;
bool LateOwner::owns() const {
    return impl_->owns();
}
uint64_t LateOwner::window() const {
    return impl_->window();
}
void LateOwner::pump() {
    impl_->pump();
}
void LateOwner::claim() {
    impl_->claim();
}
std::size_t LateOwner::held() const {
    return impl_->held();
}
void LateOwner::answerHeld() {
    impl_->answerHeld();
}

// A clipboard manager: on SAVE_TARGETS it copies the clipboard's text and serves it from then on.
class ClipboardManager::Impl {
public:
    Impl() : d_(XOpenDisplay(nullptr)) {
        if (!d_)
            return;
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
        // Property notices that arrive are discarded. loop handles only SelectionRequest, and
        // copyClipboard takes only SelectionNotify.
        XSelectInput(d_, w_, PropertyChangeMask);
        clipboard_ = XInternAtom(d_, "CLIPBOARD", False);
        manager_ = XInternAtom(d_, "CLIPBOARD_MANAGER", False);
        save_ = XInternAtom(d_, "SAVE_TARGETS", False);
        utf8_ = XInternAtom(d_, "UTF8_STRING", False);
        targets_ = XInternAtom(d_, "TARGETS", False);
        prop_ = XInternAtom(d_, "MANAGER_COPY", False);
        // Owning CLIPBOARD_MANAGER is how clients find the manager. The sync makes this ownership
        // visible before the constructor returns.
        XSetSelectionOwner(d_, manager_, w_, CurrentTime);
        XSync(d_, False);
        // The thread starts last, after every atom it reads is set. From here on, only this thread
        // uses d_ until the destructor joins it. Without a display no thread starts, and saved()
        // stays false.
        thread_ = std::thread([this] { loop(); });
    }
    ~Impl() {
        // The thread is joined before the display closes, so the thread never touches a closed
        // connection. The join can take about 10 ms, or up to kPatience while a copy is in
        // progress.
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (d_)
            XCloseDisplay(d_);
    }
    bool running() const { return d_ != nullptr; }
    bool saved() const { return saved_; }

private:
    void loop() {
        while (!stop_) {
            if (!XPending(d_)) {
                // The 10 ms poll replaces a blocking XNextEvent so that stop_ is checked
                // regularly.
                pollfd p{ConnectionNumber(d_), POLLIN, 0};
                ::poll(&p, 1, 10);
                continue;
            }
            XEvent ev;
            XNextEvent(d_, &ev);
            if (ev.type == SelectionRequest)
                answer(ev.xselectionrequest);
        }
    }
    void answer(const XSelectionRequestEvent& r) {
        Atom property = None;
        if (r.selection == manager_ && r.target == save_) {
            if (copyClipboard()) {
                // Taking CLIPBOARD only after a successful copy moves later requests from the old
                // owner to this manager. A failed copy is refused with None and leaves the
                // clipboard alone.
                XSetSelectionOwner(d_, clipboard_, w_, CurrentTime);
                // The flag is set before the reply goes out, so a requestor that sees success
                // finds saved() already true.
                saved_ = true;
                property = r.property;
            }
        } else if (r.selection == clipboard_ && r.target == utf8_) {
            XChangeProperty(d_, r.requestor, r.property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
            property = r.property;
        } else if (r.selection == clipboard_ && r.target == targets_) {
            // Atom is an unsigned long, the type Xlib expects for the elements of format-32 data.
            const Atom list[] = {targets_, utf8_};
            XChangeProperty(d_, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
            property = r.property;
        }
        // Every request gets an answer, and unknown ones are refused, so no requestor is left
        // waiting.
        notifyRequestor(d_, r, property);
        XFlush(d_);
    }
    bool copyClipboard() {
        // The conversion goes into this window's own property. loop is blocked for the whole copy,
        // so other requests wait in the queue.
        XConvertSelection(d_, clipboard_, utf8_, prop_, w_, CurrentTime);
        XFlush(d_);
        const auto deadline = kel::test::Clock::now() + kPatience;
        while (kel::test::Clock::now() < deadline) {
            XEvent ev;
            // Only SelectionNotify for this window is taken. Requests that arrive during the copy
            // stay queued for loop.
            if (!XCheckTypedWindowEvent(d_, w_, SelectionNotify, &ev)) {
                pollfd p{ConnectionNumber(d_), POLLIN, 0};
                ::poll(&p, 1, 10);
                continue;
            }
            if (ev.xselection.property == None)
                return false;
            Atom type;
            int format;
            unsigned long n, after;
            unsigned char* data = nullptr;
            // The length limit counts 32-bit units, up to 4 MiB. Passing True deletes the property
            // once it has been read.
            XGetWindowProperty(d_, w_, prop_, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n, &after,
                               &data);
            text_.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
            return true;
        }
        return false;
    }

    Display* d_;
    Window w_ = 0;
    Atom clipboard_ = 0, manager_ = 0, save_ = 0, utf8_ = 0, targets_ = 0, prop_ = 0;
    std::string text_;
    // The destructor's thread writes this flag and the loop thread reads it.
    std::atomic<bool> stop_{false};
    // The loop thread writes this flag and the tests read it through saved().
    std::atomic<bool> saved_{false};
    std::thread thread_;
};

ClipboardManager::ClipboardManager() : impl_(std::make_unique<Impl>()) {}
ClipboardManager::~ClipboardManager() = default;
bool ClipboardManager::running() const {
    return impl_->running();
}
bool ClipboardManager::saved() const {
    return impl_->saved();
}

} // namespace kel::test
