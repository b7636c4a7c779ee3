// Window system over SDL2 on a real display.
//   [x] X11 unless the user chose Wayland (SDL_VIDEODRIVER=wayland); never an offscreen or dummy driver, so
//       without a display no window opens
//   [x] windows: size (limits widened first, as SDL clamps a new size to the old ones), limits, resizable
//       flag, position, show, focus taken by the window itself (no window manager needed); pixels through the
//       window surface fetched at each present
//   [x] dialogs: modal for their parent through SDL; a bare transient parent through Xlib (X11 only)
//   [x] input: scancodes to virtual key codes, modifier keys as flag changes, a key's text attached to it,
//       text and compositions with no key on their own, US characters for shortcuts under other alphabets,
//       buttons, wheel, pointer leaving, focus, close button, drops at the pointer, SIGTERM as terminate
//   [x] one close per click of the close button (no extra quit for the last window)
//   [x] clipboard: written through SDL; read over Xlib without ever taking ownership, nor waiting twice on
//       an owner's claim that let a paste run out; handed to a clipboard manager at exit
//   [x] screens and their usable area converted to y-up points
//   [ ] menu bar, outgoing drags, aspect ratio, embedding, pinch, backing scale above 1

#include "base/Text.h"
#include "platform/host/Host.h"
#include "platform/host/KeyTable.h"
#include "platform/host/XClipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace host {
namespace {

constexpr size_t kClipboardReadLimit = 1048576 + 4;
constexpr auto kPasteTimeout = std::chrono::milliseconds(1000);
constexpr int kLargestSide = 16384;
constexpr double kFarthest = 1 << 24; // points from the first screen's corner

std::string utf8Of(uint32_t c) {
    std::string s;
    if (c < 0x110000)
        kel::detail::encodeUtf8(s, c);
    return s;
}

uint32_t flagsOf(uint16_t mod) {
    uint32_t f = 0;
    if (mod & KMOD_SHIFT)
        f |= flag::Shift;
    if (mod & KMOD_CTRL)
        f |= flag::Control;
    if (mod & (KMOD_ALT | KMOD_MODE))
        f |= flag::Option;
    if (mod & KMOD_GUI)
        f |= flag::Command;
    if (mod & KMOD_CAPS)
        f |= flag::CapsLock;
    return f;
}

// What the key types ignoring modifiers. With a shortcut modifier held and a layout character outside ASCII
// (Greek, Cyrillic), the US character of the key's position, so shortcuts work under every layout.
std::string charactersOf(const SDL_Keysym& k) {
    const bool named = (k.sym & SDLK_SCANCODE_MASK) != 0 || k.sym < 0x20 || k.sym == 0x7F;
    const bool shortcut = (k.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if (!named && !(shortcut && k.sym >= 0x80))
        return utf8Of(uint32_t(k.sym));
    if (named && !shortcut)
        return {};
    const char c = usLayoutCharacter(uint32_t(k.scancode));
    return c ? std::string(1, c) : std::string();
}

// Display bounds (y down, global) and the first display's, to turn them into y-up points.
struct Flip {
    SDL_Rect first{0, 0, 0, 0};
    bool valid = false;
    Rect up(const SDL_Rect& r) const {
        return {double(r.x - first.x), double(first.y + first.h - (r.y + r.h)), double(r.w), double(r.h)};
    }
};

Flip flip() {
    Flip f;
    f.valid = SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayBounds(0, &f.first) == 0;
    return f;
}

using WindowSet = std::set<SDL_Window*>;

class SdlWindow : public HostWindow {
public:
    SdlWindow(SDL_Window* w, std::shared_ptr<WindowSet> live) : w_(w), live_(std::move(live)) {
        live_->insert(w_);
    }
    ~SdlWindow() override {
        live_->erase(w_);
        SDL_DestroyWindow(w_);
    }

    uint32_t id() const override { return SDL_GetWindowID(w_); }
    void setTitle(const std::string& utf8) override { SDL_SetWindowTitle(w_, utf8.c_str()); }

    void setContentSize(double w, double h) override {
        // SDL clamps a new size to the limits in force and refuses limits that cross the other side: widen
        // first, then size, then the limits stretched to hold the new size. The old limits alone would pull
        // the window back before the caller's new ones (a zoom's) arrive.
        SDL_SetWindowMinimumSize(w_, 1, 1);
        SDL_SetWindowMaximumSize(w_, kLargestSide, kLargestSide);
        const int sw = side(w), sh = side(h);
        SDL_SetWindowSize(w_, sw, sh);
        applyLimits(std::min(minW_, sw), std::min(minH_, sh), std::max(maxW_, sw), std::max(maxH_, sh));
    }
    void setLimits(double minW, double minH, double maxW, double maxH) override {
        minW_ = minW > 0 ? side(minW) : 1;
        minH_ = minH > 0 ? side(minH) : 1;
        maxW_ = maxW > 0 ? side(maxW) : kLargestSide;
        maxH_ = maxH > 0 ? side(maxH) : kLargestSide;
        applyLimits(minW_, minH_, maxW_, maxH_);
    }
    void setResizable(bool r) override { SDL_SetWindowResizable(w_, r ? SDL_TRUE : SDL_FALSE); }

    void setFrameTopLeft(double x, double yUp) override {
        const Flip f = flip();
        int top = 0, left = 0;
        SDL_GetWindowBordersSize(w_, &top, &left, nullptr, nullptr);
        const int gx = coordinate(x) + f.first.x + left;
        const int gy = f.first.y + f.first.h - coordinate(yUp) + top;
        SDL_SetWindowPosition(w_, gx, gy);
    }
    void center() override { SDL_SetWindowPosition(w_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED); }
    bool frame(Rect& r) const override {
        const Flip f = flip();
        if (!f.valid)
            return false;
        int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowPosition(w_, &x, &y);
        SDL_GetWindowSize(w_, &w, &h);
        SDL_GetWindowBordersSize(w_, &top, &left, &bottom, &right);
        r = f.up(SDL_Rect{x - left, y - top, w + left + right, h + top + bottom});
        return true;
    }
    // SDL offers the transient hint only together with modality: a panel that does not block its parent
    // gets the bare hint from Xlib.
    void setTransientFor(const HostWindow* parent) override {
        SDL_SysWMinfo mine;
        if (!x11Info(w_, mine))
            return;
        Display* display = mine.info.x11.display;
        SDL_SysWMinfo theirs;
        const auto* p = dynamic_cast<const SdlWindow*>(parent);
        if (p && x11Info(p->w_, theirs))
            XSetTransientForHint(display, mine.info.x11.window, theirs.info.x11.window);
        else
            XDeleteProperty(display, mine.info.x11.window, XA_WM_TRANSIENT_FOR);
        XFlush(display);
    }
    void setModalFor(const HostWindow* parent) override {
        if (const auto* p = dynamic_cast<const SdlWindow*>(parent))
            SDL_SetWindowModalFor(w_, p->w_);
        else
            setTransientFor(nullptr);
    }
    void show(bool activate) override {
        SDL_ShowWindow(w_);
        if (activate)
            focus();
    }
    void hide() override { SDL_HideWindow(w_); }
    bool visible() const override { return (SDL_GetWindowFlags(w_) & SDL_WINDOW_SHOWN) != 0; }
    void focus() override {
        SDL_RaiseWindow(w_);
        SDL_SetWindowInputFocus(w_);
    }
    double backingScale() const override { return 1.0; }

    bool present(const uint8_t* pixels, int stride, int x, int y, int w, int h) override {
        // Fetched at every call: SDL replaces the surface when the window is resized.
        SDL_Surface* s = SDL_GetWindowSurface(w_);
        if (!s)
            return false;
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, s->w), y1 = std::min(y + h, s->h);
        if (x1 <= x0 || y1 <= y0)
            return true;
        const uint8_t* src = pixels + size_t(y0 - y) * stride + size_t(x0 - x) * 4;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
            return false;
        auto* dst = static_cast<uint8_t*>(s->pixels) + size_t(y0) * s->pitch + size_t(x0) * 4;
        const Uint32 format = s->format->format;
        bool ok = true;
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
            for (int row = 0; row < y1 - y0; ++row)
                std::memcpy(dst + size_t(row) * s->pitch, src + size_t(row) * stride, size_t(x1 - x0) * 4);
        } else {
            dst = static_cast<uint8_t*>(s->pixels) + size_t(y0) * s->pitch +
                  size_t(x0) * s->format->BytesPerPixel;
            ok = SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_ARGB8888, src, stride, format, dst,
                                   s->pitch) == 0;
        }
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
        const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        return ok && SDL_UpdateWindowSurfaceRects(w_, &r, 1) == 0;
    }

    void setTextInputRect(const Rect& r) override {
        SDL_Rect sr{int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.w)),
                    int(std::lround(r.h))};
        SDL_SetTextInputRect(&sr);
    }

    uint64_t systemId() const override {
        SDL_SysWMinfo info;
        return x11Info(w_, info) ? uint64_t(info.info.x11.window) : 0;
    }

