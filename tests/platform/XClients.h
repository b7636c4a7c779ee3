#pragma once
// Small X clients the tests need besides the tools: they speak Xlib in their own source file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kel::test {

// Sends the window manager's close request (WM_DELETE_WINDOW) to a window, as a close button would.
bool sendDeleteWindow(uint64_t window);

// Takes the clipboard and never answers a request for it.
class SilentOwner {
public:
    SilentOwner();
    ~SilentOwner();
    bool owns() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Takes the clipboard with a text and holds every request for it until answerHeld, as an owner that is
// stopped or busy would. It sees requests only in pump.
class LateOwner {
public:
    explicit LateOwner(std::string text);
    ~LateOwner();
    bool owns() const;
    uint64_t window() const;
    // Takes every request the server handed out before now.
    void pump();
    // Claims the clipboard again with the same window.
    void claim();
    std::size_t held() const; // requests seen and not answered yet
    // Answers the held requests with the text; returns once the server has the answers.
    void answerHeld();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// A clipboard manager: on SAVE_TARGETS it copies the clipboard's UTF-8 text, takes the clipboard over and
// serves the copy from then on. Runs on a thread of its own until destroyed.
class ClipboardManager {
public:
    ClipboardManager();
    ~ClipboardManager();
    bool running() const;
    bool saved() const; // a SAVE_TARGETS request was answered with the text copied

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kel::test
