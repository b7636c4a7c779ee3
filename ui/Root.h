#pragma once
// kel::Root, the toolkit's View: it owns the widget tree, the theme, the popup and the static layer, keeps
// the dirty list and paints it, and maps view pixels to the base units the content is laid out in. Sources by
// concern: Root.cpp (construction, sizes, focus, input method, accessibility walk, popup), RootInvalidate.cpp
// (dirty rectangles), RootPaint.cpp (painting and the static layer), RootInput.cpp (input dispatch and focus
// order), RootTick.cpp (tick, tooltips), RootDrag.cpp (file and text drags). Main thread only. Every Widget*
// member is a non-owning pointer into the content tree or the popup, cleared when its widget leaves the tree;
// every entry point that runs widget code keeps what a handler removes alive until it returns, and touches it
// no more.

#include "draw/Canvas.h"
#include "draw/Geometry.h"
#include "draw/Raster.h"
#include "draw/Theme.h"
#include "ui/Event.h"
#include "ui/Popup.h"
#include "ui/View.h"
#include "ui/Widget.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kel {

class Root : public View {
public:
    // The offscreen picture of everything that does not animate. Widgets that repaint from their tick are
    // painted live over it, together with whatever overlaps them later in paint order.
    struct StaticLayer {
        raster::Image image; // device pixels of the frame buffer
        int width = 0, height = 0;
        float scale = 0;                            // scale key the image was made for
        bool fullRefresh = true;                    // repaint the whole image at its next use
        Rect pending{0, 0, 0, 0};                   // union of changes not yet in the image, base units
        std::unordered_set<const Widget*> animated; // widgets that repainted during a tick
        std::unordered_set<const Widget*> promoted; // roots of the subtrees painted live
        std::vector<const Widget*> roots;           // the promoted roots in plan order
        std::vector<Rect> rootRects;                // where their subtrees paint, grown by 3
        bool replan = true;
        bool usable = false;
    };

    Root(std::unique_ptr<Widget> content, Size base, std::unique_ptr<Theme> theme, float minScale,
         float maxScale);
    ~Root() override;

    // View
    void size(int& w, int& h) const override;
    void paint(Canvas& canvas) override;
    void event(const Event& e) override;
    bool keyHandled() const override { return lastKeyHandled_; }
    bool resizable() const override;
    bool freeAspect() const override { return freeLayout_; }
    void sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const override;
    void setSize(int w, int h) override;
    void setDisplayScale(float f) override;
    bool fileDrag(FileDragPhase phase, const std::vector<std::string>& paths, float x, float y) override;
    bool textDrag(FileDragPhase phase, const std::string& text, float x, float y) override;
    void tick(double nowMs) override;
    bool needsRepaint() const override;
    void invalidateAll() override;
    bool lastDamage(Rect& r) const override;
    bool lastDamagePieces(std::vector<Rect>& v) const override;
    std::string invalidationSource() const override { return lastSource_; }
    bool imeState(ImeState& out) const override;
    bool softKeyboardState(ImeState& out) const override;
    void imePreedit(const std::string& text, int a, int b) override;
    void imeDeleteSurrounding(unsigned before, unsigned after) override;

    // Sizes and scale
    void setFreeLayout(Size min, Size max);
    void setUiScale(float u);
    // Like setUiScale, but lets the host resize when it can.
    void requestUiScale(float u);
    void setAllDirty(const Size& s);

    // Focus
    void setFocus(Widget* w);
    Rect focusRingRect(const Widget& w) const;
    // Tab and Shift+Tab: the next or previous widget in reading order, wrapping.
    void focusNext(bool backward);
    // The focusable widgets of w's subtree in reading order: focus group first, then rows top to bottom, each
    // row left to right. Nothing below a hidden or disabled widget takes part.
    static void collectFocusable(Widget& w, std::vector<Widget*>& out);