private:
    // False on other window systems than X11.
    static bool x11Info(SDL_Window* w, SDL_SysWMinfo& info) {
        SDL_VERSION(&info.version);
        return SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11;
    }
    static int side(double v) { return std::clamp(int(std::lround(v)), 1, kLargestSide); }
    // A position far beyond every screen is held there, so the sums with screen and border sizes stay ints.
    static int coordinate(double v) {
        return std::isnan(v) ? 0 : int(std::lround(std::clamp(v, -kFarthest, kFarthest)));
    }
    // A minimum above the maximum counts as the maximum.
    void applyLimits(int minW, int minH, int maxW, int maxH) {
        // Maximum first: it is never below the minimum in force (1 x 1 or a smaller old one) after widening.
        minW = std::min(minW, maxW);
        minH = std::min(minH, maxH);
        int curMinW = 0, curMinH = 0;
        SDL_GetWindowMinimumSize(w_, &curMinW, &curMinH);
        if (curMinW > maxW || curMinH > maxH)
            SDL_SetWindowMinimumSize(w_, 1, 1);
        SDL_SetWindowMaximumSize(w_, maxW, maxH);
        SDL_SetWindowMinimumSize(w_, minW, minH);
    }

    SDL_Window* w_;
    std::shared_ptr<WindowSet> live_;
    int minW_ = 1, minH_ = 1, maxW_ = kLargestSide, maxH_ = kLargestSide;
};

