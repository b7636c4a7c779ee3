#pragma once
// A host without a display for tests: windows are records of what was asked of them, input is what the test
// pushes, the clipboard is a string. In kel_platform_fakes, which the program never links.
//   [x] windows remember title, size, limits, resizable flag, position, transient and modal parent,
//       visibility, focus (one window at a time, as the keyboard has), the input rect
//   [x] presented pixels land in a per-window image of the content size (0xAARRGGBB words)
//   [x] screens, clipboard, uptime and the application icon are plain fields the test sets and reads
//   [x] noDisplay makes createWindow fail as the SDL host does without a display
//   [ ] any real event source: only what the test pushes is polled

#include "platform/host/Host.h"

#include <deque>
#include <map>

namespace host {

struct FakeWindowState {
    WindowSpec spec;
    double width = 0, height = 0;
    double minW = 0, minH = 0, maxW = 0, maxH = 0;
    bool resizable = true;
    bool hasTopLeft = false, centered = false;
    double left = 0, topUp = 0; // setFrameTopLeft, y up
    uint32_t transientFor = 0;  // id of the parent window, 0 for none
    uint32_t modalFor = 0;      // id of the parent whose input it blocks, 0 for none
    bool shown = false, activated = false, focused = false;
    Rect inputRect;
    std::vector<uint32_t> pixels; // width x height, what present copied
    bool alive = true;            // false once the HostWindow was destroyed
};

class FakeHost : public Host {
public:
    std::deque<InputEvent> queue;
    std::vector<Screen> screenList;
    std::string clipboard;
    bool noDisplay = false;
    double now = 1000;
    std::vector<uint8_t> icon;
    int iconW = 0, iconH = 0;

    FakeHost();
    // Queues a record; its time is `now` unless set.
    void push(InputEvent e);
    // The state of window id (made by createWindow), alive or destroyed.
    FakeWindowState* window(uint32_t id);
    uint32_t lastWindowId() const { return nextId_ - 1; }
    // The window that has the keyboard focus now, 0 for none.
    uint32_t focusedWindow() const;
    // Window id takes the keyboard focus from every other.
    void giveFocus(uint32_t id);

    std::unique_ptr<HostWindow> createWindow(const WindowSpec& spec) override;
    std::vector<InputEvent> poll() override;
    std::vector<Screen> screens() override { return screenList; }
    bool setClipboardText(const std::string& utf8) override;
    std::string clipboardText() override { return clipboard; }
    void setApplicationIcon(const uint8_t* rgba, int w, int h) override;
    double uptime() const override { return now; }

private:
    std::map<uint32_t, std::shared_ptr<FakeWindowState>> windows_;
    uint32_t nextId_ = 1;
};

} // namespace host
