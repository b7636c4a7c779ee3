#pragma once
// One wizard widget inside a Root of 900 x 660 units with the house fonts, a stand-in clipboard and a way to
// see whether the widget asked for a repaint.

#include "draw/Font.h"
#include "ui/Group.h"
#include "ui/Root.h"
#include "tests/ui/RootProbe.h"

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

    std::unique_ptr<kel::Root> root;
    std::string clipboard;
    std::vector<std::string> clipboardWrites;
    int clipboardReads = 0;

private:
    W* self = nullptr;
};

} // namespace kelspende::test