class SdlHost : public Host {
public:
    SdlHost() {
        // The user may choose Wayland; anything else (unset, offscreen, dummy) means a real X11 display.
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        const bool wayland = chosen && std::strcmp(chosen, "wayland") == 0;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland ? "wayland" : "x11", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        ready_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!ready_)
            return;
        for (Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
            SDL_EventState(type, SDL_ENABLE);
        if (!wayland)
            xclip_ = XClipboard::open();
    }

    ~SdlHost() override {
        if (!ready_)
            return;
        handOverClipboard();
        xclip_.reset();
        SDL_Quit(); // the host is the only user of SDL in this program
    }

    std::unique_ptr<HostWindow> createWindow(const WindowSpec& spec) override {
        if (!ready_)
            return nullptr;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (spec.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (spec.utility)
            flags |= SDL_WINDOW_UTILITY;
        SDL_Window* w = SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                         std::clamp(int(std::lround(spec.width)), 1, kLargestSide),
                                         std::clamp(int(std::lround(spec.height)), 1, kLargestSide), flags);
        if (!w)
            return nullptr;
        SDL_StartTextInput();
        applyIcon(w);
        return std::make_unique<SdlWindow>(w, live_);
    }

    std::vector<InputEvent> poll() override {
        std::vector<InputEvent> out;
        if (!ready_)
            return out;
        SDL_PumpEvents();
        SDL_Event batch[64];
        for (;;) {
            const int n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (n <= 0)
                break;
            for (int i = 0; i < n; ++i)
                translate(batch[i], out);
        }
        return out;
    }

    std::vector<Screen> screens() override {
        std::vector<Screen> list;
        if (!ready_)
            return list;
        const Flip f = flip();
        const int n = SDL_GetNumVideoDisplays();
        for (int i = 0; i < n; ++i) {
            SDL_Rect bounds, usable;
            if (SDL_GetDisplayBounds(i, &bounds) != 0)
                continue;
            if (SDL_GetDisplayUsableBounds(i, &usable) != 0)
                usable = bounds;
            list.push_back({f.up(bounds), f.up(usable), 1.0});
        }
        return list;
    }

    bool setClipboardText(const std::string& utf8) override {
        if (!ready_ || SDL_SetClipboardText(utf8.c_str()) != 0)
            return false;
        if (xclip_) {
            // SDL claims the clipboard over its own connection, which the server may serve after ours. Asking
            // whether there is text makes SDL ask the server for the owner and wait for the answer: after
            // that the server knows the new owner when we ask.
            SDL_HasClipboardText();
            ownWindow_ = xclip_->owner(); // SDL's own clipboard window
        }
        return true;
    }

