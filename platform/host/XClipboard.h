#pragma once
// Clipboard work over Xlib on a connection of its own: reading the clipboard without ever taking it over, and
// handing our text to a clipboard manager at exit.
//   [x] reads UTF-8 text from another owner, in one piece or in increments, bounded in size and time; an
//       answer that comes after its read gave up never passes for a later read's
//   [x] an owner that let a read run out is not asked again until the clipboard changes hands (a new owner,
//       or a new claim by the same one where the server reports claims)
//   [x] tells who owns the clipboard
//   [x] hand-over: asks the clipboard manager to save the clipboard (SAVE_TARGETS), waiting a bounded time
//   [ ] owning the clipboard itself: the window system layer above holds it and answers requests

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

class XClipboard {
public:
    // How a change of hands is seen: by the server's owner notices (XFixes), which report every claim, or by
    // the owner window alone, which is all there is on a server without XFixes (tests choose it: Xvfb without
    // XFixes does not survive its clients).
    enum class Watch { Claims, OwnerWindow };
    // Null without an X display. Claims falls back to OwnerWindow on a server without XFixes.
    static std::unique_ptr<XClipboard> open(Watch watch = Watch::Claims);
    ~XClipboard();

    // The window owning the clipboard, 0 for none.
    uint64_t owner() const;
    // The clipboard's UTF-8 text, at most maxBytes (the rest is read and dropped); nothing when the owner
    // refuses or does not answer before the timeout, and nothing at once, without asking, while the claim
    // that last let a read run out still holds the clipboard. pump runs while waiting.
    std::optional<std::string> readText(size_t maxBytes, std::chrono::milliseconds timeout,
                                        const std::function<void()>& pump);
    // Whether a clipboard manager runs.
    bool managerPresent() const;
    // Asks the manager to take a copy of the clipboard. pump runs while waiting so that the owner, which
    // lives on another connection, can answer the manager. True when the manager confirmed in time.
    bool saveToManager(std::chrono::milliseconds timeout, const std::function<void()>& pump);

    struct State;

private:
    explicit XClipboard(std::unique_ptr<State> s);
    std::unique_ptr<State> s_;
};

// How long the hand-over at exit waits for the manager: the value of KEL_CLIPBOARD_HANDOVER_MS when it is a
// whole number of milliseconds from 1 to 60000, else one second. Null reads as unset.
std::chrono::milliseconds handOverTimeout(const char* value);

} // namespace host
