// Popups: geometry of the cascading panels, hover, key and pointer handling, painting and the accessible
// rows.

#include "ui/Popup.h"

#include "base/Text.h"
#include "draw/Font.h"
#include "ui/Root.h"

#include <algorithm>
#include <optional>

namespace kel {

namespace {

// The accessible stand-in of one visible menu entry; it draws nothing.
class MenuRow : public Widget {
public:
    // Holds the AccessInfo built for one visible menu entry, and uses the entry's label as the
    // widget name.
    MenuRow(std::string label, AccessInfo i) : Widget(std::move(label)), info(std::move(i)) {}
    ~MenuRow() override = default;
    void paint(Canvas&, const Theme&) override {}
    AccessInfo access() const override { return info; }

    AccessInfo info;
};

// Separators take kSeparatorHeight and every other entry kRowHeight; all vertical geometry below
// is a sum of these heights.
float heightOf(const Popup::Item& item) {
    return item.separator ? Popup::kSeparatorHeight : Popup::kRowHeight;
}

// Counts UTF-8 code points by skipping continuation bytes. When no font is available, this count
// gives a rough width of 8 units per code point.
std::size_t codePoints(const std::string& s) {
    return std::size_t(
        std::count_if(s.begin(), s.end(), [](char c) { return !detail::isContinuationByte(c); }));
}

// The rectangle is half-open: the left and top edges are inside and the right and bottom edges
// outside, so rects that touch never both claim a point.
bool contains(const Rect& r, Point p) {
    return r.x <= p.x && p.x < r.x + r.w && r.y <= p.y && p.y < r.y + r.h;
}

void line(raster::Context& ctx, double x0, double y0, double x1, double y1, double width,
          std::uint32_t argb) {
    ctx.setStrokeWidth(width);
    ctx.setStrokeCaps(raster::StrokeCap::Butt);
    ctx.setStrokeStyle(raster::Style(argb));
    ctx.strokeLine(x0, y0, x1, y1);
}

} // namespace

// Builds a list popup with one entry per label, each carrying its index as text. The highlight
// starts on selectedIndex. No accessible rows are built for a list.
Popup::Popup(std::vector<Text> labels, int selectedIndex, std::function<void(int)> select)
    : Widget("Auswahlliste"), isList(true), selected(selectedIndex), onSelect(std::move(select)) {
    for (std::size_t i = 0; i < labels.size(); ++i)
        items.push_back(Item{labels[i], std::to_string(i), true, int(i) == selectedIndex, false, {}});
    highlight = {selectedIndex};
    init();
    recompute();
}

// Builds a menu popup with nothing highlighted (-1). Its accessible rows are built at once, so
// they exist before any event arrives.
Popup::Popup(std::vector<Item> entries, std::function<void(const std::string&)> pickHandler)
    : Widget("Menu"), items(std::move(entries)), isList(false), selected(-1), onPick(std::move(pickHandler)) {
    highlight = {-1};
    init();
    recompute();
    rebuildAccess();
}

Popup::~Popup() = default;

// While alive, holds a Root::EntryScope on the popup's root, if it has one. The handlers create
// one first, so the scope covers every callback they trigger.
class Popup::Retire {
public:
    explicit Retire(const Widget& w) {
        if (Root* r = w.findRoot())
            scope_.emplace(*r);
    }

private:
    std::optional<Root::EntryScope> scope_;
};

void Popup::init() {
    focusable = true;
    // Press actions capture only a weak pointer to this cell. An action invoked after the popup is
    // destroyed finds the cell expired and does nothing.
    self_ = std::make_shared<Popup*>(this);
}

// --- queries ---

const std::vector<Popup::Item>& Popup::itemsAt(std::size_t level) const {
    // Walks openPath down `level` steps. A row that is out of range or has no submenu stops the
    // walk, so the deepest valid list is returned and level 0 is always items.
    const std::vector<Item>* entries = &items;
    for (std::size_t k = 0; k < level && k < openPath.size(); ++k) {
        const int row = openPath[k];
        if (row < 0 || std::size_t(row) >= entries->size() || (*entries)[std::size_t(row)].submenu.empty())
            break;
        entries = &(*entries)[std::size_t(row)].submenu;
    }
    return *entries;
}

float Popup::rowOffset(std::size_t level, int row) const {
    const auto& entries = itemsAt(level);
    float y = 0;
    // Sums the heights of the rows before `row`. After a separator and one row, row 2 starts at
    // kSeparatorHeight + kRowHeight.
    for (int i = 0; i < row && std::size_t(i) < entries.size(); ++i)
        y += heightOf(entries[std::size_t(i)]);
    return y;
}

float Popup::panelHeight(std::size_t level) const {
    const auto& entries = itemsAt(level);
    // The offset just past the last row is the panel's full, unscrolled height.
    return rowOffset(level, int(entries.size()));
}

float Popup::widthOf(const std::vector<Item>& entries, const Theme& t) const {
    float widest = 0;
    for (const Item& item : entries) {
        if (item.separator)
            continue;
        // The label width is measured at scale 1, then 20 units of padding are added, plus 22 more
        // for a submenu arrow. With no font, 8 units per code point is used.
        const float label = t.font != nullptr ? t.font->width(item.label.str(), kFontSize, 1)
                                              : 8 * float(codePoints(item.label.str()));
        widest = std::max(widest, label + 20 + (item.submenu.empty() ? 0 : 22));
    }
    return widest;
}

float Popup::preferredWidth(const Theme& t) const {
    return std::max(widthOf(items, t), minWidth);
}

float Popup::panelWidth(std::size_t level) const {
    // The top panel takes the widget's own width. Submenus size to their widest entry, but are
    // never narrower than kMinSubmenuWidth.
    if (level == 0)
        return bounds.w;
    const auto& entries = itemsAt(level);
    if (theme != nullptr)
        return std::max(kMinSubmenuWidth, widthOf(entries, *theme));
    // With no theme set, the estimate is 8 units per code point plus 40 for padding and arrow.
    float widest = 0;
    for (const Item& item : entries)
        widest = std::max(widest, 8 * float(codePoints(item.label.str())) + 40);
    return std::max(kMinSubmenuWidth, widest);
}

Rect Popup::panelBounds(std::size_t level) const {
    return level < panels.size() ? panels[level] : Rect{0, 0, 0, 0};
}

Rect Popup::rowBounds(std::size_t level, int row) const {
    const auto& entries = itemsAt(level);
    if (level >= panels.size() || row < 0 || std::size_t(row) >= entries.size())
        return {0, 0, 0, 0};
    const Rect& P = panels[level];
    // Gives the row's rectangle in popup coordinates, shifted up by the panel's scroll. A
    // scrolled-away row lies outside its panel.
    return {P.x, P.y + rowOffset(level, row) - scrollOf(level), P.w, heightOf(entries[std::size_t(row)])};
}

bool Popup::locate(Point p, std::size_t& level, int& row) const {
    // Searches from the deepest panel upwards, because submenus are painted after their parents
    // and cover them where they overlap.
    for (std::size_t i = panels.size(); i-- > 0;) {
        const Rect& P = panels[i];
        if (!contains(P, p))
            continue;
        level = i;
        row = -1;
        const auto& entries = itemsAt(i);
        // Starts at the scrolled top of the panel. row stays -1 when no row reaches down to the
        // point, but the panel still counts as hit.
        float bottom = P.y - scrollOf(i);
        for (std::size_t r = 0; r < entries.size(); ++r) {
            bottom += heightOf(entries[r]);
            if (bottom > p.y) {
                row = int(r);
                break;
            }
        }
        return true;
    }
    return false;
}

bool Popup::hits(Point p) const {
    return std::any_of(panels.begin(), panels.end(), [p](const Rect& P) { return contains(P, p); });
}

bool Popup::selectable(std::size_t level, int row) const {
    const auto& entries = itemsAt(level);
    if (row < 0 || std::size_t(row) >= entries.size())
        return false;
    const Item& item = entries[std::size_t(row)];
    return item.enabled && !item.separator;
}

// --- scrolling ---

float Popup::visibleHeight(std::size_t level) const {
    const float full = panelHeight(level);
    // Without a window the full height is used. With one, a panel taller than the window is cut to
    // the window's height and scrolls instead.
    return windowSet() ? std::max(0.0f, std::min(full, window.h)) : full;
}

float Popup::scrollOf(std::size_t level) const {
    return level < scroll.size() ? scroll[level] : 0.0f;
}

void Popup::scrollBy(std::size_t level, float dy) {
    if (level >= panels.size())
        return;
    // scroll can be shorter than panels after the levels change, so it is grown first with zeros.
    scroll.resize(panels.size(), 0);
    // The scroll limit is how far the rows overflow the panel: rows totalling 300 in a 200-high
    // panel scroll by up to 100.
    const float most = std::max(0.0f, panelHeight(level) - panels[level].h);
    const float next = std::clamp(scroll[level] + dy, 0.0f, most);
    if (next == scroll[level])
        return;
    scroll[level] = next;
    // Deeper panels hang from a row of this one: they move with it.
    recompute();
    rebuildAccess();
    invalidateWindow();
}

void Popup::revealHighlight() {
    const std::size_t L = openPath.size();
    if (L >= highlight.size() || L >= panels.size())
        return;
    // Only the deepest open level scrolls to its highlight. A highlight of -1 yields an empty
    // rect, so nothing moves.
    const Rect row = rowBounds(L, highlight[L]);
    if (row.h <= 0)
        return;
    const Rect& P = panels[L];
    // Scrolls just far enough: a row starting 12 units above the panel's top scrolls up by 12, and
    // one below the bottom scrolls down until its bottom edge shows.
    if (row.y < P.y)
        scrollBy(L, row.y - P.y);
    else if (row.y + row.h > P.y + P.h)
        scrollBy(L, row.y + row.h - (P.y + P.h));
}

// --- changes ---

void Popup::setWindow(const Rect& r) {
    window = r;
    recompute();
    rebuildAccess();
}

void Popup::layout() {
    recompute();
    rebuildAccess();
}

void Popup::recompute() {
    // There is one panel per open submenu plus the top one. Each submenu hangs from its opening
    // row: it goes to the right, overlapping by kSubmenuOverlap, flips left if it would pass the
    // window's right edge, and moves up if it would pass the bottom.
    const std::size_t levels = openPath.size() + 1;
    panels.assign(levels, Rect{0, 0, 0, 0});
    scroll.resize(levels, 0);
    panels[0] = Rect{0, 0, bounds.w, visibleHeight(0)};
    for (std::size_t i = 1; i < levels; ++i) {
        const Rect& P = panels[i - 1];
        const float w = panelWidth(i), h = visibleHeight(i);
        const float ry = P.y + rowOffset(i - 1, openPath[i - 1]) - scrollOf(i - 1);
        const float right = window.x + window.w, bottom = window.y + window.h;
        float x = P.x + P.w - kSubmenuOverlap;
        if (x + w > right) {
            x = P.x - w + kSubmenuOverlap;
            // A submenu that fits on neither side is pinned against the right edge, but never
            // starts left of the window.
            if (x < window.x)
                x = std::max(right - w, window.x);
        }
        float y = ry;
        if (y + h > bottom)
            y = std::max(bottom - h, window.y);
        panels[i] = Rect{x, y, w, h};
    }
    // Scroll is clamped last, because the visible heights may have shrunk with a smaller window.
    for (std::size_t i = 0; i < levels; ++i)
        scroll[i] = std::clamp(scroll[i], 0.0f, std::max(0.0f, panelHeight(i) - panels[i].h));
}

void Popup::rebuildAccess() {
    // Every child is an accessible row, so the whole tree is removed and rebuilt after any change
    // to layout, scroll or open levels.
    while (!children().empty())
        removeChild(children().back().get());
    repaint(Rect{0, 0, bounds.w, bounds.h});
    if (!isList)
        buildAccess(0, *this, Point{0, 0});
}

void Popup::buildAccess(std::size_t level, Widget& parent, Point origin) {
    const auto& entries = itemsAt(level);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Item& item = entries[i];
        if (item.separator)
            continue;
        const bool hasSub = !item.submenu.empty();
        AccessInfo info;
        info.role = hasSub ? AccessRole::SubmenuItem : AccessRole::MenuItem;
        info.name = item.label;
        info.hasPopup = hasSub;
        // Only the entry on the open path at this level is expanded. Its submenu's rows become
        // children of its row, and so on down.
        info.expanded = hasSub && level < openPath.size() && openPath[level] == int(i);
        if (item.enabled) {
            std::weak_ptr<Popup*> weak = self_;
            const int row = int(i);
            // The action captures level and row by value and goes through pressAction, which
            // checks the row again before opening or picking.
            info.actions.push_back(AccessAction{"press", [weak, level, row] {
                                                    if (auto alive = weak.lock())
                                                        (*alive)->pressAction(level, row);
                                                }});
        }
        const bool expanded = info.expanded;
        MenuRow& menuRow = parent.addChild(std::make_unique<MenuRow>(item.label.str(), std::move(info)));
        const Rect r = rowBounds(level, int(i));
        // Children are placed relative to their parent row, so the origin is subtracted. Nested
        // calls pass the row's corner as the new origin.
        menuRow.setBounds(Rect{r.x - origin.x, r.y - origin.y, r.w, r.h});
        if (expanded)
            buildAccess(level + 1, menuRow, Point{r.x, r.y});
    }
}

