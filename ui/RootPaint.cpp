// Root painting: the dirty list becomes device-aligned pieces, each painted directly or from the static layer
// (the cached picture of everything that does not animate) with the animated subtrees painted live over it.
// Also the focus ring, the drop highlight, the popup, the resize grip, the tooltip and the paint-time table.

#include "ui/Root.h"

#include "draw/Font.h"
#include "ui/RectMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <typeinfo>

namespace kel {

namespace {

// Promoted roots' rectangles are grown by this much before they are stored, and planStillFits and
// refreshChangedPromotions compare rectangles that already include it, so a new value makes every
// stored plan stale.
constexpr float kLayerMargin = 3; // promoted roots and layer refreshes reach this far beyond the change
// rebuildPlan compares the area of animated subtrees with this share of the base area: at 800x600
// the limit is 408000, so animated widgets totalling 420000 square units make the layer unusable.
constexpr float kLayerCoverLimit = 0.85f; // above this share of animated area the layer does not pay
// paintWidgetTree raises any opacity above zero to this floor: 0.3 paints at 0.8, 1 stays 1, and 0
// stays 0 but still opens a layer.
constexpr float kMinFadeAlpha = 0.8f;     // any visible fade paints at least this opaque
// Font size, box height and horizontal padding per side of the default tooltip; the text baseline
// lands 16 units below the box top (23 - 5 - 2).
constexpr float kTooltipSize = 13, kTooltipHeight = 23, kTooltipPad = 8;
// kvGuiReportWidgetTimes prints at most this many rows, the costliest first.
constexpr std::size_t kReportedTimes = 14;

bool envSet(const char* name) {
    return std::getenv(name) != nullptr;
}

// Read from the environment on every call, unlike noLayerSwitch, whose value is fixed on its first
// call.
bool debugRects() {
    return envSet("KEL_GUI_DEBUGRECTS");
}

bool noLayerSwitch() {
    static const bool on = envSet("KEL_GUI_NOLAYER");
    return on;
}

// Accumulates, per paint label, the total thread CPU milliseconds and the number of paints;
// enabled is fixed when widgetTimes first builds the single instance.
struct WidgetTimes {
    // Labels carry the widget's place, so a widget that moves makes new ones: the table stops taking new
    // labels at this size and keeps adding to those it has.
    static constexpr std::size_t kMaxLabels = 4096;
    bool enabled = envSet("KEL_GUI_WIDGETTIME");
    std::map<std::string, std::pair<double, int>> table;

