// A host without a display for tests.
//   [x] windows, input queue, screens, clipboard, uptime, icon as plain state
//   [ ] real input, real pixels on a screen

#include "platform/host/FakeHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

// Each method reads or writes the FakeWindowState it shares with FakeHost. A test can therefore
// inspect that state through FakeHost::window(id), even after this object is destroyed.
class FakeWindow : public HostWindow {
public:
    FakeWindow(uint32_t id, std::shared_ptr<FakeWindowState> s, FakeHost& owner)
        : id_(id), s_(std::move(s)), owner_(owner) {}
    // The state outlives the window because the host's map also holds it. Clearing focused as well
    // as alive means focusedWindow reports no window once the focused one is gone.
    ~FakeWindow() override {
        s_->alive = false;
        s_->focused = false;
    }

    uint32_t id() const override { return id_; }
    void setTitle(const std::string& utf8) override { s_->spec.title = utf8; }
    void setContentSize(double w, double h) override {
        s_->width = w;
        s_->height = h;
        // Every size change reallocates the image and fills it with zeros, so pixels presented
        // earlier are lost.
        resizeImage();
    }
    void setLimits(double minW, double minH, double maxW, double maxH) override {
        s_->minW = minW;
        s_->minH = minH;
        s_->maxW = maxW;
        s_->maxH = maxH;
    }
    void setResizable(bool r) override { s_->resizable = r; }
    void setFrameTopLeft(double x, double yUp) override {
        s_->hasTopLeft = true;
        // An explicit position cancels an earlier center request.
        s_->centered = false;
        s_->left = x;
        s_->topUp = yUp;
    }
    void center() override { s_->centered = true; }
    bool frame(Rect& r) const override {
        // The stored corner is the top edge in y-up points, so the bottom edge is topUp minus
        // height. With left 100, topUp 800 and height 480 the rect is {100, 320, width, 480}.
        r = {s_->left, s_->topUp - s_->height, s_->width, s_->height};
        return true;
    }
    void setTransientFor(const HostWindow* parent) override { s_->transientFor = parent ? parent->id() : 0; }
    void setModalFor(const HostWindow* parent) override {
        // A modal parent is recorded as the transient parent too, and null clears both to 0.
        s_->transientFor = s_->modalFor = parent ? parent->id() : 0;
    }
    void show(bool activate) override {
        s_->shown = true;
        // Once any show has asked to activate, activated stays true, even after hide.
        s_->activated = s_->activated || activate;
        if (activate)
            focus();
    }
    void hide() override {
        s_->shown = false;
        s_->focused = false;
    }
    bool visible() const override { return s_->shown; }
    void focus() override { owner_.giveFocus(id_); }
    double backingScale() const override {
        const auto screens = owner_.screens();
        // The scale comes from the first screen, so a test changes it through screenList. With no
        // screens it is 1.
        return screens.empty() ? 1.0 : screens.front().scale;
    }
    bool present(const uint8_t* pixels, int stride, int x, int y, int w, int h) override {
        const int iw = imageWidth(), ih = imageHeight();
        // The source rectangle is clipped to the image. With x = -2, w = 10 and an image 6 pixels
        // wide, x0 = 0 and x1 = 6, so six pixels are copied starting 8 bytes into each source row.
        // Source rows step by stride bytes, and image rows step by the image width in 4-byte
        // words.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, iw), y1 = std::min(y + h, ih);
        for (int row = y0; row < y1; ++row)
            if (x1 > x0)
                std::memcpy(&s_->pixels[size_t(row) * iw + x0],
                            pixels + size_t(row - y) * stride + 4 * (x0 - x), size_t(x1 - x0) * 4);
        return true;
    }
    void setTextInputRect(const Rect& r) override { s_->inputRect = r; }
    uint64_t systemId() const override { return 0; }

private:
    // The image is the content size times the backing scale, rounded. For example, 640 points at
    // scale 2 give 1280 pixels.
    int imageWidth() const { return int(std::lround(s_->width * backingScale())); }
    int imageHeight() const { return int(std::lround(s_->height * backingScale())); }
    void resizeImage() {
        // A negative size is clamped to an empty image.
        s_->pixels.assign(size_t(std::max(0, imageWidth())) * std::max(0, imageHeight()), 0);
    }

    uint32_t id_;
    std::shared_ptr<FakeWindowState> s_;
    FakeHost& owner_;
};

} // namespace

FakeHost::FakeHost() {
    // The host starts with one screen of 1920 by 1080 points. Its usable area, in y-up
    // coordinates, leaves out the top 30 points.
    Screen s;
    s.frame = {0, 0, 1920, 1080};
    s.visibleFrame = {0, 0, 1920, 1050};
    screenList.push_back(s);
}

void FakeHost::push(InputEvent e) {
    // A time of zero counts as unset and takes the host's current uptime.
    if (e.time == 0)
        e.time = now;
    queue.push_back(std::move(e));
}

FakeWindowState* FakeHost::window(uint32_t id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

uint32_t FakeHost::focusedWindow() const {
    // Destroyed windows are skipped even if their focused flag is set.
    for (const auto& [id, state] : windows_)
        if (state->alive && state->focused)
            return id;
    return 0;
}

void FakeHost::giveFocus(uint32_t id) {
    // Every other window, destroyed ones included, loses focus. An id with no window leaves no
    // window focused.
    for (auto& [other, state] : windows_)
        state->focused = other == id;
}

std::unique_ptr<HostWindow> FakeHost::createWindow(const WindowSpec& spec) {
    // The call fails before an id is taken, so lastWindowId stays unchanged.
    if (noDisplay)
        return nullptr;
    auto state = std::make_shared<FakeWindowState>();
    state->spec = spec;
    state->resizable = spec.resizable;
    // Ids start at 1 and are never reused, which leaves 0 free to mean no window.
    const uint32_t id = nextId_++;
    windows_[id] = state;
    auto w = std::make_unique<FakeWindow>(id, state, *this);
    // This runs after the state is registered, so the pixel image is sized at once with the
    // current backing scale.
    w->setContentSize(spec.width, spec.height);
    return w;
}

std::vector<InputEvent> FakeHost::poll() {
    // Every queued record is handed out oldest first and the queue is emptied; the call never
    // waits.
    std::vector<InputEvent> out(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    queue.clear();
    return out;
}

bool FakeHost::setClipboardText(const std::string& utf8) {
    clipboard = utf8;
    return true;
}

void FakeHost::setApplicationIcon(const uint8_t* rgba, int w, int h) {
    // Exactly w × h × 4 bytes of RGBA are copied from the caller's buffer.
    icon.assign(rgba, rgba + size_t(w) * h * 4);
    iconW = w;
    iconH = h;
}

} // namespace host