void Popup::pressAction(std::size_t level, int row) {
    // The Retire guard is taken before anything else, so the root scope also covers the pick
    // callback that pickItem calls.
    const Retire retire(*this);
    if (!selectable(level, row))
        return;
    const Item& item = itemsAt(level)[std::size_t(row)];
    if (!item.submenu.empty())
        openSub(level, row);
    else
        pickItem(item);
}

void Popup::openSub(std::size_t level, int row) {
    // Only an open level can open a submenu: a deeper one has no rows on screen.
    if (level > openPath.size())
        return;
    const auto& entries = itemsAt(level);
    if (row < 0 || std::size_t(row) >= entries.size())
        return;
    const Item& item = entries[std::size_t(row)];
    if (item.separator || !item.enabled || item.submenu.empty())
        return;
    // Any opening cancels a pending hover change.
    hoverElapsed = -1;
    highlight.resize(level + 1, 0);
    highlight[level] = row;
    // Opening the row that is already open drops only the deeper submenus. Its own highlight slot
    // is kept if it exists, otherwise it starts at -1.
    if (level < openPath.size() && openPath[level] == row) {
        openPath.resize(level + 1);
        highlight.resize(level + 2, -1);
    } else {
        openPath.resize(level);
        openPath.push_back(row);
        highlight.push_back(-1);
        // The new submenu starts at its top.
        scroll.resize(level + 1);
    }
    recompute();
    rebuildAccess();
    invalidateWindow();
}