    // Input dispatch, positions in global base units. A hidden or disabled widget never receives input, even
    // while it holds the focus or the press.
    void dispatchPointer(PointerAction action, float x, float y, int button, float delta, bool shift,
                         bool alt, bool ctrl);
    // The topmost visible, enabled widget under the point; null when there is none.
    Widget* hitTest(float x, float y) const;
    void dispatchKey(const KeyEvent& k);
    void dispatchKeyUp(const KeyEvent& k);

    // Tooltips: the hover timer follows the widget under the pointer.
    void updateTooltipHover(Widget* w, Point p);
    void hideTooltipIfVisible();

    // Paths handed over without a position (opened with the program); true when taken.
    bool deliverFiles(const std::vector<std::string>& paths);

    // Accessibility walk: visible widgets only, parents before children.
    using AccessVisitor = std::function<void(int depth, const Widget&, const AccessInfo&)>;
    static void visitAccess(const Widget& w, int depth, const AccessVisitor& visit);
    void visitAccessTree(const AccessVisitor& visit) const;

    // Hands paths to the host's outgoing file drag; false when it cannot start.
    bool startFileDrag(std::vector<std::string> paths, std::function<void(bool)> done);

    // Invalidation: r in global base units, source the repainting widget or null.
    void markDirty(const Rect& r, const Widget* source);

    // Touch: fingers become the pointer actions a mouse makes (a long press a secondary click, two quick taps
    // a double press), swipes and vertical pans that widgets take over, and two-finger pinches that change
    // the ui scale or step the zoom. Positions in base units, times in milliseconds.
    enum class TouchPhase : std::int32_t { Begin = 0, Move = 1, End = 2, Cancel = 3 };
    struct Finger {
        std::int32_t id = 0;
        Point current, start;
        double downTime = 0;
        Point view;               // where the window last put it, in view pixels
        bool moved = false;       // left the slop, or taken by a gesture
        bool longPressed = false; // the long press fired for it
    };
    static constexpr std::size_t kMaxFingers = 10; // more fingers down at once are ignored
    void touch(TouchPhase phase, int id, float x, float y, double nowMs);
    // The widget a touch begin presses: the one hit when it (or an ancestor) takes focus or has bindings,
    // else the nearest such widget within reach that takes input.
    Widget* touchHit(float x, float y) const;
    const std::vector<Finger>& fingers() const { return fingers_; }
    bool pinching() const { return pinching_; }

    // Popup: at most one, above everything, receiving every key and pointer action while open. showPopup
    // replaces an open one and shows p below `anchor` (global base units), or above it, moved and shortened
    // to fit the base area; closePopup destroys it.
    void showPopup(std::unique_ptr<Popup> p, Rect anchor);
    void closePopup();

    // What the Root keeps, for reading.
    Widget* content() const { return content_.get(); }
    Popup* popup() const { return popup_.get(); }
    Rect popupRect() const { return popupRect_; }
    Theme& theme() const { return *theme_; }
    Widget* focus() const { return focus_; }
    Widget* pressTarget() const { return pressTarget_; }
    Widget* hoverWidget() const { return hoverWidget_; }
    Widget* dropTarget() const { return dropTarget_; }
    Widget* tooltipWidget() const { return tooltipWidget_; }
    bool windowActive() const { return windowActive_; }
    float displayScale() const { return displayScale_; }
    Size baseSize() const { return baseSize_; }
    bool tooltipVisible() const { return tooltipVisible_; }
    const std::string& tooltipText() const { return tooltipText_; }
    const std::vector<Rect>& dirty() const { return dirty_; } // the dirty list, base units
    Rect dirtyBounds() const { return dirtyBounds_; }
    const StaticLayer& staticLayer() const { return *staticLayer_; }

    std::function<void(int)> onZoomStep; // -1 or +1 from a pinch while the ui scale is fixed
    std::function<void(const KeyEvent&)> onUnhandledKey;
    std::function<bool(const std::vector<std::string>&)> acceptFileDrop;
    std::function<void(const std::vector<std::string>&)> onFileDrop;
    std::function<void(Canvas&, const std::string&, Point, Size)>
        tooltipPainter; // replaces the built-in look
    double tooltipDelayMs = 500;

private:
    friend class Widget;     // removeChild keeps what it removes alive while it runs
    friend struct RootProbe; // the tests' narrow look inside
    friend class Popup;      // retires itself, like removeChild, when its own handler closes it