    // An unknown label gets a zero entry and is then counted like a known one; once the table is
    // full, only unknown labels are dropped.
    void add(std::string label, double ms) {
        auto it = table.find(label);
        if (it == table.end()) {
            if (table.size() >= kMaxLabels)
                return;
            it = table.emplace(std::move(label), std::pair<double, int>{0.0, 0}).first;
        }
        it->second.first += ms;
        it->second.second += 1;
    }
};

// A function-local static built on first use; widgetTimesForReport hands out a pointer into this
// same table.
WidgetTimes& widgetTimes() {
    static WidgetTimes times;
    return times;
}

// Thread CPU time leaves out time the thread spends blocked or waiting, so a paint measures only
// its own work; for example 2 s and 500000 ns give 2000.5 ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}

// Produces labels such as "<type> 'name' 120x30@10,40"; typeid names depend on the compiler's name
// encoding.
std::string paintLabel(const Widget& w, const Rect& b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.0fx%.0f@%.0f,%.0f", double(b.w), double(b.h), double(b.x),
                  double(b.y));
    return std::string(typeid(w).name()) + " '" + w.name + "'" + buf;
}

// The context maps user units to device pixels by a positive axis-aligned scale plus a translation, with
// nothing in the meta transform: pieces can then be clipped and blitted in whole device pixels.
bool pixelAligned(const raster::Context& ctx) {
    // Any meta transform rules out whole-pixel clipping, because toPixels reads only the final
    // matrix.
    if (!(ctx.metaTransform() == raster::Matrix::identity()))
        return false;
    const raster::Matrix m = ctx.finalTransform();
    // Zero off-diagonal terms rule out rotation and shear, and positive diagonal terms rule out
    // mirroring, so rounded corners still bound the piece.
    return m.m01 == 0 && m.m10 == 0 && m.m00 > 0 && m.m11 > 0;
}

// Device-pixel edges, with x1 and y1 one past the last covered pixel.
struct PixelBox {
    long x0, y0, x1, y1;
};

// Maps both corners by scale plus translation and rounds to the nearest pixel: x 10.3, w 5, scale
// 2, offset 0 give x0 21 and x1 31. The off-diagonal terms are ignored, so it holds only where
// pixelAligned does.
PixelBox toPixels(const raster::Matrix& m, const Rect& p) {
    return PixelBox{std::lround(p.x * m.m00 + m.m20), std::lround(p.y * m.m11 + m.m21),
                    std::lround((p.x + p.w) * m.m00 + m.m20), std::lround((p.y + p.h) * m.m11 + m.m21)};
}

// Clips to p's whole device pixels, keeping the user transform.
void clipToPixels(raster::Context& ctx, const Rect& p) {
    // The clip is set with the transform reset so that it is in device pixels; the user transform
    // is then put back so later drawing is unchanged, and rounding that inverts an edge gives a
    // zero size.
    const PixelBox b = toPixels(ctx.finalTransform(), p);
    const raster::Matrix user = ctx.userTransform();
    ctx.resetTransform();
    ctx.clipToRect(int(b.x0), int(b.y0), int(std::max(0L, b.x1 - b.x0)), int(std::max(0L, b.y1 - b.y0)));
    ctx.setTransform(user);
}

// Without pixel alignment the piece is clipped in user units and may cut pixels fractionally.
void clipToPiece(raster::Context& ctx, const Rect& p) {
    if (pixelAligned(ctx))
        clipToPixels(ctx, p);
    else
        ctx.clipToRect(double(p.x), double(p.y), double(p.w), double(p.h));
}

// Takes a rectangle from ui-scaled units back to canvas units: with s 1.5, a piece at 10,10 of
// 20x20 is reported at 15,15 with 30x30.
Rect scaled(const Rect& r, float s) {
    return Rect{r.x * s, r.y * s, r.w * s, r.h * s};
}

// Replaces the alpha byte of a colour, capping a at 1 and rounding: a 0.45 gives 115.
std::uint32_t withAlpha(std::uint32_t argb, float a) {
    const auto byte = std::uint32_t(std::min(1.0f, a) * 255 + 0.5f);
    return (argb & 0x00ffffffu) | (byte << 24);
}

// One entry of the static layer's plan walk.
struct Node {
    // The widget this entry stands for.
    const Widget* widget;
    // Index of the parent entry, -1 for the content widget.
    int parent;
    // Entries [index, end) hold exactly this widget's subtree, because walkPlan records in
    // pre-order.
    int end; // index just after the subtree
    // True only if this widget and every ancestor are visible.
    bool visible;
    bool translucent; // some proper ancestor paints with alpha below 1
    // Global bounds, zero for an invisible entry.
    Rect bounds;
};

// Pre-order walk: for a content widget whose child A has two children, followed by B, A sits at
// index 1 with end 4 and B at index 4.
void walkPlan(const Widget& w, int parent, bool visible, bool translucent, std::vector<Node>& nodes,
              std::unordered_set<const Widget*>& all) {
    const int index = int(nodes.size());
    // The node goes in before its children so its index is known to them.
    nodes.push_back(Node{&w, parent, 0, visible, translucent, visible ? globalBounds(w) : Rect{0, 0, 0, 0}});
    all.insert(&w);
    // A widget's own opacity marks only its descendants, since it paints itself inside its own
    // layer.
    const bool childTranslucent = translucent || w.opacity * w.opacityFactor < 1;
    for (const auto& c : w.children())
        walkPlan(*c, index, visible && c->visible, childTranslucent, nodes, all);
    // Indexed again rather than held by reference, since the children's push_back calls may have
    // moved the vector.
    nodes[std::size_t(index)].end = int(nodes.size());
}

// Where w and its visible descendants paint, global. A child may lie outside its parent unless the parent
// clips it, and a subtree painted live must be painted wherever any of it shows.
Rect paintedBounds(const Widget& w) {
    // A clipping widget stops the recursion, since nothing of its children shows outside it.
    Rect b = globalBounds(w);
    if (w.clipsChildren())
        return b;
    for (const auto& c : w.children())
        if (c->visible)
            b = detail::unite(b, paintedBounds(*c));
    return b;
}

} // namespace

