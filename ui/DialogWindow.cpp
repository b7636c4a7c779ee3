// DialogWindow: opening, closing and the result; the alert's panel and the wrapping of its message.

#include "ui/DialogWindow.h"

#include "base/Text.h"
#include "draw/Canvas.h"
#include "draw/Font.h"
#include "ui/Button.h"
#include "ui/Group.h"
#include "ui/Label.h"
#include "ui/Root.h"
#include "ui/Window.h"

#include <algorithm>
#include <utility>

namespace kel {
namespace {

constexpr float kTextSize = 14, kTitleSize = 16;
constexpr float kMargin = 20, kMinPanelWidth = 340;
constexpr float kMinButtonWidth = 80, kButtonPadding = 32, kButtonGap = 10, kButtonHeight = 32;
constexpr float kLineHeight = 20, kTitleHeight = 24, kTitleAdvance = 30, kRowGap = 14;

// A function-local static, so one factory serves every dialog in the process; it stays empty until
// setAccessFactory installs one, and start() then builds no bridge.
DialogWindow::AccessFactory& accessFactory() {
    static DialogWindow::AccessFactory factory;
    return factory;
}

// The body of an alert: the ground colour with a one-unit border; its labels and buttons paint themselves.
class AlertPanel : public Group {
public:
    // Set by the alert's build function; paint fills and frames exactly this size rather than the
    // widget's bounds.
    float width = 0, height = 0;
    std::string title;
    // The first button unless a later one is marked isDefault; with several marked, the last one
    // wins.
    Button* defaultButton = nullptr;

    void paint(Canvas& canvas, const Theme& theme) override {
        raster::Context& ctx = canvas.current();
        const float x = canvas.originX, y = canvas.originY;
        ctx.setFillStyle(raster::Style(theme.ground));
        ctx.fillRect(x, y, width, height);
        ctx.setStrokeWidth(1);
        ctx.setStrokeCaps(raster::StrokeCap::Butt);
        ctx.setStrokeStyle(raster::Style(theme.line));
        // The half-unit offsets centre each one-unit line on a pixel row, inside the panel: with
        // width 340 the right edge is drawn at x + 339.5.
        const float r = width - 0.5f, b = height - 0.5f;
        ctx.strokeLine(x + 0.5f, y + 0.5f, x + r, y + 0.5f);
        ctx.strokeLine(x + 0.5f, y + b, x + r, y + b);
        ctx.strokeLine(x + 0.5f, y + 0.5f, x + 0.5f, y + b);
        ctx.strokeLine(x + r, y + 0.5f, x + r, y + b);
    }
    AccessInfo access() const override {
        AccessInfo info;
        info.role = AccessRole::Group;
        info.name = Text(title);
        return info;
    }
};

// With no font every text measures 0, so every word fits and nothing is ever wrapped or cut.
float widthOf(const Font* font, const std::string& text, float size) {
    return font != nullptr ? font->width(text, size, 1) : 0;
}

// The pieces of a paragraph between single blanks; two blanks in a row give an empty piece.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    // Always returns at least one piece: an empty text gives one empty piece, and a trailing
    // separator gives an empty last piece.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 1;
    }
}

// Byte length of the character that starts at `at`.
std::size_t characterLength(const std::string& text, std::size_t at) {
    // Relies on detail::nextCharacter returning the index just past the character that starts at
    // `at`, so a multi-byte character is never split.
    return detail::nextCharacter(text, at) - at;
}