void Popup::closeFrom(std::size_t level) {
    if (level >= openPath.size())
        return;
    openPath.resize(level);
    // The highlight at the new deepest level is kept, so the row that had opened the closed
    // submenu stays lit.
    highlight.resize(level + 1, 0);
    recompute();
    rebuildAccess();
    invalidateWindow();
}

void Popup::move(int delta) {
    const std::size_t L = openPath.size();
    // highlight can be shorter than the open levels, so missing slots start unlit at -1.
    if (highlight.size() < L + 1)
        highlight.resize(L + 1, -1);
    const int cur = highlight[L];
    const int n = int(itemsAt(L).size());
    int next = cur;
    if (isList) {
        // A list clamps at its ends without wrapping. From -1, either direction lands on 0. An
        // empty list yields -1 and nothing changes.
        next = delta >= 0 ? (cur + 1 < n - 1 ? cur + 1 : n - 1) : (cur >= 2 ? cur - 1 : 0);
        if (next == cur || next < 0)
            return;
    } else {
        // A menu steps over separators and disabled entries and does not wrap; a delta of 0 counts
        // as one step down.
        const int step = delta >= 0 ? std::max(delta, 1) : delta;
        next = -1;
        for (int r = cur + step; r >= 0 && r < n; r += step)
            if (selectable(L, r)) {
                next = r;
                break;
            }
        // With nothing highlighted, the search restarts from the far end in the direction of
        // travel, so Up from -1 lands on the last selectable entry.
        if (next < 0 && cur < 0)
            for (int r = step <= 0 ? n - 1 : 0; r >= 0 && r < n; r += step)
                if (selectable(L, r)) {
                    next = r;
                    break;
                }
        if (next < 0)
            return;
    }
    highlight[L] = next;
    revealHighlight();
    invalidateWindow();
}

