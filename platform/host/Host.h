#pragma once
// Window system stand-in on Linux: the slice of a desktop platform that the native surface calls.
//   [x] windows with a title, content size, size limits, resizable flag, position, transient parent, modal
//       parent (a dialog that blocks its parent)
//   [x] input as the native view receives it: virtual key codes, modifier flags in bits 16-20, characters
//       ignoring modifiers, the text and composition operations a key produced, buttons, precise and line
//       scrolling, focus, close requests, drops, the application's terminate request
//   [x] showing pixels in a window; screens and their usable area in y-up points; the pointer
//   [x] clipboard text; the application icon
//   [x] an SDL2 implementation on a real display (X11, Wayland when chosen) and a fake one for tests
//   [ ] menu bar, outgoing file drags, window aspect ratio, embedding, pinch gestures, backing scale above 1
// Main thread only. ui/Event.h follows one key press from SDL through InputEvent to a widget.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// Modifier flags of InputEvent::modifierFlags.
namespace flag {
inline constexpr uint32_t CapsLock = 1u << 16;
inline constexpr uint32_t Shift = 1u << 17;
inline constexpr uint32_t Control = 1u << 18;
inline constexpr uint32_t Option = 1u << 19;
inline constexpr uint32_t Command = 1u << 20;
} // namespace flag

// Named after the native view callback each one stands in for.
enum class InputType : uint32_t {
    MouseDown, // primary button
    MouseUp,
    RightMouseDown, // secondary button
    RightMouseUp,
    OtherMouseDown, // buttonNumber 2 and up
    OtherMouseUp,
    MouseMoved,
    MouseExited, // the pointer left the window; pressedButtons tells whether a button is held
    ScrollWheel,
    KeyDown, // textOps: the text the key produced
    KeyUp,
    FlagsChanged,  // a modifier key went down or up; modifierFlags is the state after it
    InsertText,    // committed text with no key down (an input method commit)
    SetMarkedText, // composition text changed with no key down; empty text ends it
    Magnify,
    Resized,        // width, height: new content size in points
    Exposed,        // the system needs the whole window shown again
    CloseRequested, // the window's close button
    FocusGained,
    FocusLost,
    DropBegin,
    DropFile, // text: an absolute local path; x, y: the pointer
    DropText, // text: the dropped UTF-8; x, y: the pointer
    DropComplete,
    Terminate, // the application is asked to end (signal, session end); window 0
};

// One text operation of the platform's text system.
struct TextOp {
    bool marked = false;           // setMarkedText, else insertText
    std::string text;              // UTF-8
    int64_t selectedLocation = -1; // marked text: the selection in characters (code points), -1 for none
    int64_t selectedLength = 0;
};

struct InputEvent {
    InputType type = InputType::MouseMoved;
    uint32_t window = 0; // HostWindow::id(); 0 for application-wide records
    double time = 0;     // seconds on the uptime clock
    double x = 0, y = 0; // points in the window's content, origin top left
    uint32_t modifierFlags = 0;
    uint16_t keyCode = 0;                    // virtual key code
    std::string charactersIgnoringModifiers; // UTF-8
    bool repeat = false;                     // KeyDown held and repeated
    int32_t buttonNumber = 0;                // 0 primary, 1 secondary, 2 middle, 3 and up further buttons
    uint32_t pressedButtons = 0;             // MouseExited: bit n set while button n is held
    double deltaX = 0, deltaY = 0;
    bool hasPreciseDeltas = false;
    double magnification = 0;
    bool gestureBegan = false;
    double width = 0, height = 0;
    std::string text;
    int64_t selectedLocation = -1, selectedLength = 0; // SetMarkedText, in characters
    std::vector<TextOp> textOps;                       // KeyDown
};

// A rectangle in points; screens use y up from the bottom of the first screen.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

struct Screen {
    Rect frame;
    Rect visibleFrame; // without panels and docks
    double scale = 1;
};

struct WindowSpec {
    std::string title;
    double width = 640, height = 480; // content size in points
    bool resizable = true;
    bool utility = false; // a panel rather than a main window
};

class HostWindow {
public:
    virtual ~HostWindow() = default;
    virtual uint32_t id() const = 0;
    virtual void setTitle(const std::string& utf8) = 0;
    virtual void setContentSize(double w, double h) = 0;
    // Points, 0 = no limit; applied in an order the window system accepts.
    virtual void setLimits(double minW, double minH, double maxW, double maxH) = 0;
    virtual void setResizable(bool resizable) = 0;
    // Top-left corner of the frame in screen points, y up from the bottom of the first screen.
    virtual void setFrameTopLeft(double x, double yUp) = 0;
    virtual void center() = 0;
    virtual bool frame(Rect& r) const = 0; // outer frame, y up
    // Kept above parent; null lets go.
    virtual void setTransientFor(const HostWindow* parent) = 0;
    // Kept above parent and marked as blocking its input (a modal dialog); null lets go.
    virtual void setModalFor(const HostWindow* parent) = 0;
    // With activate the window is raised and takes the keyboard focus itself (see focus).
    virtual void show(bool activate) = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
    // Raises the window and gives it the keyboard focus; works without a window manager.
    virtual void focus() = 0;
    virtual double backingScale() const = 0;
    // Copies pixels (premultiplied B, G, R, A) to window pixel (x, y); clipped to the window as it is now.
    virtual bool present(const uint8_t* pixels, int stride, int x, int y, int w, int h) = 0;
    // Where the input method should place its candidates, in content points.
    virtual void setTextInputRect(const Rect& r) = 0;
    // The window's native id for tests and tools (the X window), 0 when unknown.
    virtual uint64_t systemId() const = 0;
};

class Host {
public:
    virtual ~Host() = default;
    // Null when no window can be opened (no display).
    virtual std::unique_ptr<HostWindow> createWindow(const WindowSpec& spec) = 0;
    // Every record pending now, in order; never waits.
    virtual std::vector<InputEvent> poll() = 0;
    // The main screen first; empty without a display.
    virtual std::vector<Screen> screens() = 0;
    virtual bool setClipboardText(const std::string& utf8) = 0;
    // Empty when there is none or its owner does not answer in time; never changes the clipboard.
    virtual std::string clipboardText() = 0;
    virtual void setApplicationIcon(const uint8_t* rgba, int w, int h) = 0;
    // Seconds since an arbitrary start, never going back.
    virtual double uptime() const;
};

// The process-wide host: the installed one, else the SDL2 host (made on first use).
Host& current();
std::shared_ptr<Host> currentShared();
// Replaces the process-wide host (tests); null goes back to the default. Windows already made keep theirs.
void install(std::shared_ptr<Host> h);

std::shared_ptr<Host> makeSdlHost();

} // namespace host