    // Marks a call into widget code from outside: removed widgets are kept alive until the outermost one
    // ends.
    class EntryScope {
    public:
        explicit EntryScope(Root& r) : root_(r) { ++root_.entryDepth_; }
        ~EntryScope();
        EntryScope(const EntryScope&) = delete;
        EntryScope& operator=(const EntryScope&) = delete;

    private:
        Root& root_;
    };

    float uiScale() const;
    double nowMs() const;
    float lowestScale() const;
    // The view size for ui scale u, clamped; false when u is ignored or the size would not change.
    bool sizeForUiScale(float u, int& w, int& h) const;
    Rect wholeBaseRect(const Size& s) const;
    void invalidateWhole(const Size& s);
    void dropFocus();
    // The focus widget takes input-method text: it wants it and takes input.
    bool imeTarget() const;

    // Input
    // The grip takes the event (a press in its corner, and everything while it is dragged).
    bool gripTakes(const Event& e, float x, float y);
    void pointerToPopup(const PointerEvent& e);
    bool offerBindingContext(Widget& target);
    void bubbleWheel(Widget& target, const PointerEvent& e, float x, float y);
    // Delivers k to the focus widget and its ancestors, or to the content widget; true when one took it.
    bool keyToFocusChain(const KeyEvent& k, bool (Widget::*handler)(const KeyEvent&));
    // The captured widget gets a release far outside every widget: it ends its press without acting.
    void cancelPress();
    void scrollFocusIntoView();
    // w is still in this Root's tree (or is the open popup): a handler may have removed it.
    bool holds(const Widget& w) const;

    // Touch
    void touchBegin(int id, float x, float y, double now);
    void touchMove(int id, float x, float y);
    void pinchMove();
    void chooseGesture(int id, float x, float y);
    void touchEnd(int id, float x, float y, double now, bool cancelled);
    void endAllTouches();
    void longPressWhenDue(double now);
    // Dispatches a pointer action that widgets see as coming from touch.
    void touchPointer(PointerAction action, float x, float y, int button);
    // A finger's gesture dies with the widget it drives: its fingers are forgotten until they lift.
    void forgetTouchesInto(const Widget& subtree);
    float fingerDistance() const; // of the first two fingers, in view pixels

    // Tooltips and drop highlight
    // Hides the tooltip and keeps it hidden until the pointer leaves the widget it belongs to.
    void dismissTooltip();
    // Where the built-in tooltip box lies, with its text measured at `scale`.
    Rect tooltipBox(float scale) const;
    void fadeTooltip(double dtMs, bool reduced);
    void fadeDropHighlight(double dtMs, bool reduced);
    void showTooltipWhenDue(double nowMs);
    void moveDropRect(const Rect& r);
    Widget* fileDropTarget(const std::vector<std::string>& paths, float x, float y, Point& local) const;

    // Invalidation
    void noteDirty(const Widget* source, const Rect& r);
    void addDirty(const Rect& r);
    void runWidgetTicks(double nowMs);

    // Painting
    bool paintViaLayer(Canvas& canvas, raster::Context& ctx, float s, float baseScale,
                       const std::vector<Rect>& pieces);
    void paintFromLayer(Canvas& canvas, raster::Context& ctx, const Rect& piece) const;
    bool coveredByOpaqueWidget(const Widget& w, const Rect& r) const;
    void paintWidgetTree(Widget& w, Canvas& canvas, const std::unordered_set<const Widget*>* skip) const;
    void paintFocusRing(Canvas& canvas) const;
    void paintDropTarget(Canvas& canvas) const;
    void paintTooltip(Canvas& canvas) const;
    void paintGrip(Canvas& canvas) const;
    bool planStillFits() const;
    void rebuildPlan();
    void refreshChangedPromotions(const std::vector<const Widget*>& oldRoots,
                                  const std::vector<Rect>& oldRects,
                                  const std::unordered_set<const Widget*>& inTree);