void Popup::moveToEnd(bool first) {
    const std::size_t L = openPath.size();
    if (highlight.size() < L + 1)
        highlight.resize(L + 1, -1);
    const int n = int(itemsAt(L).size());
    int next = -1;
    // Home takes the first entry and End the last. A menu passes over entries that cannot be
    // selected; a list takes the end entry as it is.
    for (int i = 0; i < n && next < 0; ++i) {
        const int r = first ? i : n - 1 - i;
        if (isList || selectable(L, r))
            next = r;
    }
    if (next < 0 || next == highlight[L])
        return;
    highlight[L] = next;
    revealHighlight();
    invalidateWindow();
}

bool Popup::activateHighlighted(bool intoSubmenu) {
    const std::size_t L = openPath.size();
    const int idx = L < highlight.size() ? highlight[L] : -1;
    if (isList) {
        // A list reports the highlighted index, if valid, and closes in every case, even with
        // nothing highlighted.
        if (idx >= 0 && std::size_t(idx) < items.size() && onSelect)
            onSelect(idx);
        closeThroughRoot();
        return true;
    }
    if (!selectable(L, idx))
        return true;
    const Item& item = itemsAt(L)[std::size_t(idx)];
    if (item.submenu.empty()) {
        pickItem(item);
        return true;
    }
    openSub(L, idx);
    // With intoSubmenu, the newly opened level gets its first selectable entry highlighted. This
    // is skipped when openSub opened nothing.
    if (intoSubmenu && openPath.size() == L + 1) {
        highlight.resize(L + 2, -1);
        highlight[L + 1] = -1;
        move(+1);
    }
    return true;
}