// Cuts a line wider than maxWidth between characters, at least one character per piece; the full pieces go
// to `lines`, the rest is returned.
std::string cutWide(const Font* font, const std::string& line, float size, float maxWidth,
                    std::vector<std::string>& lines) {
    // A line that already fits comes back whole and adds nothing to `lines`.
    if (widthOf(font, line, size) <= maxWidth)
        return line;
    std::size_t start = 0;
    for (;;) {
        // The piece starts one character long before any measuring, so a single character wider
        // than maxWidth still forms a piece and the loop always advances.
        std::size_t end = start + characterLength(line, start);
        while (end < line.size()) {
            const std::size_t next = end + characterLength(line, end);
            if (widthOf(font, line.substr(start, next - start), size) > maxWidth)
                break;
            end = next;
        }
        // The remainder that fits is returned rather than pushed, so the caller can append further
        // words to it. With each character 10 wide and maxWidth 25, "abcdefg" pushes "ab", "cd"
        // and "ef" and returns "g".
        if (end >= line.size())
            return line.substr(start);
        lines.push_back(line.substr(start, end - start));
        start = end;
    }
}

} // namespace

namespace detail {

// Each paragraph ends by pushing its current line, even when empty, so "a\n\nb" yields three lines
// with an empty one in the middle.
std::vector<std::string> wrapLines(const Font* font, const std::string& text, float size, float maxWidth) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : splitOn(text, '\n')) {
        std::string line;
        for (const std::string& word : splitOn(paragraph, ' ')) {
            std::string wider = line.empty() ? word : line + " " + word;
            // The empty-line check keeps a paragraph's first word from flushing an empty line; an
            // overwide first word goes straight to cutWide instead.
            if (!line.empty() && widthOf(font, wider, size) > maxWidth) {
                lines.push_back(line);
                wider = word;
            }
            line = cutWide(font, wider, size, maxWidth, lines);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace detail

// Builds a fresh Theme on each call, with the house regular and bold fonts.
Theme alertTheme() {
    Theme t;
    t.ground = 0xff1b1e24;
    t.panel = 0xff23262e;
    t.line = 0xff3a3f4b;
    t.accent = 0xff79c7a3;
    t.text = 0xffe8e6df;
    t.textDim = 0xffb9b6ad;
    t.focusRing = 0xff79c7a3;
    t.shadow = 0x80000000;
    t.radius = 4;
    t.extra = 2;
    t.focusWidth = 2;
    t.focusGap = 2;
    t.font = houseFont::regular();
    t.boldFont = houseFont::bold();
    return t;
}

// ---- DialogWindow ----------------------------------------------------------------------------------------

DialogWindow::DialogWindow(Key, Text title, Options options, std::function<void(int)> onResult)
    : title_(std::move(title)), options_(options), onResult_(std::move(onResult)) {}

DialogWindow::~DialogWindow() = default;

// build runs only after the dialog exists, so the widgets it makes can capture weak_from_this. The
// parent adopts the dialog only after start succeeds; on failure the returned null drops the only
// reference and the dialog is destroyed.
std::shared_ptr<DialogWindow> DialogWindow::open(Window& parent, Text title, Build build, Options options,
                                                 std::function<void(int)> onResult) {
    if (!parent.isOpen() || !build)
        return nullptr;
    auto dialog = std::make_shared<DialogWindow>(Key{}, std::move(title), options, std::move(onResult));
    if (!dialog->start(parent, build(*dialog)))
        return nullptr;
    parent.adoptDialog(dialog);
    return dialog;
}

bool DialogWindow::start(Window& parent, std::unique_ptr<Root> root) {
    if (!root)
        return false;
    // The raw pointer is taken before the Root moves into the Window and stays valid for as long
    // as window_ owns it.
    root_ = root.get();
    window_ = std::make_unique<Window>(std::move(root));
    // dialogStyle occupies bit 8 and up, and the modal flag the low bits: a modal dialog panel
    // gives (1 << 8) | kChildModal.
    const ChildStyle style = (options_.dialogStyle << 8) | (options_.modal ? kChildModal : 0);
    if (!window_->openChild(parent, title_, style)) {
        // Marking it closed makes any later close() a no-op and keeps isOpen() false.
        closed_ = true;
        return false;
    }
    // The window's handlers hold the dialog weakly: the dialog owns the window, and may be gone by the time
    // a late event arrives.
    const std::weak_ptr<DialogWindow> weak = weak_from_this();
    window_->onKeyFilter([weak](const Event& e) {
        const std::shared_ptr<DialogWindow> self = weak.lock();
        // Returning false lets every other key continue to the View.
        if (!self || !self->options_.escapeCloses || e.type != EventType::KeyDown ||
            e.key != EventKey::Escape)
            return false;
        self->close(self->options_.escapeResult);
        return true;
    });
    // The native close button always reports escapeResult, whether or not escapeCloses is set.
    window_->onCloseRequested([weak] {
        if (const std::shared_ptr<DialogWindow> self = weak.lock())
            self->close(self->options_.escapeResult);
    });
    if (const AccessFactory factory = accessFactory())
        access_ = factory(*root_, title_, options_.role);
    if (access_) {
        window_->onPumped([weak] {
            if (const std::shared_ptr<DialogWindow> self = weak.lock(); self && self->access_)
                self->access_->refresh();
        });
        window_->onFocusChanged([weak](bool focused) {
            if (const std::shared_ptr<DialogWindow> self = weak.lock(); self && self->access_)
                self->access_->setActive(focused);
        });
    }
    window_->show();
    window_->raise();
    // The bridge is activated as soon as the window is shown; onFocusChanged keeps it in step
    // after that.
    if (access_)
        access_->setActive(true);
    return true;
}

void DialogWindow::close(int result) {
    if (closed_)
        return;
    // Set before anything else, so a close() re-entered from closeNative or from the report
    // callback returns at once and the result is reported only once.
    closed_ = true;
    if (!window_ || !window_->isOpen())
        return;
    // The handler may let go of the last reference; the dialog stays until this call ends.
    const std::shared_ptr<DialogWindow> keep = shared_from_this();
    // The callback is moved out and cleared before it runs, so a second report cannot happen and
    // the dialog no longer holds it afterwards.
    std::function<void(int)> report = std::move(onResult_);
    onResult_ = nullptr;
    window_->closeNative();
    if (report)
        report(result);
}

bool DialogWindow::isOpen() const {
    return !closed_ && window_ && window_->isOpen();
}

void DialogWindow::setAccessFactory(AccessFactory factory) {
    accessFactory() = std::move(factory);
}

// Called by Window when it lets a finished dialog go.
void DialogWindow::releaseAccess() {
    access_.reset();
}

// ---- Alerts ----------------------------------------------------------------------------------------------

std::shared_ptr<DialogWindow> DialogWindow::alert(Window& parent, Text title, Text message,
                                                  std::vector<DialogButton> buttons,
                                                  std::function<void(int)> onResult) {
    return alert<Theme>(parent, std::move(title), std::move(message), std::move(buttons), alertTheme(),
                        std::move(onResult));
}

template <typename ThemeT>
std::shared_ptr<DialogWindow> DialogWindow::alert(Window& parent, Text title, Text message,
                                                  std::vector<DialogButton> buttons, ThemeT theme,
                                                  std::function<void(int)> onResult) {
    // The theme is shared read-only by the closure, and every call of makeRoot gives the new Root
    // its own copy of the ThemeT.
    const auto shared = std::make_shared<const ThemeT>(std::move(theme));
    MakeRoot makeRoot = [shared](std::unique_ptr<Widget> panel, Size size) {
        return std::make_unique<Root>(std::move(panel), size, std::make_unique<ThemeT>(*shared), 1.0f, 1.0f);
    };
    return alertImpl(parent, std::move(title), std::move(message), std::move(buttons), *shared,
                     std::move(makeRoot), std::move(onResult));
}

// Explicit instantiation for Theme, so the non-template alert and other callers link against this
// definition.
template std::shared_ptr<DialogWindow>
DialogWindow::alert<Theme>(Window&, Text, Text, std::vector<DialogButton>, Theme, std::function<void(int)>);

std::shared_ptr<DialogWindow> DialogWindow::alertImpl(Window& parent, Text title, Text message,
                                                      std::vector<DialogButton> buttons, const Theme& theme,
                                                      MakeRoot makeRoot, std::function<void(int)> onResult) {
    if (buttons.empty())
        buttons.push_back(DialogButton{Text("OK"), 0, true, true});
    // Takes the result of the first isCancel button; with none, Escape reports -1.
    std::int32_t escapeResult = -1;
    for (const DialogButton& b : buttons)
        if (b.isCancel) {
            escapeResult = b.result;
            break;
        }
    Options options;
    options.modal = true;
    options.role = DialogRole::Alert;
    options.escapeCloses = true;
    options.escapeResult = escapeResult;
    options.dialogStyle = 1;

    Button* focusButton = nullptr;
    const Text panelTitle = title;
    // Captures by reference because open() runs build synchronously before returning; focusButton
    // is written inside and read afterwards.
    Build build = [&](DialogWindow& dialog) -> std::unique_ptr<Root> {
        const Font* font = theme.font;
        std::vector<float> widths;
        float row = 0;
        for (const DialogButton& b : buttons) {
            widths.push_back(
                std::max(kMinButtonWidth, widthOf(font, b.label.str(), kTextSize) + kButtonPadding));
            row += widths.back();
        }
        // buttons is never empty here, so size() - 1 cannot wrap. Two buttons with label widths 20
        // and 45 get widths 80 and 80, and row = 80 + 80 + 10 = 170.
        row += kButtonGap * float(buttons.size() - 1);
        auto panel = std::make_unique<AlertPanel>();
        panel->framed = true;
        // With that row the panel is max(340, 40 + 170) = 340 wide.
        panel->width = std::max(kMinPanelWidth, 2 * kMargin + row);
        panel->title = panelTitle.str();
        const float inner = panel->width - 2 * kMargin;
        const std::vector<std::string> lines = detail::wrapLines(font, message.str(), kTextSize, inner);
        float y = kMargin;
        if (!panelTitle.empty()) {
            auto label = std::make_unique<Label>(panelTitle, Label::Align::Left, kTitleSize);
            label->bold = true;
            label->bounds = Rect{kMargin, kMargin, inner, kTitleHeight};
            panel->addChild(std::move(label));
            y = kMargin + kTitleAdvance;
        }
        for (const std::string& line : lines) {
            auto label = std::make_unique<Label>(Text(line), Label::Align::Left, kTextSize);
            label->bounds = Rect{kMargin, y, inner, kLineHeight};
            panel->addChild(std::move(label));
            y += kLineHeight;
        }
        y += kRowGap;
        // The row is right-aligned: in the example x starts at 340 - 20 - 170 = 150.
        float x = panel->width - kMargin - row;
        const std::weak_ptr<DialogWindow> weak = dialog.weak_from_this();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const std::int32_t result = buttons[i].result;
            // The handler holds the dialog weakly, so a button in the dialog's own tree does not
            // keep the dialog alive.
            auto button = std::make_unique<Button>(buttons[i].label, [weak, result] {
                if (const std::shared_ptr<DialogWindow> self = weak.lock())
                    self->close(result);
            });
            button->bounds = Rect{x, y, widths[i], kButtonHeight};
            Button& added = panel->addChild(std::move(button));
            if (i == 0 || buttons[i].isDefault)
                panel->defaultButton = &added;
            x += widths[i] + kButtonGap;
        }
        // With a title and two message lines, y = 20 + 30 + 40 + 14 = 104 and the height is 104 +
        // 32 + 20 = 156.
        panel->height = y + kButtonHeight + kMargin;
        focusButton = panel->defaultButton;
        const Size size{panel->width, panel->height};
        // With no makeRoot, build returns null, start() fails and open() returns null.
        return makeRoot ? makeRoot(std::move(panel), size) : nullptr;
    };
    std::shared_ptr<DialogWindow> dialog =
        open(parent, std::move(title), std::move(build), options, std::move(onResult));
    // Focus can only be set once the Root exists; focusButton points into the panel that this Root
    // now owns.
    if (dialog && focusButton != nullptr && dialog->root_ != nullptr)
        dialog->root_->setFocus(focusButton);
    return dialog;
}

} // namespace kel
