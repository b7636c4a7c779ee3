#pragma once
// kel::DialogWindow puts a widget tree into a native window of its own above a parent Window (normally
// modal), turns Escape and the close button into a result and reports the chosen result once. alert() builds
// a whole alert: a framed panel with a bold title, a wrapped message and a right-aligned row of buttons.
// A dialog exists only behind the std::shared_ptr that open() or alert() makes; the parent Window keeps one
// until the dialog is finished, so a dialog may close, and be let go of, from its own button handler. Main
// thread only.

#include "base/Text.h"
#include "draw/Geometry.h"
#include "draw/Theme.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kel {

class Button;
class Font;
class Root;
class Widget;
class Window;

struct DialogButton {
    Text label;
    std::int32_t result = 0; // reported when the button is pressed
    bool isDefault = false;  // takes the keyboard focus
    bool isCancel = false;   // its result is the Escape result
};

// Handed to the accessibility factory.
enum class DialogRole : std::int32_t { Alert = 1 };

// The accessibility bridge a program may install; none is built in.
class DialogAccess {
public:
    virtual ~DialogAccess() = default;
    virtual void refresh() = 0;              // after every pump of the dialog's window
    virtual void setActive(bool active) = 0; // true once shown, then the window's focus state
};

class DialogWindow : public std::enable_shared_from_this<DialogWindow> {
    // Only open() makes dialogs, always inside a std::shared_ptr.
    struct Key {
        explicit Key() = default;
    };

public:
    struct Options {
        bool modal = true;
        DialogRole role = DialogRole::Alert;
        bool escapeCloses = true;
        std::int32_t escapeResult = -1;
        std::int32_t dialogStyle = 1; // 1 a dialog panel (fixed size), 0 a utility panel (resizable)
    };
    using Build = std::function<std::unique_ptr<Root>(DialogWindow&)>;
    using AccessFactory = std::function<std::unique_ptr<DialogAccess>(Root&, const Text& title, DialogRole)>;
    using MakeRoot = std::function<std::unique_ptr<Root>(std::unique_ptr<Widget>, Size)>;

    DialogWindow(Key, Text title, Options options, std::function<void(int)> onResult);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Null when the parent is not open, build is empty or gives no Root, or the window cannot open; no
    // callback runs then.
    static std::shared_ptr<DialogWindow> open(Window& parent, Text title, Build build, Options options,
                                              std::function<void(int)> onResult);
    // Opens the dialog's window over parent with root in it; false when root is null or the window does not
    // open (the dialog then counts as closed).
    bool start(Window& parent, std::unique_ptr<Root> root);
    // Closes the window and reports result, once; nothing is reported when the window is not open.
    void close(int result);
    bool isOpen() const;
    static void setAccessFactory(AccessFactory factory);

    // An alert in the default theme (the house fonts); with no buttons it has one "OK" (result 0).
    static std::shared_ptr<DialogWindow> alert(Window& parent, Text title, Text message,
                                               std::vector<DialogButton> buttons,
                                               std::function<void(int)> onResult);
    template <typename ThemeT>
    static std::shared_ptr<DialogWindow> alert(Window& parent, Text title, Text message,
                                               std::vector<DialogButton> buttons, ThemeT theme,
                                               std::function<void(int)> onResult);
    static std::shared_ptr<DialogWindow> alertImpl(Window& parent, Text title, Text message,
                                                   std::vector<DialogButton> buttons, const Theme& theme,
                                                   MakeRoot makeRoot, std::function<void(int)> onResult);

    const Text& title() const { return title_; }
    const Options& options() const { return options_; }
    Window* window() const { return window_.get(); }
    Root* root() const { return root_; }
    DialogAccess* access() const { return access_.get(); }
    bool closed() const { return closed_; }

private:
    friend class Window; // drops the bridge when it lets the finished dialog go

    void releaseAccess();

    Text title_;
    Options options_;
    std::function<void(int)> onResult_;
    std::unique_ptr<Window> window_;
    Root* root_ = nullptr;
    std::unique_ptr<DialogAccess> access_;
    bool closed_ = false;
};

// The theme alert() uses when none is given.
Theme alertTheme();

namespace detail {

// The lines of an alert's message: paragraphs at every LF, words between single blanks (blank runs stay),
// greedy filling up to maxWidth at the size and scale 1. A word wider than maxWidth is cut between
// characters, so a long path stays readable. A null font measures everything as 0.
std::vector<std::string> wrapLines(const Font* font, const std::string& text, float size, float maxWidth);

} // namespace detail
} // namespace kel
