#pragma once
// kel::Window hosts one View in one native surface and owns the mapping from the View's logical units to
// pixels: the effective scale (zoom setting and screen), sizes and their limits, the fit into the work area,
// opening and closing; at run time it turns native events into View events, pumps, paints the View into its
// frame buffer and shows the damaged pieces. Window.cpp holds the first half, WindowEvents.cpp the second.
// Main thread only. The Window owns its View (destroyed last) and its surface (destroyed first).

#include "base/Text.h"
#include "draw/Raster.h"
#include "ui/Event.h"
#include "ui/View.h"
#include "ui/WorkArea.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kel {

class DialogWindow;

// Flags of openChild.
using ChildStyle = int;
// A closing child hands the keyboard to its parent when it is modal or has the keyboard itself.
inline constexpr ChildStyle kChildModal = 1;    // blocks the parent's input; the parent takes focus back
inline constexpr ChildStyle kChildDialog = 256; // a dialog panel, else a utility panel

class Window {
public:
    struct Intern;

    // What reached the screen: drawn rectangles and their pixels, counted since construction.
    struct PresentStats {
        std::uint64_t rectangles = 0;
        std::uint64_t pixels = 0;
    };

    // The largest scale a window takes; larger or non-finite requests are refused.
    static constexpr float kMaxScale = 8.0f;

    explicit Window(std::unique_ptr<View> view);
    // A Window destroyed by a handler of its own events, or while it pumps, is hidden and let go of at once;
    // its state lives on until the outermost pump ends, so the handler returns safely.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opening; each refuses when already open or without a surface.
    bool openStandalone(const Text& title);
    bool openChild(Window& parent, const Text& title, ChildStyle style);
    bool embedInto(std::uintptr_t hostView);

    // Visibility and relations
    void show();
    void hide();
    void raise();
    // Called while native events are handled, it hides the window at once and completes in the next pump.
    void closeNative();
    bool isOpen() const;
    Window* parentWindow() const;
    std::size_t childCount() const;
    bool inputBlocked() const;
    // Keeps a dialog of this window alive until it is no longer open; the pump then drops it.
    void adoptDialog(std::shared_ptr<DialogWindow> dialog);
    static Window* standaloneMain();
    static void restoreStandaloneMain(Window* w);
    std::uintptr_t nativeWindow() const;

    // Callback setters; each replaces the stored function.
    void onCloseRequested(std::function<void()> f);
    void onResizeRequested(std::function<void(int, int)> f);
    void onPumped(std::function<void()> f);
    void onFocusChanged(std::function<void(bool)> f);
    void onKeyFilter(std::function<bool(const Event&)> f);

    // Sizes and scale. Logical sizes are View units; a physical length is max(1, lroundf(logical x scale)).
    void sizeLogical(int& w, int& h) const;
    void sizePhysical(int& w, int& h) const;
    void setSizePhysical(int& w, int& h);
    void sizeLimitsPhysical(int& minW, int& minH, int& maxW, int& maxH) const;
    void fitSizePhysical(int& w, int& h) const;
    void fitIntoPhysical(int& w, int& h);
    void fitEmbeddedStart() const;
    bool resizable() const;
    float hiDpi() const; // the effective scale
    void setHiDpi(float f);
    void rescale(bool requestSize);
    bool fitToWorkArea();

    // Run time
    // One turn of the application's loop: native events, deferred close, tick, repaint and present.
    void pump();
    bool active() const;
    bool setClipboardText(const std::string& text);
    std::string clipboardText();
    bool setClipboardFiles(const std::vector<std::string>& paths, bool cut);

    // The frame buffer the View is painted into (premultiplied 32-bit, the physical size).
    const raster::Image& frameBuffer() const;
    const PresentStats& presentStats() const;

    // Operations of other platforms, with fixed answers here.
    bool activateWithToken(const std::string&) { return false; }
    bool waitForEvent(int) { return false; }
    std::uintptr_t x11Display() const { return 0; }
    bool presentScaled(const std::uint32_t*, int, int, int, Rect) { return false; }
    void endScaled() {}
    bool scaledActive() const { return false; }
    void setFullscreen(bool) {}
    void setFullscreenOnScreen(int, bool) {}
    bool fullscreen() const { return false; }
    std::vector<MonitorRect> screens() { return {}; }
    void setCursorHidden(bool) {}
    void setBorderless(bool) {}
    bool selectWayland(std::string& error) {
        error = "Wayland exists on Linux only";
        return false;
    }
    bool usingWayland() const { return false; }

private:
    std::unique_ptr<Intern> d;
};

namespace detail {

// The View's named key for a native key; None for every other key.
EventKey keyCodeFrom(std::uint32_t nativeKey);
// How much a drag's text type is preferred: 0 best, 99 not text.
int dragTextRank(const char* type);
// The offered types a drag is taken as: the first "text/uri-list" (files), else the best-ranked text type;
// -1 for none.
struct DropChoice {
    std::int64_t file = -1;
    std::int64_t text = -1;
};
DropChoice chooseDropTypes(const std::vector<const char*>& types);

} // namespace detail
} // namespace kel