void Popup::pointerMove(Point p) {
    std::size_t L = 0;
    int row = -1;
    if (!locate(p, L, row))
        return;
    if (highlight.size() < L + 1)
        highlight.resize(L + 1, -1);
    // A separator, a disabled entry or the space below the rows clears that level's highlight.
    // Only a selectable row arms a later release.
    const int h = selectable(L, row) ? row : -1;
    if (h >= 0)
        armed_ = true;
    if (highlight[L] != h) {
        highlight[L] = h;
        invalidateWindow();
    }
    if (isList)
        return;
    const bool subOpen = L < openPath.size();
    // Hovering schedules a change that happens after kHoverDelayMs. Over a submenu row that is not
    // open, the change opens it. Over any other row or empty space while a deeper submenu is open,
    // it closes that submenu (pendingRow -1). Over the row that is already open, any pending
    // change is cancelled.
    if (h >= 0 && !itemsAt(L)[std::size_t(h)].submenu.empty()) {
        if (subOpen && openPath[L] == h) {
            hoverElapsed = -1;
        } else {
            hoverElapsed = 0;
            pendingLevel = L;
            pendingRow = h;
        }
    } else if (h >= 0) {
        if (subOpen) {
            hoverElapsed = 0;
            pendingLevel = L;
            pendingRow = -1;
        } else {
            hoverElapsed = -1;
        }
    } else if (subOpen) {
        hoverElapsed = 0;
        pendingLevel = L;
        pendingRow = -1;
    }
}