// The pointer stays valid for the life of the program because the table lives in a function-local
// static.
std::map<std::string, std::pair<double, int>>* widgetTimesForReport() {
    return &widgetTimes().table;
}

void Root::paint(Canvas& canvas) {
    EntryScope scope(*this);
    // Damage outputs are reset even when nothing paints, so a skipped frame reports no damage; the
    // source label moves to lastSource_ so markDirty picks the largest source of the next frame
    // afresh.
    damageBounds_ = Rect{0, 0, 0, 0};
    damagePieces_.clear();
    lastSource_ = std::move(frameSource_);
    frameSource_.clear();
    frameSourceArea_ = 0;

    if (!needsRepaint() && !paintAllNext_)
        return;
    // invalidateAll runs before dirty_ is read below, so this frame covers the whole root.
    if (paintAllNext_)
        invalidateAll();
    paintAllNext_ = false;

    const float s = uiScale();
    const float baseScale = canvas.scale;
    raster::Context& ctx = canvas.current();
    ctx.save();
    // The ui scale is applied only when it differs from 1 by more than 1e-4; k is the combined
    // scale that pieces are snapped with.
    if (std::fabs(s - 1) > 1e-4f) {
        ctx.scale(s, s);
        canvas.scale = baseScale * s;
    }
    const float k = canvas.scale;

    std::vector<Rect> pieces;
    pieces.reserve(dirty_.size());
    for (const Rect& d : dirty_)
        pieces.push_back(detail::snapToPixels(d, k));
    // Damage is reported in canvas units, before the ui scale.
    damageBounds_ = scaled(detail::snapToPixels(dirtyBounds_, k), s);
    for (const Rect& p : pieces)
        damagePieces_.push_back(scaled(p, s));
    // Taken now, so that a repaint asked for while painting (a widget removed from its paint) is kept for
    // the next frame instead of being lost with this one.
    dirtyBounds_ = Rect{0, 0, 0, 0};
    dirty_.clear();

    // frameSources_ is emptied only here, and markDirty collects into it only while the same
    // variable is set.
    if (debugRects()) {
        std::fputs("PAINT", stderr);
        for (const Rect& p : pieces)
            std::fprintf(stderr, " [%.2f,%.2f %.2fx%.2f]", double(p.x), double(p.y), double(p.w),
                         double(p.h));
        std::fputc('\n', stderr);
        for (const std::string& src : frameSources_)
            std::fprintf(stderr, "    src %s\n", src.c_str());
        frameSources_.clear();
    }

    // Runs before the piece loop because it may repaint the static image that paintFromLayer blits
    // from.
    const bool layer = paintViaLayer(canvas, ctx, s, baseScale, pieces);

    // Each piece is painted under its own clip, and damage tells widgets which area counts; the
    // overlays after the content are painted per piece so that they stay on top.
    for (const Rect& p : pieces) {
        ctx.save();
        clipToPiece(ctx, p);
        canvas.damage = p;
        canvas.damageActive = true;
        if (layer) {
            paintFromLayer(canvas, ctx, p);
        } else {
            // Clearing to the ground colour is skipped when one opaque widget alone covers the
            // piece.
            if (!content_ || !coveredByOpaqueWidget(*content_, p))
                canvas.clear(theme_->ground);
            if (content_)
                paintWidgetTree(*content_, canvas, nullptr);
        }
        paintFocusRing(canvas);
        paintDropTarget(canvas);
        if (popup_) {
            canvas.originX = popupRect_.x;
            canvas.originY = popupRect_.y;
            popup_->paint(canvas, *theme_);
        }
        // The popup moved the origin to popupRect_; the grip and tooltip paint at origin 0.
        canvas.originX = canvas.originY = 0;
        paintGrip(canvas);
        // A tooltip still fading out after being hidden keeps painting until its alpha reaches 0;
        // a partial alpha goes through a layer over the whole base.
        if (tooltipVisible_ || tooltipAlpha_ > 0) {
            if (tooltipAlpha_ < 1) {
                canvas.originX = canvas.originY = 0;
                canvas.beginLayer(Rect{0, 0, baseSize_.w, baseSize_.h}, tooltipAlpha_);
                paintTooltip(canvas);
                canvas.originX = canvas.originY = 0;
                canvas.endLayer(tooltipAlpha_);
            } else {
                paintTooltip(canvas);
            }
        }
        ctx.restore();
    }

    canvas.damageActive = false;
    ctx.restore();
    // The ui scale belongs to this paint only: a canvas painted again must not compound it.
    canvas.scale = baseScale;
}

