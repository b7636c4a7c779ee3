#pragma once
// The state behind a Surface and the operations its view calls; shared by the surface, the view and the
// platform services, never by the toolkit.

#include "platform/host/Host.h"
#include "platform/mac/Surface.h"

#include <memory>
#include <string>
#include <vector>

namespace kel::nw {

class KelView;

struct Surface::Impl {
    std::function<void(const Event&)> eventHandler;
    std::string title;
    Role role = Role::Main;
    uint32_t width = 640, height = 480;
    uint32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    uint32_t aspectWidth = 0, aspectHeight = 0;
    int32_t posX = 0, posY = 0;
    bool hasPosition = false;
    uintptr_t parentView = 0;
    uintptr_t transientFor = 0;
    bool modal = false; // blocks the input of its transient parent
    std::unique_ptr<KelView> view;
    std::unique_ptr<host::HostWindow> window;
    std::shared_ptr<host::Host> host; // the host that made the window; outlives it
    bool embedded = false;
    bool shown = false;
    bool applyingSize = false;
    float backingScale = 1.0f;
    bool compositionTouched = false;
    ImeRect imeRect;
    std::vector<std::string> dropTypes;
    std::vector<std::string> dropData;
    int32_t acceptedDropType = -1;
    int64_t droppedType = -1;
    std::vector<Event> textQueue;
    bool needsDisplay = false; // invalidate asked for an Expose
    bool drawing = false;      // an Expose is being delivered: pixels can be shown now
    // False once this Impl is destroyed; lets a caller find out after a handler ran whether it may go on.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    ~Impl();

    float scale() const;
    double now() const;
    // Delivers to the handler; false when the surface went away meanwhile (touch nothing of it then).
    bool deliver(const Event& e);
    bool sendSimple(Kind kind, double x, double y, unsigned mods);
    bool sendResize();
    void applyLimits();
    // Keeps the window above its transient parent when that one shows, modal for it when asked.
    void attachToParent();
    void deliverText(unsigned codepoint, unsigned mods);
    bool flushTextEvents();
};

// The realized surface whose view has this handle, or null.
Surface::Impl* implOfView(uintptr_t view);
// The realized surface whose host window has this handle (kel::mac::windowOf), or null.
Surface::Impl* implOfWindow(uintptr_t window);
// The application's terminate request and the Quit key: a Close for the first main surface.
void applicationQuit();

} // namespace kel::nw

namespace kel::mac::detail {
// The pinch gesture of a view: accumulates and calls the view's registered callback per step.
void magnify(uintptr_t view, bool began, double magnification);
// Drops the view's pinch registration; called when its surface unrealizes.
void forgetView(uintptr_t view);
} // namespace kel::mac::detail
