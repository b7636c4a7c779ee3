#pragma once
// kel::Popup, the floating chooser the Root shows above everything else: a selection list (reports an index)
// or a cascading menu (separators, disabled and checked entries, submenus beside their row; reports an id).
// It is not part of the content tree: the Root owns it, points its `root` at itself and paints it at
// `Root::popupRect`. Everything inside is in popup-local base units, the first panel's top-left at (0, 0).
// A panel taller than the window scrolls. Main thread only; callbacks run before the popup closes itself,
// and must neither show nor close a popup nor use this one afterwards.

#include "base/Text.h"
#include "ui/Widget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kel {

class Popup : public Widget {
public:
    struct Item {
        Text label;
        std::string id;
        bool enabled = true;
        bool checked = false;
        bool separator = false;
        std::vector<Item> submenu;
    };

    static constexpr float kRowHeight = 26;
    static constexpr float kSeparatorHeight = 8;
    static constexpr float kFontSize = 15;
    static constexpr float kMinSubmenuWidth = 100;
    static constexpr float kSubmenuOverlap = 3;
    static constexpr float kMinShownWidth = 80;
    static constexpr double kHoverDelayMs = 200;

    // A selection list: one entry per label, `selected` checked and highlighted.
    Popup(std::vector<Text> labels, int selected, std::function<void(int)> onSelect);
    // A cascading menu; `onPick` receives the chosen entry's id.
    Popup(std::vector<Item> items, std::function<void(const std::string&)> onPick);
    ~Popup() override;

    float minWidth = 0;
    const Theme* theme = nullptr; // measuring theme, set by Root::showPopup
    std::vector<Item> items;
    bool isList = false;
    std::int32_t selected = -1;
    std::function<void(int)> onSelect;
    std::function<void(const std::string&)> onPick;
    std::vector<int> openPath;  // entry k: the row of level k whose submenu is level k + 1
    std::vector<int> highlight; // per level, -1 for none; may be shorter than the number of levels
    std::vector<Rect> panels;   // per level, popup-local; openPath.size() + 1 after recompute
    Rect window{-100000, -100000, 200000, 200000}; // the window's area, popup-local
    double hoverElapsed = -1;                      // negative: no hover change scheduled
    std::size_t pendingLevel = 0;
    std::int32_t pendingRow = -1; // -1 closes the submenus beyond pendingLevel
    std::vector<float> scroll;    // per level: how far its rows are scrolled up inside a too short panel

    // Widget
    void layout() override;
    void tick(double dtMs) override;
    void paint(Canvas& canvas, const Theme& theme) override;
    bool onPointer(const PointerEvent& e) override;
    bool onKey(const KeyEvent& k) override;
    AccessInfo access() const override;

    // Queries; a level beyond the open ones means the deepest open level.
    const std::vector<Item>& itemsAt(std::size_t level) const;
    float rowOffset(std::size_t level, int row) const;
    float panelHeight(std::size_t level) const; // all rows, however much of them the panel shows
    float widthOf(const std::vector<Item>& entries, const Theme& t) const;
    float preferredWidth(const Theme& t) const;
    float panelWidth(std::size_t level) const;
    Rect panelBounds(std::size_t level) const;
    Rect rowBounds(std::size_t level, int row) const; // where the row is now, scrolling included
    bool locate(Point p, std::size_t& level, int& row) const;
    bool hits(Point p) const;
    bool selectable(std::size_t level, int row) const;

    // Changes
    void setWindow(const Rect& r);
    void recompute();
    void rebuildAccess();
    void openSub(std::size_t level, int row);
    void closeFrom(std::size_t level);
    void move(int delta);
    // Home (first = true) or End of the deepest level.
    void moveToEnd(bool first);
    bool activateHighlighted(bool intoSubmenu);
    void pointerMove(Point p);
    void pick(int index);
    void pickItem(const Item& item);

private:
    // While popup code runs, whatever closes or replaces the popup only retires it: it is destroyed once the
    // outermost call into the tree has returned.
    class Retire;

    void init();
    bool windowSet() const { return window.w < 100000; }
    float visibleHeight(std::size_t level) const;
    float scrollOf(std::size_t level) const;
    void scrollBy(std::size_t level, float dy);
    void revealHighlight();
    void invalidateWindow();
    void closeThroughRoot();
    void pressAction(std::size_t level, int row);
    void buildAccess(std::size_t level, Widget& parent, Point origin);
    void paintLevel(Canvas& canvas, const Theme& t, std::size_t level) const;

    // A release acts only after a press inside or a move onto a row: the release of the press that opened the
    // popup must not choose the row that happens to lie under the pointer.
    bool armed_ = false;
    // The rows' actions hold only a weak reference: invoked after the popup is gone, they do nothing.
    std::shared_ptr<Popup*> self_;
};

} // namespace kel