    // Called by Widget::removeChild before it detaches `subtree`: drops the focus inside it and forgets every
    // pointer into it.
    void releaseSubtree(const Widget& subtree);
    void forgetInLayer(const Widget& subtree);
    // Called by Widget::removeChild with the detached subtree: destroyed now, or when the running entry point
    // (event, tick, paint) returns.
    void disposeWidget(std::unique_ptr<Widget> subtree);

    std::string lastSource_;  // label of the largest invalidation of the last painted frame
    std::string frameSource_; // the same for the frame being collected
    float frameSourceArea_ = 0;
    std::vector<std::string> frameSources_; // distinct labels of the frame, for the debug output
    std::vector<Rect> damagePieces_;        // pieces of the last paint, view pixels
    Rect damageBounds_{0, 0, 0, 0};         // their bounding rectangle, view pixels
    bool lastKeyHandled_ = true;
    std::unique_ptr<Widget> content_;
    std::unique_ptr<Popup> popup_;
    Rect popupRect_{0, 0, 0, 0};
    std::unique_ptr<Theme> theme_;
    Widget* focus_ = nullptr;
    bool windowActive_ = true;
    Widget* pressTarget_ = nullptr;
    float displayScale_ = 1;
    bool gripDragging_ = false;
    Point gripOffset_;
    Widget* hoverWidget_ = nullptr;
    Widget* dropTarget_ = nullptr;
    Widget* tooltipWidget_ = nullptr;
    Widget* tooltipDismissed_ = nullptr; // its tooltip stays hidden until the pointer leaves it
    double hoverSince_ = 0;
    double lastFlush_ = -1e9;
    bool layerSkipOnce_ = false;
    bool inTick_ = false;
    std::unique_ptr<StaticLayer> staticLayer_;
    bool coalescing_ = false;
    std::vector<Rect> pendingDirty_; // repaints queued during a coalescing tick
    double lastTick_ = -1;
    bool tooltipVisible_ = false;
    float tooltipAlpha_ = 0;
    float dropHighlight_ = 0;
    Rect dropRect_{0, 0, 0, 0};
    std::string tooltipText_;
    Point tooltipPos_;
    Rect dirtyBounds_{0, 0, 0, 0}; // union of `dirty_`
    std::vector<Rect> dirty_;
    bool paintAllNext_ = true;
    Size baseSize_;
    float minScale_, maxScale_;
    std::int32_t pixelWidth_, pixelHeight_;
    bool freeLayout_ = false;
    Size freeMin_, freeMax_;
    double lastReleaseTime_ = -1e9;
    Point lastReleasePos_;
    std::int32_t lastReleaseButton_ = -1;
    // Widgets the touch recogniser holds on to.
    Widget* panWidget_ = nullptr;
    Widget* swipeWidget_ = nullptr;
    Widget* touchTarget_ = nullptr;
    float panStartY_ = 0;
    SwipeDirection swipeDirection_ = SwipeDirection::Left;
    std::vector<Finger> fingers_;
    bool pinching_ = false;
    bool gestureSpent_ = false;    // a pinch ended with a finger still down
    float pinchStartDistance_ = 1; // view pixels
    float pinchStartScale_ = 1;
    // After a zoom step the fingers arrive in new coordinates: the pinch measures afresh once both of its
    // fingers have moved (bit 0 the first finger, bit 1 the second).
    int pinchWaiting_ = 0;
    double lastTapTime_ = -1e9;
    Point lastTapPos_;
    bool tapPaired_ = false; // the touch down now made a double press: its tap pairs with nothing more
    bool pointerFromTouch_ = false;
    std::function<double()> clock_; // milliseconds; the steady clock unless a test sets it

    int entryDepth_ = 0;
    std::vector<std::unique_ptr<Widget>> parked_;
};

// The paint-time table (label -> total milliseconds, count), made on first use; filled only while the
// environment switch for widget timing was set when it was made.
std::map<std::string, std::pair<double, int>>* widgetTimesForReport();

// Prints the slowest widget paints to standard error (exported unmangled).
extern "C" void kvGuiReportWidgetTimes();

} // namespace kel