void Popup::pick(int index) {
    if (index >= 0 && std::size_t(index) < items.size() && onSelect)
        onSelect(index);
    closeThroughRoot();
}

void Popup::pickItem(const Item& item) {
    if (isList) {
        const auto at =
            std::find_if(items.begin(), items.end(), [&item](const Item& i) { return &i == &item; });
        if (at == items.end())
            return;
        if (onSelect)
            onSelect(int(at - items.begin()));
        closeThroughRoot();
        return;
    }
    // The id outlives the closing, which may destroy the item.
    const std::string id = item.id;
    if (onPick)
        onPick(id);
    closeThroughRoot();
}

void Popup::invalidateWindow() {
    if (windowSet()) {
        // With a window set, the area marked dirty is sized by the window, because submenu panels
        // can extend past the widget's bounds.
        if (Root* r = findRoot())
            r->markDirty(Rect{0, 0, window.w, window.h}, nullptr);
        return;
    }
    repaint(Rect{0, 0, bounds.w, bounds.h});
}

void Popup::closeThroughRoot() {
    // A callback may already have closed this popup or shown another one: only this popup is closed.
    Root* r = findRoot();
    if (r != nullptr && r->popup() == this)
        r->closePopup();
}

// --- input ---

void Popup::tick(double dtMs) {
    // An hoverElapsed of -1 means no change is pending. Otherwise it counts up to kHoverDelayMs,
    // and then openSub or closeFrom runs exactly once.
    if (hoverElapsed < 0)
        return;
    hoverElapsed += dtMs;
    if (hoverElapsed < kHoverDelayMs)
        return;
    const Retire retire(*this);
    hoverElapsed = -1;
    if (pendingRow >= 0)
        openSub(pendingLevel, pendingRow);
    else
        closeFrom(pendingLevel);
}

bool Popup::onPointer(const PointerEvent& e) {
    const Retire retire(*this);
    const Point p{e.x, e.y};
    switch (e.action) {
    case PointerAction::Press:
    case PointerAction::DoublePress:
        // A press only arms the popup. The action comes on release over a selectable row, and only
        // after a press inside a panel or a hover over a selectable row.
        if (hits(p))
            armed_ = true;
        break;
    case PointerAction::Move:
        pointerMove(p);
        break;
    case PointerAction::Wheel: {
        std::size_t L = 0;
        int row = -1;
        if (locate(p, L, row))
            scrollBy(L, -kRowHeight * e.delta);
        break;
    }
    case PointerAction::Release: {
        std::size_t L = 0;
        int row = -1;
        if (!armed_ || !locate(p, L, row) || !selectable(L, row))
            break;
        const Item& item = itemsAt(L)[std::size_t(row)];
        if (!item.submenu.empty())
            openSub(L, row);
        else
            pickItem(item);
        break;
    }
    }
    return true;
}

bool Popup::onKey(const KeyEvent& k) {
    const Retire retire(*this);
    // Any key cancels a pending hover change, so the keyboard and the hover timer never both move
    // the menu.
    hoverElapsed = -1;
    const bool subOpen = !openPath.empty();
    switch (k.key) {
    case Key::Up:
        move(-1);
        return true;
    case Key::Down:
        move(+1);
        return true;
    case Key::Home:
    case Key::End:
        moveToEnd(k.key == Key::Home);
        return true;
    case Key::Enter:
    case Key::Space:
        activateHighlighted(true);
        return true;
    case Key::Right: {
        const std::size_t L = openPath.size();
        const int idx = L < highlight.size() ? highlight[L] : -1;
        if (!isList && selectable(L, idx) && !itemsAt(L)[std::size_t(idx)].submenu.empty())
            activateHighlighted(true);
        return false;
    }
    case Key::Left:
        if (isList)
            return false;
        // Left closes only the deepest submenu. At the top level of a menu the key is still
        // consumed.
        if (subOpen)
            closeFrom(openPath.size() - 1);
        return true;
    case Key::Escape:
        // Escape closes one submenu level per press. From the top level of a menu, or in a list,
        // it closes the whole popup through the root.
        if (!isList && subOpen)
            closeFrom(openPath.size() - 1);
        else
            closeThroughRoot();
        return true;
    default:
        return false;
    }
}

