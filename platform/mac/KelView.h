#pragma once
// The content view of a surface: turns the host's input records into nw::Event records (pointer, scroll,
// keys, focus, size, drawing, text input with composition, drops). Owned by its surface; `impl` is cleared
// when the surface unrealizes, after which every handler does nothing.

#include "platform/host/Host.h"
#include "platform/mac/SurfaceImpl.h"

#include <optional>
#include <string>

namespace kel::nw {

// The native key of a virtual key code by the platform's table; 0 for keys the table does not name.
KeyCode keyFromVirtual(uint32_t virtualKey);
// keyFromVirtual, else the first code point of the lower-cased characters; 0 when none can be derived.
KeyCode keyOf(uint32_t virtualKey, const std::string& charactersIgnoringModifiers);
// nw::Mod bits of the platform modifier flags.
uint32_t modsFromFlags(uint32_t flags);
// The UTF-8 encoding of a code point as the text system hands it on (no further validation).
std::string utf8Of(uint32_t codepoint);

class KelView {
public:
    explicit KelView(Surface::Impl* owner, double frameW, double frameH)
        : impl(owner), frameW_(frameW), frameH_(frameH) {}

    // One host record for this view's window.
    void handle(const host::InputEvent& e);

    // Delivers Expose for the whole view; requested when it answers the program's own invalidate.
    void drawRect(bool requested);
    // The program resized the window: keeps the frame, no Resize in return.
    void setFrameSizeFromProgram(double w, double h);
    double frameWidth() const { return frameW_; } // points
    double frameHeight() const { return frameH_; }

    // Text input client.
    void insertText(const std::string& text);
    void setMarkedText(const std::string& text, int64_t location, int64_t length);
    void unmarkText();
    bool hasMarkedText() const { return markedString.has_value(); }
    // The caret rectangle for the input method's candidates, in view points.
    host::Rect firstRectForCharacterRange() const;

    Surface::Impl* impl;
    std::optional<std::string> markedString;

private:
    void mouseButton(Kind kind, const host::InputEvent& e, uint32_t button);
    void mouseExited(const host::InputEvent& e);
    void scrollWheel(const host::InputEvent& e);
    void keyDown(const host::InputEvent& e);
    void sendKey(Kind kind, const host::InputEvent& e);
    void flagsChanged(const host::InputEvent& e);
    void setFrameSize(double w, double h);
    void windowKeyChanged(bool gained);
    void drop(const host::InputEvent& e, const char* type, std::string data);
    void draggingExited();
    double pixelScale() const;

    double frameW_, frameH_; // the view's size in points
};

} // namespace kel::nw