void Root::paintGrip(Canvas& canvas) const {
    // No grip in free layout, or when the scale range is empty or NaN.
    if (freeLayout_ || !(maxScale_ > minScale_))
        return;
    const float W = baseSize_.w, H = baseSize_.h;
    // Six 2x2 squares spaced 4 units apart form a triangle in the bottom-right corner; each gets a
    // translucent white copy one unit down-right, painted first, beneath it.
    const Point squares[] = {{W - 4, H - 4},  {W - 8, H - 4}, {W - 4, H - 8},
                             {W - 12, H - 4}, {W - 8, H - 8}, {W - 4, H - 12}};
    raster::Context& ctx = canvas.current();
    const std::uint32_t ink = gripDragging_ ? 0xff202020u : 0xd0505050u;
    for (const Point& q : squares) {
        ctx.setFillStyle(raster::Style(0x90ffffffu));
        ctx.fillRect(q.x + 1, q.y + 1, 2, 2);
        ctx.setFillStyle(raster::Style(ink));
        ctx.fillRect(q.x, q.y, 2, 2);
    }
}

// skip holds the promoted set when painting the static image, so promoted subtrees are left out of
// it; live painting passes nullptr.
void Root::paintWidgetTree(Widget& w, Canvas& canvas, const std::unordered_set<const Widget*>* skip) const {
    if (!w.visible || (skip != nullptr && skip->count(&w) != 0))
        return;
    const Rect b = globalBounds(w);
    const float a = w.opacity * w.opacityFactor;
    const float alpha = a > 0 ? std::max(a, kMinFadeAlpha) : a;
    if (alpha < 1) {
        canvas.originX = canvas.originY = 0;
        // The layer is opened in global coordinates, hence origin 0, before the origin moves to
        // the widget.
        canvas.beginLayer(b, alpha);
    }
    canvas.originX = b.x;
    canvas.originY = b.y;

    WidgetTimes& times = widgetTimes();
    if (times.enabled) {
        const double start = threadCpuMs();
        w.paint(canvas, *theme_);
        times.add(paintLabel(w, b), threadCpuMs() - start);
    } else {
        w.paint(canvas, *theme_);
    }

    const bool clips = w.clipsChildren();
    if (clips)
        canvas.clipRect(0, 0, b.w, b.h);
    // Children paint after their parent and inside its clip, which is relative to the parent's
    // origin.
    w.forEachChild([&](Widget& c) { paintWidgetTree(c, canvas, skip); });
    if (clips) {
        canvas.unclip();
        // Children moved the origin, so it is set back before the layer closes.
        canvas.originX = b.x;
        canvas.originY = b.y;
    }
    if (alpha < 1) {
        canvas.originX = canvas.originY = 0;
        canvas.endLayer(alpha);
    }
}

