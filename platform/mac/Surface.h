#pragma once
// The toolkit's handle on one native window: creates and configures it, keeps its settings before and after
// it exists, and turns everything the platform reports about it into nw::Event records for one handler. Main
// thread only. Events are delivered synchronously from inside update().

#include "platform/mac/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kel::nw {

enum class Role : int32_t { Main = 0, Dialog = 1, Utility = 2 };

// The caret rectangle of the focused text widget in view pixels; the input method places its candidates
// there.
struct ImeRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ImeRect&) const = default;
};

class Surface {
public:
    struct Impl;

    // A surface with nothing realized yet; null would mean a platform without native views (never here).
    static std::unique_ptr<Surface> open();

    Surface();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void onEvent(std::function<void(const Event&)> handler);
    // This platform has no raw event filter: the function is dropped.
    void onRaw(std::function<bool(void*)> filter);

    void setTitle(const std::string& utf8);
    void setRole(Role role); // takes effect at the next realize
    // Pixel size; a realized window is resized without a Resize event in return.
    void setSize(unsigned w, unsigned h);
    // Pixels, 0 = no limit. min = max in both sides fixes the size. The aspect ratio is kept but not applied
    // here: the windows of this platform cannot hold one.
    void setLimits(uint32_t minW, uint32_t minH, uint32_t maxW, uint32_t maxH, uint32_t aspectW,
                   uint32_t aspectH);
    void setImeRect(const ImeRect& r);
    // Top-left corner in pixels, y from the top of the first screen.
    void setPosition(int x, int y);
    // Embedding into a host view is not offered by this platform: realize then fails.
    void setParent(uintptr_t hostView);
    // A window handle from kel::mac::windowOf; the window is kept above that one.
    void setTransientFor(uintptr_t window);

    // Creates the native window; false when one exists already, when there is no display, or when embedding
    // was asked for.
    bool realize();
    bool realized() const;
    void unrealize();

    void show(bool activate);
    void hide();
    // The whole view needs display: update() delivers an Expose with `requested` set.
    void invalidate();
    void takeFocus();
    // Blocks the transient parent's input from now on (the window system's modality), also after a
    // realize.
    void setModal();
    // Drains every pending platform event (for every window; each goes to its own surface), then delivers the
    // Expose this view asked for. A nested call returns at once.
    void update();

    uintptr_t nativeView() const;    // 0 when not realized
    uintptr_t nativeDisplay() const; // always 0 here

    // Drag and drop exchange, valid while the handler runs for DragOver and Drop.
    uint64_t dropTypeCount() const;
    const char* dropType(uint64_t i) const; // null when out of range
    void acceptDrop(uint64_t i);
    void rejectDrop();
    // The dropped bytes of type i while a Drop is delivered; null with len = 0 otherwise.
    const char* dropData(uint64_t i, size_t& len) const;

    bool setClipboardText(const std::string& utf8);

    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace kel::nw
