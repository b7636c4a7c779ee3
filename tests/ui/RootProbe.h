#pragma once
// The tests' one way into the Root's private bookkeeping: set up states that input would take long to reach,
// and read what no public accessor shows. Everything else goes through the Root's public interface.

#include "ui/Root.h"

#include <functional>
#include <string>
#include <vector>

namespace kel {

struct RootProbe {
    static Root::StaticLayer& layer(Root& r) { return *r.staticLayer_; }
    static void addDirty(Root& r, const Rect& rect) { r.addDirty(rect); }
    static bool coveredByOpaqueWidget(const Root& r, const Widget& w, const Rect& rect) {
        return r.coveredByOpaqueWidget(w, rect);
    }
    static std::size_t pendingCount(const Root& r) { return r.pendingDirty_.size(); }
    static bool coalescing(const Root& r) { return r.coalescing_; }
    static double lastTick(const Root& r) { return r.lastTick_; }
    static bool layerSkipOnce(const Root& r) { return r.layerSkipOnce_; }
    static void skipLayerOnce(Root& r) { r.layerSkipOnce_ = true; }
    static float tooltipAlpha(const Root& r) { return r.tooltipAlpha_; }
    static float dropHighlight(const Root& r) { return r.dropHighlight_; }

    // Empties the dirty list, the queued repaints and the static layer's pending change, as a paint would.
    static void settle(Root& r) {
        r.dirty_.clear();
        r.dirtyBounds_ = Rect{0, 0, 0, 0};
        r.pendingDirty_.clear();
        r.staticLayer_->pending = Rect{0, 0, 0, 0};
        r.staticLayer_->replan = false;
        r.staticLayer_->fullRefresh = false;
    }

    // The Root's pointers into the tree, as input would leave them.
    struct Pointers {
        Widget *press = nullptr, *hover = nullptr, *drop = nullptr, *tooltip = nullptr, *pan = nullptr,
               *swipe = nullptr, *touch = nullptr;
    };
    static void point(Root& r, const Pointers& p) {
        r.pressTarget_ = p.press;
        r.hoverWidget_ = p.hover;
        r.dropTarget_ = p.drop;
        r.tooltipWidget_ = p.tooltip;
        r.panWidget_ = p.pan;
        r.swipeWidget_ = p.swipe;
        r.touchTarget_ = p.touch;
    }
    static Pointers pointers(const Root& r) {
        return Pointers{r.pressTarget_, r.hoverWidget_, r.dropTarget_, r.tooltipWidget_,
                        r.panWidget_,   r.swipeWidget_, r.touchTarget_};
    }

    // Painting states, shown without the hover and drag that lead to them.
    static void showTooltip(Root& r, std::string text, Point pos, float alpha) {
        r.tooltipText_ = std::move(text);
        r.tooltipPos_ = pos;
        r.tooltipVisible_ = true;
        r.tooltipAlpha_ = alpha;
    }
    static void highlightDrop(Root& r, Rect rect, float highlight) {
        r.dropRect_ = rect;
        r.dropHighlight_ = highlight;
    }
    static void setGripDragging(Root& r, bool dragging) { r.gripDragging_ = dragging; }

    // Replaces the steady clock the Root reads for double presses and the tooltip's hover timer.
    static void setClock(Root& r, std::function<double()> clock) { r.clock_ = std::move(clock); }
};

} // namespace kel