bool Root::coveredByOpaqueWidget(const Widget& w, const Rect& r) const {
    // Any opacity below 1 disqualifies the whole subtree, since nothing under it is fully opaque.
    if (!w.visible || w.opacity * w.opacityFactor < 1)
        return false;
    const Rect b = globalBounds(w);
    if (w.paintsOpaqueBackground())
        return detail::contains(b, r);
    // Children of a clipping widget cannot reach outside it, so none can cover an r it does not
    // contain.
    if (w.clipsChildren() && !detail::contains(b, r))
        return false;
    // One widget must cover r alone: two opaque siblings that only cover it together give false.
    return std::any_of(w.children().begin(), w.children().end(),
                       [&](const auto& c) { return coveredByOpaqueWidget(*c, r); });
}

void Root::paintFocusRing(Canvas& canvas) const {
    if (focus_ == nullptr || !isShowing(*focus_))
        return;
    const Rect b = globalBounds(*focus_);
    const float gap = theme_->focusGap;
    raster::Context& ctx = canvas.current();
    ctx.setStrokeWidth(theme_->focusWidth);
    ctx.setStrokeStyle(raster::Style(theme_->focusRing));
    // The ring lies gap units outside the widget and its radius grows by gap so the corners stay
    // concentric: gap 2 around 100x30 strokes 104x34.
    ctx.strokeRoundRect(b.x - gap, b.y - gap, std::max(0.0f, b.w + 2 * gap), std::max(0.0f, b.h + 2 * gap),
                        theme_->radius + gap, theme_->radius + gap);
}

void Root::paintDropTarget(Canvas& canvas) const {
    // NaN highlight or width also skips, since the tests are negated comparisons.
    if (!(dropHighlight_ > 0) || !(dropRect_.w > 0))
        return;
    canvas.originX = canvas.originY = 0;
    const float x = dropRect_.x + 1, y = dropRect_.y + 1;
    const float w = std::max(0.0f, dropRect_.w - 2), h = std::max(0.0f, dropRect_.h - 2);
    raster::Context& ctx = canvas.current();
    // Highlight 1 gives a fill alpha of 26 and a stroke alpha of 230.
    ctx.setFillStyle(raster::Style(withAlpha(theme_->accent, 0.1f * dropHighlight_)));
    ctx.fillRoundRect(x, y, w, h, theme_->radius, theme_->radius);
    ctx.setStrokeWidth(2);
    ctx.setStrokeStyle(raster::Style(withAlpha(theme_->accent, 0.9f * dropHighlight_)));
    ctx.strokeRoundRect(x, y, w, h, theme_->radius, theme_->radius);
}

Rect Root::tooltipBox(float scale) const {
    Font* font = theme_->font;
    const float bw =
        (font != nullptr ? font->width(tooltipText_, kTooltipSize, scale) : 0.0f) + 2 * kTooltipPad;
    // Written so that a NaN position lands at 0 too.
    const float px = tooltipPos_.x + 14, py = tooltipPos_.y + 20;
    // The box sits 14,20 from the pointer and is pulled back so it fits the base: base width 400,
    // box width 100, pointer x 350 give x 300; a box wider than the base starts at 0.
    const float x = px > 0 ? std::min(px, std::max(0.0f, baseSize_.w - bw)) : 0.0f;
    const float y = py > 0 ? std::min(py, std::max(0.0f, baseSize_.h - kTooltipHeight)) : 0.0f;
    return Rect{x, y, bw, kTooltipHeight};
}

