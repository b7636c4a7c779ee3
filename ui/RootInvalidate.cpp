// Root invalidation: every repaint request ends in markDirty, which grows it by an overlapped focus ring,
// tells the static layer, labels it for diagnostics, queues it during coalescing ticks and merges it into a
// short list of dirty rectangles.

#include "ui/Root.h"

#include "ui/RectMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace kel {

namespace {

constexpr std::size_t kPendingLimit = 256; // repaints a coalescing tick may queue
constexpr int kListLimit = 6;              // dirty rectangles without the static layer
constexpr int kLayerListLimit = 24;        // while the static layer is in use
constexpr float kMergeSlack = 1.1f;        // a merge may cover 10 % more than its two parts
constexpr float kCollapseSlack = 1.25f;    // collapse when the parts cover 80 % of their bounds
constexpr float kGrow = 2;                 // margin for anti-aliased edges
constexpr double kFlushIntervalMs = 12.499999999;

bool envSet(const char* name) {
    return std::getenv(name) != nullptr;
}

struct LabelSwitches {
    bool tracking = false;
    bool collecting = false;
};

const LabelSwitches& labelSwitches() {
    static const LabelSwitches s = [] {
        LabelSwitches v;
        v.tracking = envSet("KEL_GUI_TIMING") || envSet("KEL_GUI_DEBUGRECTS");
        v.collecting = v.tracking && envSet("KEL_GUI_DEBUGRECTS");
        return v;
    }();
    return s;
}

bool fullDirtySwitch() {
    static const bool on = envSet("KEL_GUI_FULLDIRTY");
    return on;
}

std::string sourceLabel(const Widget& w, const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.0fx%.0f at %.0f,%.0f", double(r.w), double(r.h), double(r.x),
                  double(r.y));
    return std::string(typeid(w).name()) + buf + " '" + w.name + "'";
}

// Touching counts, edges included.
bool touches(const Rect& d, const Rect& n) {
    return d.x <= n.x + n.w && d.x + d.w >= n.x && d.y <= n.y + n.h && d.y + d.h >= n.y;
}

} // namespace

void Root::markDirty(const Rect& r, const Widget* source) {
    Rect R = detail::isFinite(r) ? r : Rect{0, 0, 0, 0};

    if (source != nullptr && labelSwitches().tracking) {
        std::string label = sourceLabel(*source, r);
        const float a = detail::area(r);
        if (a >= frameSourceArea_) {
            frameSource_ = label;
            frameSourceArea_ = a;
        }
        if (labelSwitches().collecting &&
            std::find(frameSources_.begin(), frameSources_.end(), label) == frameSources_.end())
            frameSources_.push_back(std::move(label));
    }

    // The whole ring is repainted whenever any part of it is.
    if (focus_ != nullptr && isShowing(*focus_)) {
        const Rect fb = globalBounds(*focus_);
        const bool coversAll =
            fb.x <= 0 && fb.y <= 0 && fb.x + fb.w >= baseSize_.w && fb.y + fb.h >= baseSize_.h;
        if (!coversAll) {
            const Rect ring = focusRingRect(*focus_);
            if (detail::overlapsStrictly(R, ring))
                R = detail::unite(R, ring);
        }
    }

    noteDirty(source, R);
    if (coalescing_ && pendingDirty_.size() < kPendingLimit)
        pendingDirty_.push_back(R);
    else
        addDirty(R);
}

void Root::noteDirty(const Widget* source, const Rect& r) {
    StaticLayer& L = *staticLayer_;
    if (source != nullptr && inTick_) {
        // A widget that repaints from its tick animates: its whole area goes live, once.
        if (!L.animated.insert(source).second)
            return;
        L.replan = true;
        L.pending = detail::unite(L.pending, globalBounds(*source));
        return;
    }
    if (source != nullptr && !L.replan) {
        // Changes inside a subtree painted live over the image leave the image alone.
        for (const Widget* w = source; w != nullptr; w = w->parent())
            if (L.promoted.count(w) != 0)
                return;
    }
    L.replan = true;
    L.pending = detail::unite(L.pending, r);
    if (source == nullptr && r.w >= 1 && r.x <= 0 && r.y <= 0)
        L.fullRefresh = true;
}

void Root::addDirty(const Rect& r) {
    if (detail::isEmptyRect(r))
        return;
    const Rect src = fullDirtySwitch() ? wholeBaseRect(baseSize_) : detail::bounded(r);

    Rect n;
    n.x = std::floor(src.x - kGrow);
    n.y = std::floor(src.y - kGrow);
    n.w = std::ceil((src.w + src.x) + kGrow) - n.x;
    n.h = std::ceil((src.h + src.y) + kGrow) - n.y;
    if (!(n.w > 0))
        n.w = 1;
    if (!(n.h > 0))
        n.h = 1;

    // Every merge removes one rectangle from the list, so this ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            const Rect& d = dirty_[i];
            if (touches(d, n) &&
                detail::area(detail::unite(n, d)) <= (detail::area(n) + detail::area(d)) * kMergeSlack) {
                n = detail::unite(n, d);
                dirty_.erase(dirty_.begin() + std::ptrdiff_t(i));
                merged = true;
                break;
            }
        }
    }
    dirty_.push_back(n);

    const std::size_t limit =
        envSet("KEL_GUI_SINGLERECT") ? 1 : std::size_t(staticLayer_->usable ? kLayerListLimit : kListLimit);
    while (dirty_.size() > limit) {
        // The first pair is the fallback, so a merge happens even when no cost compares below the start.
        std::size_t bi = 0, bj = 1;
        float best = 1e30f;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
                const float cost =
                    (detail::area(detail::unite(dirty_[i], dirty_[j])) - detail::area(dirty_[i])) -
                    detail::area(dirty_[j]);
                if (cost < best) {
                    best = cost;
                    bi = i;
                    bj = j;
                }
            }
        dirty_[bi] = detail::unite(dirty_[bi], dirty_[bj]);
        dirty_.erase(dirty_.begin() + std::ptrdiff_t(bj));
    }

    if (dirty_.size() >= 2) {
        Rect all{0, 0, 0, 0};
        float sum = 0;
        for (const Rect& d : dirty_) {
            all = detail::unite(all, d);
            sum += detail::area(d);
        }
        if (sum * kCollapseSlack >= detail::area(all))
            dirty_.assign(1, all);
    }

    dirtyBounds_ = Rect{0, 0, 0, 0};
    for (const Rect& d : dirty_)
        dirtyBounds_ = detail::unite(dirtyBounds_, d);
}

void Root::runWidgetTicks(double nowMs) {
    if (lastFlush_ > nowMs)
        lastFlush_ = -1e9; // the clock went back
    const bool due = lastTick_ < 0 || nowMs - lastFlush_ >= kFlushIntervalMs;
    if (due) {
        lastFlush_ = nowMs;
        std::vector<Rect> queued = std::move(pendingDirty_);
        pendingDirty_.clear();
        for (const Rect& q : queued)
            addDirty(q);
    }
    coalescing_ = !due;
    const double dt = lastTick_ < 0 ? 0 : nowMs - lastTick_;
    lastTick_ = nowMs;
    inTick_ = true;
    if (content_)
        content_->tick(dt);
    if (popup_)
        popup_->tick(dt);
    inTick_ = false;
    coalescing_ = false;
}

} // namespace kel
