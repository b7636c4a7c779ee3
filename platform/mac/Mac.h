#pragma once
// Platform services not tied to one event: showing part of a frame buffer in a view, the screen's work area
// and scale, a window's frame, the clipboard's text, the pinch gesture and the application icon. Views and
// windows cross this interface as integer handles (Surface::nativeView, windowOf). Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace kel::mac {

// Shows the rectangle (x, y, w, h) of a premultiplied 32-bit buffer (memory order B, G, R, A; rows `stride`
// bytes apart, top row first) at the same place in the view. Only while the view's Expose is delivered; false
// outside it or for a view that is gone. The rectangle is clipped to the buffer and to the real window.
bool drawBuffer(uintptr_t view, const uint8_t* pixels, int stride, int bufW, int bufH, int x, int y, int w,
                int h);

// The main screen's usable area in pixels, y from the top of that screen.
bool workArea(int& x, int& y, int& w, int& h);
// The main screen's scale factor; 1 without a screen.
float mainScreenScale();
// The frame of the view's window in pixels, y from the top of the first screen.
bool windowFrame(uintptr_t view, int& x, int& y, int& w, int& h);
// The view's window as a handle for Surface::setTransientFor; 0 when it has none.
uintptr_t windowOf(uintptr_t view);

// Straight RGBA pixels, w x h, for every window of the application.
void setApplicationIcon(const uint8_t* rgba, int w, int h);

// Puts text on the clipboard; at most 1 MiB, cut on a character boundary. Invalid UTF-8 is refused (false)
// and the clipboard keeps what it had.
bool clipboardSet(const std::string& utf8);
// The clipboard's text, at most 1 MiB; empty when there is none or its owner does not answer in time. Reading
// never changes the clipboard.
std::string clipboardGet();

// Routes the view's pinch gesture to fn as +1 / -1 steps. The registration goes with the view.
void enableMagnify(uintptr_t view, std::function<void(int)> fn);

inline constexpr size_t kClipboardLimit = 1048576;

} // namespace kel::mac