void Root::paintTooltip(Canvas& canvas) const {
    canvas.originX = canvas.originY = 0;
    if (tooltipPainter) {
        // A custom painter replaces the default box and text entirely.
        tooltipPainter(canvas, tooltipText_, tooltipPos_, baseSize_);
        return;
    }
    const Rect box = tooltipBox(canvas.scale);
    raster::Context& ctx = canvas.current();
    ctx.setFillStyle(raster::Style(theme_->panel));
    ctx.fillRoundRect(box.x, box.y, box.w, box.h, 3, 3);
    ctx.setStrokeWidth(1);
    ctx.setStrokeStyle(raster::Style(theme_->line));
    ctx.strokeRoundRect(box.x, box.y, box.w, box.h, 3, 3);
    if (theme_->font != nullptr)
        theme_->font->drawText(canvas, tooltipText_, box.x + kTooltipPad, box.y + kTooltipHeight - 5 - 2,
                               kTooltipSize, theme_->text);
}

// --- static layer ---

bool Root::planStillFits() const {
    const StaticLayer& L = *staticLayer_;
    // The plan is stale as soon as a root is hidden or its grown painted bounds differ at all,
    // compared exactly.
    for (std::size_t i = 0; i < L.roots.size(); ++i) {
        const Widget& w = *L.roots[i];
        if (!isShowing(w))
            return false;
        const Rect g = detail::grown(paintedBounds(w), kLayerMargin);
        const Rect& old = L.rootRects[i];
        if (g.x != old.x || g.y != old.y || g.w != old.w || g.h != old.h)
            return false;
    }
    return true;
}

void Root::refreshChangedPromotions(const std::vector<const Widget*>& oldRoots,
                                    const std::vector<Rect>& oldRects,
                                    const std::unordered_set<const Widget*>& inTree) {
    // The image leaves out promoted subtrees and holds everything else: wherever promotion changed, it is
    // stale and must be repainted.
    StaticLayer& L = *staticLayer_;
    // Finds the first entry for w and compares its rectangle exactly; an absent widget counts as
    // changed.
    auto sameIn = [](const std::vector<const Widget*>& roots, const std::vector<Rect>& rects, const Widget* w,
                     const Rect& r) {
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == w)
                return rects[i].x == r.x && rects[i].y == r.y && rects[i].w == r.w && rects[i].h == r.h;
        return false;
    };
    for (std::size_t i = 0; i < oldRoots.size(); ++i) {
        if (sameIn(L.roots, L.rootRects, oldRoots[i], oldRects[i]))
            continue;
        // The image lacks the old root, so its old rectangle, and its current area if it still
        // shows, must be repainted into the image.
        L.pending = detail::unite(L.pending, oldRects[i]);
        if (inTree.count(oldRoots[i]) != 0 && isShowing(*oldRoots[i]))
            L.pending = detail::unite(L.pending, detail::grown(paintedBounds(*oldRoots[i]), kLayerMargin));
    }
    // A new or moved root's area still holds its static picture in the image and must be repainted
    // without it.
    for (std::size_t i = 0; i < L.roots.size(); ++i)
        if (!sameIn(oldRoots, oldRects, L.roots[i], L.rootRects[i]))
            L.pending = detail::unite(L.pending, L.rootRects[i]);
}

