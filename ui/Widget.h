#pragma once
// kel::Widget, the node of the toolkit's widget tree. A widget owns its children, keeps its bounds relative
// to its parent in the Root's logical units and never draws or dispatches by itself: it asks the Root to
// repaint, and the Root calls back into it. Main thread only.

#include "draw/Canvas.h"
#include "draw/Geometry.h"
#include "draw/Theme.h"
#include "ui/AccessInfo.h"
#include "ui/WidgetEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kel {

class Root;

enum class SwipeDirection : std::int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };
enum class PanPhase : std::int32_t { Begin = 0, Move = 1, End = 2 };

// The base of whatever a widget can be bound to (the objects in `bindings`).
class Bindable {
public:
    virtual ~Bindable() = default;
};

// Where a widget that takes text input wants the input method; `caret` is widget-local.
struct ImeRange {
    std::int64_t start = 0, end = 0;
};
struct ImeInfo {
    std::int64_t inputKind = 0;
    Rect caret;
    bool multiline = false;
    std::string surroundingText;
    ImeRange selection;
};

class Widget {
public:
    explicit Widget(std::string name = {});
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Asked after a secondary press nobody handled, with the nearest widget holding exactly one binding.
    std::function<bool(Widget& bound, Bindable& object)> onBindingContext;
    std::string name;                // for paint timing and tooltips
    std::vector<Bindable*> bindings; // not owned
    Rect bounds{0, 0, 0, 0};         // relative to the parent
    std::string accessDescription;
    std::string accessUnit;
    std::int32_t focusGroup = 0;
    bool accessGroupPrefix = true;
    std::string accessLabel;
    bool visible = true;
    bool enabled = true;
    bool focusable = false;
    float opacity = 1.0f;
    float opacityFactor = 1.0f;

    virtual void setBounds(const Rect& r);
    virtual void layout() {}
    // Ticks the visible children; a container does not tick itself.
    virtual void tick(double dtMs);
    virtual bool clipsChildren() const { return false; }
    virtual bool paintsOpaqueBackground() const { return false; }
    virtual void scrollRectIntoView(const Rect&) {}
    virtual void paint(Canvas& canvas, const Theme& theme) = 0;
    virtual bool onPointer(const PointerEvent&) { return false; }
    virtual bool wantsSwipe(SwipeDirection) const { return false; }
    virtual void onSwipe(SwipeDirection) {}
    virtual bool wantsPan() const { return false; }
    virtual void onPan(PanPhase, float) {}
    virtual bool ownsTouchScroll() const { return false; }
    virtual bool onKey(const KeyEvent&) { return false; }
    virtual bool onKeyUp(const KeyEvent&) { return false; }
    virtual void onFocus(bool /*gained*/) {}
    virtual bool wantsFileDrop(const std::vector<std::string>& /*paths*/) const { return false; }
    virtual void fileDragEnter(const std::vector<std::string>& /*paths*/, Point) {}
    virtual void fileDragMove(Point) {}
    virtual void fileDragExit() {}
    virtual void filesDropped(const std::vector<std::string>& /*paths*/, Point) {}
    virtual bool wantsTextInput() const { return false; }
    virtual bool wantsIme() const { return false; }
    virtual bool wantsSoftKeyboard() const { return false; }
    virtual ImeInfo imeInfo() const { return {}; }
    virtual void imePreedit(const std::string& /*text*/, int, int) {}
    virtual void imeDeleteSurrounding(unsigned /*before*/, unsigned /*after*/) {}
    virtual bool wantsTextDrop() const { return false; }
    virtual void textDropped(const std::string& /*text*/, Point) {}
    // p is local; the area is half-open and a NaN coordinate is outside.
    virtual bool hitTest(Point p) const;
    virtual AccessInfo access() const = 0;
    virtual std::string tooltip() const { return {}; }

    // Takes ownership, appends in paint order and repaints this widget.
    template <class T> T& addChild(std::unique_ptr<T> child) {
        T& added = *child;
        adopt(std::move(child));
        return added;
    }
    // Drops focus and every Root pointer into the child's subtree, then removes it. While a Root entry point
    // (event, tick, paint) runs, the subtree is kept alive until that entry point returns, so a widget may
    // remove itself from its own handler. A pointer that is not a direct child changes nothing.
    void removeChild(Widget* child);
    // Asks the Root to repaint r (local). Nothing happens for a hidden widget unless force is set, or outside
    // a Root's tree.
    void repaint(const Rect& r, bool force = false) const;
    bool hasFocus() const;

    // The tree's links change only through addChild and removeChild, so the Root's pointers into a subtree
    // are always dropped before it goes.
    Widget* parent() const { return parent_; }
    // The Root this widget is the top of; null for every widget below the top (findRoot walks up).
    Root* root() const { return root_; }
    const std::vector<std::unique_ptr<Widget>>& children() const { return children_; } // paint order
    // The Root of this widget's tree: the first widget up the parent links whose `root` is set.
    Root* findRoot() const;

    // The complete accessibility description: the widget's own `access` with translation, label and group
    // prefixes, unit and description applied.
    AccessInfo accessInfo() const;
    static void setAccessTranslator(std::function<std::string(const std::string&)> t);
    static void setAccessDescriber(std::function<Text(const Widget&)> d);
    static Text translateForAccess(const Text& text);

    // Calls f for every child, in order, that is still a child when its turn comes. Safe while f adds or
    // removes children of this widget.
    template <class F> void forEachChild(F&& f) { eachChild(*this, f); }
    template <class F> void forEachChild(F&& f) const { eachChild(*this, f); }
    bool hasChild(const Widget* w) const;

protected:
    // An accessible action that runs `act` only while this widget exists and takes input (visible and enabled
    // with all its ancestors) at the moment it is invoked: a description may be kept and used later.
    AccessAction guardedAction(Text actionName, std::function<void()> act) const;

private:
    friend class Root; // sets and clears the top widget's `root`

    template <class Self, class F> static void eachChild(Self& self, F& f) {
        using Child = std::conditional_t<std::is_const_v<Self>, const Widget, Widget>;
        if (self.children_.empty())
            return;
        std::vector<Child*> snapshot;
        snapshot.reserve(self.children_.size());
        for (const auto& c : self.children_)
            snapshot.push_back(c.get());
        const std::uint64_t version = self.childListVersion_;
        for (Child* c : snapshot) {
            if (self.childListVersion_ != version && !self.hasChild(c))
                continue;
            f(*c);
        }
    }
    void adopt(std::unique_ptr<Widget> child);

    Widget* parent_ = nullptr;
    Root* root_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    std::uint64_t childListVersion_ = 0;
    // Made by the first guarded action; the actions hold it weakly, so they know when the widget is gone.
    mutable std::shared_ptr<const Widget*> life_;
};

// w's bounds moved into the coordinates of its tree's top widget.
Rect globalBounds(const Widget& w);
// True when w is `ancestor` or lies below it.
bool isWithin(const Widget* w, const Widget* ancestor);
// True when w and all its ancestors are visible and enabled: only such a widget takes key or pointer input.
bool acceptsInput(const Widget& w);
// True when w and all its ancestors are visible.
bool isShowing(const Widget& w);

} // namespace kel