    std::string clipboardText() override {
        if (!ready_)
            return {};
        if (!xclip_ || (ownWindow_ != 0 && xclip_->owner() == ownWindow_))
            return sdlClipboard(); // our own text: SDL reads it without asking anyone
        // SDL would take the clipboard over with an empty text when the owner does not answer in time.
        // SDL is pumped meanwhile in case it owns the clipboard after all and has to answer.
        return xclip_->readText(kClipboardReadLimit, kPasteTimeout, [] { SDL_PumpEvents(); })
            .value_or(std::string());
    }

    void setApplicationIcon(const uint8_t* rgba, int w, int h) override {
        if (!ready_)
            return;
        icon_.assign(rgba, rgba + size_t(w) * h * 4);
        iconW_ = w;
        iconH_ = h;
        for (SDL_Window* win : *live_)
            applyIcon(win);
    }

private:
    static std::string sdlClipboard() {
        char* text = SDL_GetClipboardText();
        std::string s = text ? text : "";
        SDL_free(text);
        return s;
    }

    void applyIcon(SDL_Window* win) {
        if (icon_.empty())
            return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon_.data(), iconW_, iconH_, 32, iconW_ * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (!s)
            return;
        SDL_SetWindowIcon(win, s);
        SDL_FreeSurface(s);
    }

    // While we still own the clipboard, a running clipboard manager keeps a copy after we exit.
    void handOverClipboard() {
        if (!xclip_ || ownWindow_ == 0 || xclip_->owner() != ownWindow_ || !xclip_->managerPresent())
            return;
        xclip_->saveToManager(handOverTimeout(std::getenv("KEL_CLIPBOARD_HANDOVER_MS")),
                              [] { SDL_PumpEvents(); });
    }

    InputEvent make(InputType type, uint32_t window) const {
        InputEvent e;
        e.type = type;
        e.window = window;
        e.time = uptime();
        return e;
    }

    // The pointer in the window's content, for records that carry no position of their own.
    static void pointerIn(uint32_t window, InputEvent& e) {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        if (SDL_Window* w = SDL_GetWindowFromID(window))
            SDL_GetWindowPosition(w, &wx, &wy);
        e.x = gx - wx;
        e.y = gy - wy;
    }