void Root::rebuildPlan() {
    StaticLayer& L = *staticLayer_;
    std::vector<Node> nodes;
    std::unordered_set<const Widget*> all;
    walkPlan(*content_, -1, true, false, nodes, all);
    // Widgets no longer in the tree leave the animated set, so it cannot keep stale pointers.
    std::erase_if(L.animated, [&](const Widget* w) { return all.count(w) == 0; });

    const std::vector<const Widget*> oldRoots = std::move(L.roots);
    const std::vector<Rect> oldRects = std::move(L.rootRects);
    L.promoted.clear();
    L.roots.clear();
    L.rootRects.clear();
    float covered = 0;
    bool ok = true;
    // A visible node goes live when it animates or when its grown bounds overlap a root already
    // promoted, since it paints later and would otherwise be covered by live painting; its subtree
    // is skipped by jumping to end.
    for (std::size_t i = 0; i < nodes.size();) {
        const Node& n = nodes[i];
        if (!n.visible) {
            i = std::size_t(n.end);
            continue;
        }
        const Rect g = detail::grown(n.bounds, kLayerMargin);
        const bool animated = L.animated.count(n.widget) != 0;
        const bool overlaps = std::any_of(L.rootRects.begin(), L.rootRects.end(),
                                          [&](const Rect& r) { return detail::overlapsStrictly(g, r); });
        if (!animated && !overlaps) {
            ++i;
            continue;
        }
        // The whole subtree goes live with it.
        if (n.translucent)
            ok = false;
        L.promoted.insert(n.widget);
        L.roots.push_back(n.widget);
        L.rootRects.push_back(detail::grown(paintedBounds(*n.widget), kLayerMargin));
        // Only animated roots count towards covered, using their ungrown bounds; roots promoted by
        // overlap do not.
        if (animated)
            covered += n.bounds.w * n.bounds.h;
        i = std::size_t(n.end);
    }
    const float baseArea = baseSize_.w * baseSize_.h;
    if (covered > kLayerCoverLimit * baseSize_.w * baseSize_.h)
        ok = false;

    if (debugRects()) {
        std::fprintf(stderr, "LAYERPLAN ok=%d covered=%.0f of %.0f\n", ok ? 1 : 0, double(covered),
                     double(baseArea));
        for (const Widget* r : L.roots) {
            const Rect b = globalBounds(*r);
            std::fprintf(stderr, "    root %s '%s' %.0fx%.0f at %.0f,%.0f%s\n", typeid(*r).name(),
                         r->name.c_str(), double(b.w), double(b.h), double(b.x), double(b.y),
                         L.animated.count(r) != 0 ? "" : " (promoted)");
        }
    }
    // With no roots the layer brings nothing, so it is unusable.
    L.usable = ok && !L.roots.empty();
    L.replan = false;
    // Runs last, with the lists taken before clearing, so it compares the old plan against the
    // new.
    refreshChangedPromotions(oldRoots, oldRects, all);
}

bool Root::paintViaLayer(Canvas& canvas, raster::Context& ctx, float s, float baseScale,
                         const std::vector<Rect>& pieces) {
    StaticLayer& L = *staticLayer_;
    // layerSkipOnce_ makes a single frame paint directly.
    if (layerSkipOnce_) {
        layerSkipOnce_ = false;
        return false;
    }
    if (noLayerSwitch() || L.animated.empty() || pieces.empty() || !pixelAligned(ctx) || !content_)
        return false;
    if (!L.replan && !planStillFits())
        L.replan = true;
    if (L.replan)
        rebuildPlan();
    if (debugRects())
        std::fprintf(stderr, "LAYER usable=%d roots=%zu animated=%zu\n", L.usable ? 1 : 0, L.roots.size(),
                     L.animated.size());
    if (!L.usable)
        return false;

    // A change in target size or in this scale key rebuilds the image and repaints it whole;
    // otherwise only the grown pending area is repainted, or nothing when it is empty.
    const float key = canvas.scale * s;
    const raster::RectD target = ctx.targetSize();
    const long W = std::lround(target.w), H = std::lround(target.h);
    if (W <= 0 || H <= 0)
        return false;
    const Rect whole = wholeBaseRect(baseSize_);
    Rect region;
    if (L.image.empty() || L.width != W || L.height != H || std::fabs(key - L.scale) > 1e-4f) {
        if (!L.image.create(int(W), int(H), raster::Format::PRGB32))
            return false;
        L.width = int(W);
        L.height = int(H);
        L.scale = key;
        L.fullRefresh = true;
        region = whole;
    } else if (L.fullRefresh) {
        region = whole;
    } else if (detail::isEmptyRect(L.pending)) {
        // Nothing changed in the image, so it is used as it is.
        return true;
    } else {
        region = detail::grown(L.pending, kLayerMargin).intersection(whole);
    }

    raster::Context lctx(L.image);
    // The image context takes the same scales as the main context, so both map user units alike.
    lctx.scale(baseScale, baseScale);
    Canvas lc(&lctx, baseScale);
    if (std::fabs(s - 1) > 1e-4f) {
        lctx.scale(s, s);
        lc.scale = baseScale * s;
    }
    const Rect snapped = detail::snapToPixels(region, lc.scale);
    clipToPixels(lctx, snapped);
    lc.damage = snapped;
    lc.damageActive = true;
    // Reset before painting: a change that widget code makes while the image is painted must reach it later.
    L.fullRefresh = false;
    L.pending = Rect{0, 0, 0, 0};
    lc.clear(theme_->ground);
    paintWidgetTree(*content_, lc, &L.promoted);
    lc.damageActive = false;
    // The image must be finished before paintFromLayer blits it.
    lctx.end();
    return true;
}

