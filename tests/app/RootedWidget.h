#pragma once
// One wizard widget inside a Root of 900 x 660 units with the house fonts, a stand-in clipboard and a way to
// see whether the widget asked for a repaint.

#include "draw/Font.h"
#include "tests/ui/RootProbe.h"
#include "ui/Group.h"
#include "ui/Root.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelspende::test {

template <class W> class RootedWidget {
public:
    explicit RootedWidget(std::unique_ptr<W> widget, kel::Rect bounds = {20, 30, 438, 36}) {
        auto content = std::make_unique<kel::Group>();
        content->framed = false;
        W& added = content->addChild(std::move(widget));
        added.bounds = bounds;
        auto theme = std::make_unique<kel::Theme>();
        theme->font = kel::houseFont::regular();
        theme->boldFont = kel::houseFont::bold();
        root = std::make_unique<kel::Root>(std::move(content), kel::Size{900, 660}, std::move(theme), 1, 1);
        root->clipboardText = [this] {
            ++clipboardReads;
            return clipboard;
        };
        root->setClipboardText = [this](const std::string& t) {
            clipboard = t;
            clipboardWrites.push_back(t);
            return true;
        };
        self = &added;
        forgetRepaints();
    }

    W& widget() { return *self; }

    // Clears the Root's dirty list; repainted() then tells whether anything asked for a repaint since.
    void forgetRepaints() { kel::RootProbe::settle(*root); }
    bool repainted() const { return !root->dirty().empty(); }

    // Window events at a point local to the widget, as the window hands them to the Root.
    void pointer(kel::EventType type, float x, float y, int button = 0, float delta = 0) {
        const kel::Rect g = kel::globalBounds(*self);
        kel::Event e;
        e.type = type;
        e.x = g.x + x;
        e.y = g.y + y;
        e.button = button;
        e.delta = delta;
        root->event(e);
    }
    void click(float x, float y, int button = 0) {
        pointer(kel::EventType::Press, x, y, button);
        pointer(kel::EventType::Release, x, y, button);
    }
    void keyDown(kel::EventKey key, bool shift = false, bool ctrl = false, std::uint32_t character = 0) {
        kel::Event e;
        e.type = kel::EventType::KeyDown;
        e.key = key;
        e.shift = shift;
        e.ctrl = ctrl;
        e.character = character;
        root->event(e);
    }
    void shortcut(char c) { keyDown(kel::EventKey::None, false, true, static_cast<std::uint32_t>(c)); }
    void type(const std::u32string& text) {
        for (const char32_t c : text) {
            kel::Event e;
            e.type = kel::EventType::Text;
            e.character = c;
            root->event(e);
        }
    }

    std::unique_ptr<kel::Root> root;
    std::string clipboard;
    std::vector<std::string> clipboardWrites;
    int clipboardReads = 0;

private:
    W* self = nullptr;
};

} // namespace kelspende::test