    void translate(SDL_Event& ev, std::vector<InputEvent>& out) {
        switch (ev.type) {
        case SDL_QUIT:
            out.push_back(make(InputType::Terminate, 0));
            break;
        case SDL_WINDOWEVENT:
            translateWindow(ev.window, out);
            break;
        case SDL_MOUSEMOTION: {
            InputEvent e = make(InputType::MouseMoved, ev.motion.windowID);
            e.x = ev.motion.x;
            e.y = ev.motion.y;
            e.modifierFlags = flagsOf(uint16_t(SDL_GetModState()));
            out.push_back(std::move(e));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            translateButton(ev.button, out);
            break;
        case SDL_MOUSEWHEEL: {
            InputEvent e = make(InputType::ScrollWheel, ev.wheel.windowID);
            const float flipSign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.deltaX = -ev.wheel.preciseX * flipSign; // positive means content moves right
            e.deltaY = ev.wheel.preciseY * flipSign;
            e.x = ev.wheel.mouseX;
            e.y = ev.wheel.mouseY;
            e.modifierFlags = flagsOf(uint16_t(SDL_GetModState()));
            out.push_back(std::move(e));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(ev.key, out);
            break;
        case SDL_TEXTINPUT:
            addText(ev.text.windowID, TextOp{false, ev.text.text, -1, 0}, out);
            break;
        case SDL_TEXTEDITING:
            addText(ev.edit.windowID, TextOp{true, ev.edit.text, ev.edit.start, ev.edit.length}, out);
            break;
        case SDL_TEXTEDITING_EXT:
            addText(ev.editExt.windowID,
                    TextOp{true, ev.editExt.text ? ev.editExt.text : "", ev.editExt.start, ev.editExt.length},
                    out);
            SDL_free(ev.editExt.text);
            break;
        case SDL_DROPBEGIN:
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPCOMPLETE:
            translateDrop(ev.drop, out);
            break;
        default:
            break;
        }
    }

    void translateWindow(const SDL_WindowEvent& w, std::vector<InputEvent>& out) {
        switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(make(InputType::CloseRequested, w.windowID));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            InputEvent e = make(InputType::Resized, w.windowID);
            e.width = w.data1;
            e.height = w.data2;
            out.push_back(std::move(e));
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            out.push_back(make(InputType::Exposed, w.windowID));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(make(InputType::FocusGained, w.windowID));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back(make(InputType::FocusLost, w.windowID));
            break;
        case SDL_WINDOWEVENT_LEAVE: {
            InputEvent e = make(InputType::MouseExited, w.windowID);
            e.pressedButtons = SDL_GetMouseState(nullptr, nullptr);
            e.modifierFlags = flagsOf(uint16_t(SDL_GetModState()));
            out.push_back(std::move(e));
            break;
        }
        default:
            break;
        }
    }

    void translateButton(const SDL_MouseButtonEvent& b, std::vector<InputEvent>& out) {
        const bool down = b.type == SDL_MOUSEBUTTONDOWN;
        InputType type;
        int32_t number = 0;
        if (b.button == SDL_BUTTON_LEFT) {
            type = down ? InputType::MouseDown : InputType::MouseUp;
        } else if (b.button == SDL_BUTTON_RIGHT) {
            type = down ? InputType::RightMouseDown : InputType::RightMouseUp;
            number = 1;
        } else {
            type = down ? InputType::OtherMouseDown : InputType::OtherMouseUp;
            number = b.button == SDL_BUTTON_MIDDLE ? 2 : int32_t(b.button) - 1; // X1 is 3, X2 is 4
        }
        InputEvent e = make(type, b.windowID);
        e.buttonNumber = number;
        e.x = b.x;
        e.y = b.y;
        e.modifierFlags = flagsOf(uint16_t(SDL_GetModState()));
        out.push_back(std::move(e));
    }

    void translateKey(const SDL_KeyboardEvent& k, std::vector<InputEvent>& out) {
        const auto usage = uint32_t(k.keysym.scancode);
        const bool down = k.type == SDL_KEYDOWN;
        if (isModifierUsage(usage) && k.repeat)
            return;
        InputType type = down ? InputType::KeyDown : InputType::KeyUp;
        if (isModifierUsage(usage))
            type = InputType::FlagsChanged;
        InputEvent e = make(type, k.windowID);
        e.keyCode = virtualKeyOfUsage(usage);
        e.modifierFlags = flagsOf(k.keysym.mod);
        e.charactersIgnoringModifiers = charactersOf(k.keysym);
        e.repeat = k.repeat != 0;
        out.push_back(std::move(e));
    }

    // A key's text follows it in the same poll and belongs to it; text with no key before it stands alone.
    void addText(uint32_t window, TextOp op, std::vector<InputEvent>& out) {
        if (!out.empty() && out.back().type == InputType::KeyDown && out.back().window == window) {
            out.back().textOps.push_back(std::move(op));
            return;
        }
        InputEvent e = make(op.marked ? InputType::SetMarkedText : InputType::InsertText, window);
        e.text = std::move(op.text);
        e.selectedLocation = op.selectedLocation;
        e.selectedLength = op.selectedLength;
        out.push_back(std::move(e));
    }

    void translateDrop(SDL_DropEvent& d, std::vector<InputEvent>& out) {
        InputType type = InputType::DropBegin;
        if (d.type == SDL_DROPFILE)
            type = InputType::DropFile;
        else if (d.type == SDL_DROPTEXT)
            type = InputType::DropText;
        else if (d.type == SDL_DROPCOMPLETE)
            type = InputType::DropComplete;
        InputEvent e = make(type, d.windowID);
        if (d.file) {
            e.text = d.file;
            SDL_free(d.file);
            d.file = nullptr;
        }
        pointerIn(d.windowID, e);
        out.push_back(std::move(e));
    }

    bool ready_ = false;
    std::shared_ptr<WindowSet> live_ = std::make_shared<WindowSet>();
    std::unique_ptr<XClipboard> xclip_;
    uint64_t ownWindow_ = 0;
    std::vector<uint8_t> icon_;
    int iconW_ = 0, iconH_ = 0;
};

} // namespace

std::shared_ptr<Host> makeSdlHost() {
    return std::make_shared<SdlHost>();
}

} // namespace host