void Root::paintFromLayer(Canvas& canvas, raster::Context& ctx, const Rect& p) const {
    const StaticLayer& L = *staticLayer_;
    const raster::Matrix user = ctx.userTransform();
    // The blit works in device pixels limited to both the piece and the image; SrcCopy replaces
    // what was there instead of blending with the previous frame.
    const PixelBox b = toPixels(ctx.finalTransform(), p);
    const long x0 = std::max(0L, b.x0), y0 = std::max(0L, b.y0);
    const long x1 = std::min(long(L.width), b.x1), y1 = std::min(long(L.height), b.y1);
    if (x1 > x0 && y1 > y0) {
        ctx.save();
        ctx.resetTransform();
        ctx.setCompOp(raster::CompOp::SrcCopy);
        ctx.clipToRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
        ctx.blitImage(0, 0, L.image);
        ctx.restore();
        ctx.setTransform(user);
    }
    // A root may leave the tree while it paints, which shortens the plan's lists: walk a copy and pass over
    // what has gone.
    const std::vector<const Widget*> roots = L.roots;
    const std::vector<Rect> rootRects = L.rootRects;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // Roots that no longer overlap the piece or have stopped being promoted are passed over.
        if (!detail::overlapsStrictly(rootRects[i], p) || L.promoted.count(roots[i]) == 0)
            continue;
        // The Root owns every widget of its tree; the plan only keeps them as const keys.
        Widget& root = const_cast<Widget&>(*roots[i]);
        std::vector<const Widget*> ancestors;
        for (const Widget* a = root.parent(); a != nullptr; a = a->parent())
            ancestors.push_back(a);
        int clipsMade = 0;
        // Clips of clipping ancestors are applied outermost first, each relative to that
        // ancestor's origin, so the live root is clipped as in a full paint.
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            if (!(*it)->clipsChildren())
                continue;
            const Rect g = globalBounds(**it);
            canvas.originX = g.x;
            canvas.originY = g.y;
            canvas.clipRect(0, 0, g.w, g.h);
            ++clipsMade;
        }
        paintWidgetTree(root, canvas, nullptr);
        for (; clipsMade > 0; --clipsMade)
            canvas.unclip();
        canvas.originX = canvas.originY = 0;
    }
}

// Exported with default visibility and marked used so it can be called by name from outside this
// program.
extern "C" __attribute__((visibility("default"), used)) void kvGuiReportWidgetTimes() {
    const auto& table = *widgetTimesForReport();
    std::vector<std::pair<double, std::string>> rows;
    rows.reserve(table.size());
    for (const auto& [label, entry] : table)
        rows.emplace_back(entry.first, label + "  n=" + std::to_string(entry.second));
    // Sorted by total milliseconds, highest first, with ties ordered by label descending.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const std::size_t n = std::min(kReportedTimes, rows.size());
    for (std::size_t i = 0; i < n; ++i)
        std::fprintf(stderr, "WT %8.2f ms  %s\n", rows[i].first, rows[i].second.c_str());
}

} // namespace kel
