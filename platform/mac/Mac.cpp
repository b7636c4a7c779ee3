// Platform services over the host: presentation, screens, window frames, clipboard text, the pinch gesture
// and the application icon.

#include "platform/mac/Mac.h"

#include "base/Text.h"
#include "platform/host/Host.h"
#include "platform/mac/SurfaceImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace kel::mac {
namespace {

struct Pinch {
    std::function<void(int)> callback;
    double accumulated = 0;
};

std::map<uintptr_t, Pinch>& pinches() {
    static std::map<uintptr_t, Pinch> m;
    return m;
}

constexpr double kPinchStep = 0.25;

// Points times the scale as whole pixels, truncated; a window placed beyond the int range is held at its end.
int pixels(double v) {
    if (std::isnan(v))
        return 0;
    return int(
        std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

bool drawBuffer(uintptr_t view, const uint8_t* pixels, int stride, int bufW, int bufH, int x, int y, int w,
                int h) {
    nw::Surface::Impl* d = nw::implOfView(view);
    if (!pixels || !d || !d->drawing || !d->window)
        return false;
    // Clip to the buffer: a negative origin shortens the rectangle too.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, bufW), y1 = std::min<int64_t>(int64_t(y) + h, bufH);
    if (x1 <= x0 || y1 <= y0)
        return true;
    return d->window->present(pixels + y0 * stride + 4 * x0, stride, int(x0), int(y0), int(x1 - x0),
                              int(y1 - y0));
}

bool workArea(int& x, int& y, int& w, int& h) {
    const auto screens = host::current().screens();
    if (screens.empty())
        return false;
    const host::Screen& main = screens.front();
    const float s = float(main.scale);
    const host::Rect& f = main.frame;
    const host::Rect& v = main.visibleFrame;
    x = int((v.x - f.x) * s);
    y = int((f.y + f.h - (v.y + v.h)) * s);
    w = int(v.w * s);
    h = int(v.h * s);
    return w > 0 && h > 0;
}

float mainScreenScale() {
    const auto screens = host::current().screens();
    return screens.empty() ? 1.0f : float(screens.front().scale);
}

bool windowFrame(uintptr_t view, int& x, int& y, int& w, int& h) {
    nw::Surface::Impl* d = nw::implOfView(view);
    host::Rect f;
    if (!d || !d->window || !d->window->frame(f))
        return false;
    const float s = float(d->window->backingScale());
    const auto screens = d->host->screens();
    const float top = float(screens.empty() ? f.y + f.h : screens.front().frame.h);
    x = pixels(f.x * s);
    y = pixels((top - f.y - f.h) * s);
    w = pixels(f.w * s);
    h = pixels(f.h * s);
    return true;
}

uintptr_t windowOf(uintptr_t view) {
    nw::Surface::Impl* d = nw::implOfView(view);
    return d ? reinterpret_cast<uintptr_t>(d->window.get()) : 0;
}

void setApplicationIcon(const uint8_t* rgba, int w, int h) {
    constexpr int kMaxSide = 1024;
    if (!rgba || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return;
    host::current().setApplicationIcon(rgba, w, h);
}

bool clipboardSet(const std::string& utf8) {
    // The character the limit falls into stays out whole.
    const std::string text = utf8.substr(0, kel::detail::cutAtCharacter(utf8, kClipboardLimit));
    if (!kel::detail::isWellFormedUtf8(text))
        return false; // the clipboard keeps what the user had
    return host::current().setClipboardText(text);
}

std::string clipboardGet() {
    std::string text = host::current().clipboardText();
    if (text.size() > kClipboardLimit)
        text.resize(kClipboardLimit);
    return text;
}

void enableMagnify(uintptr_t view, std::function<void(int)> fn) {
    if (!nw::implOfView(view))
        return;
    pinches()[view].callback = std::move(fn);
}

namespace detail {

void magnify(uintptr_t view, bool began, double magnification) {
    auto& map = pinches();
    auto it = map.find(view);
    if (it == map.end())
        return;
    Pinch& p = it->second;
    if (began)
        p.accumulated = 0;
    p.accumulated += magnification;
    int steps = 0;
    while (p.accumulated >= kPinchStep) {
        p.accumulated -= kPinchStep;
        ++steps;
    }
    while (p.accumulated <= -kPinchStep) {
        p.accumulated += kPinchStep;
        --steps;
    }
    // The callback may remove the registration: call a copy, one step at a time.
    const auto callback = p.callback;
    for (int i = 0; callback && i < std::abs(steps); ++i)
        callback(steps > 0 ? 1 : -1);
}

void forgetView(uintptr_t view) {
    pinches().erase(view);
}

} // namespace detail

} // namespace kel::mac