AccessInfo Popup::access() const {
    AccessInfo info;
    info.name = name;
    if (isList) {
        info.role = AccessRole::PopupList;
        // A list's value is the label at `selected`, which stays the index given at construction.
        if (selected >= 0 && std::size_t(selected) < items.size())
            info.value = items[std::size_t(selected)].label;
    } else {
        info.role = AccessRole::Menu;
    }
    return info;
}

// --- painting ---

void Popup::paint(Canvas& canvas, const Theme& t) {
    for (std::size_t level = 0; level < panels.size(); ++level)
        paintLevel(canvas, t, level);
}

void Popup::paintLevel(Canvas& canvas, const Theme& t, std::size_t level) const {
    raster::Context& ctx = canvas.current();
    const double ox = canvas.originX, oy = canvas.originY;
    const Rect& P = panels[level];
    ctx.setFillStyle(raster::Style(t.panel));
    ctx.fillRoundRect(ox + P.x, oy + P.y, P.w, P.h, t.radius, t.radius);
    // Submenus get a one-unit border, with each line offset by half a unit so it falls inside the
    // panel's edge.
    if (level >= 1) {
        line(ctx, ox + P.x, oy + P.y + 0.5, ox + P.x + P.w, oy + P.y + 0.5, 1, t.line);
        line(ctx, ox + P.x, oy + P.y + P.h - 0.5, ox + P.x + P.w, oy + P.y + P.h - 0.5, 1, t.line);
        line(ctx, ox + P.x + 0.5, oy + P.y, ox + P.x + 0.5, oy + P.y + P.h, 1, t.line);
        line(ctx, ox + P.x + P.w - 0.5, oy + P.y, ox + P.x + P.w - 0.5, oy + P.y + P.h, 1, t.line);
    }
    // Rows of a scrolled panel are cut at its edges.
    const bool scrolled = panelHeight(level) > P.h;
    if (scrolled)
        canvas.clipRect(P.x, P.y, P.w, P.h);
    const auto& entries = itemsAt(level);
    const int lit = level < highlight.size() ? highlight[level] : -1;
    float ry = P.y - scrollOf(level);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Item& item = entries[i];
        if (item.separator) {
            line(ctx, ox + P.x + 8, oy + ry + 4, ox + P.x + P.w - 8, oy + ry + 4, 1, t.line);
            ry += kSeparatorHeight;
            continue;
        }
        if (int(i) == lit) {
            ctx.setFillStyle(raster::Style(t.line));
            ctx.fillRect(ox + P.x, oy + ry, P.w, kRowHeight);
        }
        // Disabled entries are drawn dim, checked ones in the accent colour, and all others in the
        // normal text colour.
        const std::uint32_t ink = !item.enabled ? t.textDim : item.checked ? t.accent : t.text;
        if (t.font != nullptr)
            t.font->drawText(canvas, item.label.str(), P.x + 10, ry + 13 + 5.4f, kFontSize, ink);
        if (!item.submenu.empty()) {
            // Two strokes meet at 13 units down and 9 units in from the right edge, forming the
            // arrow that marks a submenu.
            line(ctx, ox + P.x + P.w - 15, oy + ry + 8, ox + P.x + P.w - 9, oy + ry + 13, 2, t.textDim);
            line(ctx, ox + P.x + P.w - 15, oy + ry + 18, ox + P.x + P.w - 9, oy + ry + 13, 2, t.textDim);
        }
        ry += kRowHeight;
    }
    if (scrolled)
        canvas.unclip();
}

} // namespace kel
