// Root: construction and destruction, sizes and scale, focus, input-method forwarding, the accessibility walk
// and the bookkeeping that keeps the Root's pointers valid when widgets leave the tree.

#include "ui/Root.h"

#include "ui/RectMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kel {

namespace {

// Truncates toward zero; what does not fit an int (NaN included) saturates, NaN to 0.
std::int32_t truncToInt(float v) {
    if (std::isnan(v))
        return 0;
    if (v >= float(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= float(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

Rect localRect(const Widget& w) {
    return Rect{0, 0, w.bounds.w, w.bounds.h};
}

void collectSubtree(const Widget& w, std::unordered_set<const Widget*>& out) {
    out.insert(&w);
    for (const auto& c : w.children)
        collectSubtree(*c, out);
}

} // namespace

Root::EntryScope::~EntryScope() {
    if (--root_.entryDepth_ > 0)
        return;
    // Destroying a parked subtree runs no widget code that could park more, but stay safe if it does.
    while (!root_.parked_.empty()) {
        std::vector<std::unique_ptr<Widget>> batch = std::move(root_.parked_);
        root_.parked_.clear();
        batch.clear();
    }
}

Root::Root(std::unique_ptr<Widget> contentWidget, Size base, std::unique_ptr<Theme> themeIn, float minScaleIn,
           float maxScaleIn)
    : content(std::move(contentWidget)), theme(std::move(themeIn)), baseSize(base), minScale(minScaleIn),
      maxScale(maxScaleIn), pixelWidth(truncToInt(base.w)), pixelHeight(truncToInt(base.h)) {
    // Every paint reads the theme; a missing one gets the defaults instead of a crash.
    if (!theme)
        theme = std::make_unique<Theme>();
    staticLayer = std::make_unique<StaticLayer>();
    if (content) {
        EntryScope scope(*this);
        content->root = this;
        content->setBounds(Rect{0, 0, base.w, base.h});
    }
    invalidateWhole(baseSize);
}

Root::~Root() {
    if (focus != nullptr) {
        EntryScope scope(*this);
        dropFocus();
    }
    dropTarget = nullptr;
    for (Widget** p : {&pressTarget, &hoverWidget, &tooltipWidget})
        if (isWithin(*p, content.get()))
            *p = nullptr;
    std::unique_ptr<Widget> tree = std::move(content);
    tree.reset();
}

// --- sizes and scale ---

void Root::size(int& w, int& h) const {
    w = pixelWidth;
    h = pixelHeight;
}

float Root::uiScale() const {
    return baseSize.w > 0 ? float(pixelWidth) / baseSize.w : 1.0f;
}

float Root::lowestScale() const {
    return std::min(std::max(1.0f / displayScale, minScale), maxScale);
}

void Root::setSize(int w, int h) {
    pixelWidth = w;
    pixelHeight = h;
    if (freeLayout) {
        baseSize = Size{float(w), float(h)};
        if (content) {
            EntryScope scope(*this);
            content->setBounds(Rect{0, 0, float(w), float(h)});
        }
    }
    invalidateWhole(baseSize);
}

void Root::sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
    if (freeLayout) {
        minW = int(lroundf(freeMin.w));
        minH = int(lroundf(freeMin.h));
        maxW = int(lroundf(freeMax.w));
        maxH = int(lroundf(freeMax.h));
        return;
    }
    const float lo = lowestScale();
    minW = int(lroundf(baseSize.w * lo));
    minH = int(lroundf(lo * baseSize.h));
    maxW = int(lroundf(baseSize.w * maxScale));
    maxH = int(lroundf(maxScale * baseSize.h));
}

bool Root::resizable() const {
    return freeLayout || maxScale > minScale;
}

void Root::setDisplayScale(float f) {
    displayScale = std::isnan(f) ? 1.0f : std::max(f, 1.0f);
}

void Root::setFreeLayout(Size min, Size max) {
    freeLayout = true;
    freeMin = min;
    freeMax = Size{std::max(min.w, max.w), std::max(min.h, max.h)};
    minScale = maxScale = 1;
    const std::int32_t loW = truncToInt(min.w), hiW = std::max(loW, truncToInt(freeMax.w));
    const std::int32_t loH = truncToInt(min.h), hiH = std::max(loH, truncToInt(freeMax.h));
    setSize(std::clamp(pixelWidth, loW, hiW), std::clamp(pixelHeight, loH, hiH));
}

bool Root::sizeForUiScale(float u, int& w, int& h) const {
    // A scale that is not a number would size the view at random; it is ignored.
    if (freeLayout || !std::isfinite(u))
        return false;
    const float lo = lowestScale();
    u = u < lo ? lo : std::min(maxScale, u);
    w = int(lroundf(baseSize.w * u));
    h = int(lroundf(u * baseSize.h));
    return w != pixelWidth || h != pixelHeight;
}

void Root::setUiScale(float u) {
    int w = 0, h = 0;
    if (sizeForUiScale(u, w, h))
        setSize(w, h);
}

void Root::requestUiScale(float u) {
    int w = 0, h = 0;
    if (!sizeForUiScale(u, w, h))
        return;
    if (requestSize)
        requestSize(w, h);
    else
        setSize(w, h);
}

// --- whole-area invalidation and damage queries ---

Rect Root::wholeBaseRect(const Size& s) const {
    return Rect{0, 0, std::ceil(s.w), std::ceil(s.h)};
}

void Root::invalidateWhole(const Size& s) {
    const Rect whole = wholeBaseRect(s);
    noteDirty(nullptr, whole);
    layerSkipOnce = true;
    dirty.assign(1, whole);
    dirtyBounds = whole;
}

void Root::invalidateAll() {
    invalidateWhole(baseSize);
}

void Root::setAllDirty(const Size& s) {
    invalidateWhole(s);
}

bool Root::needsRepaint() const {
    return dirtyBounds.w > 0 && dirtyBounds.h > 0;
}

bool Root::lastDamage(Rect& r) const {
    r = damageBounds;
    return true;
}

bool Root::lastDamagePieces(std::vector<Rect>& v) const {
    v = damagePieces;
    return true;
}

// --- focus ---

void Root::setFocus(Widget* w) {
    if (w == focus)
        return;
    EntryScope scope(*this);
    if (focus != nullptr)
        dropFocus();
    // The old focus widget's handler may have removed w; a widget outside this tree never takes focus.
    if (w != nullptr && w->findRoot() != this)
        w = nullptr;
    focus = w;
    if (w != nullptr) {
        w->onFocus(true);
        w->repaint(localRect(*w));
        markDirty(focusRingRect(*w), nullptr);
    }
}

void Root::dropFocus() {
    Widget* old = focus;
    markDirty(focusRingRect(*old), nullptr);
    focus = nullptr;
    old->onFocus(false);
    old->repaint(localRect(*old));
}

Rect Root::focusRingRect(const Widget& w) const {
    const float g = theme->focusWidth * 0.5f + theme->focusGap + 1.0f;
    const Rect b = globalBounds(w);
    return Rect{b.x - g, b.y - g, std::max(0.0f, b.w + 2 * g), std::max(0.0f, b.h + 2 * g)};
}

// --- input method ---

bool Root::imeState(ImeState& out) const {
    if (focus == nullptr || popup || !focus->wantsIme())
        return false;
    const ImeInfo info = focus->imeInfo();
    Point o;
    for (const Widget* w = focus; w != nullptr && w != content.get(); w = w->parent) {
        o.x += w->bounds.x;
        o.y += w->bounds.y;
    }
    const float s = uiScale();
    out.inputKind = info.inputKind;
    out.caret = Rect{(info.caret.x + o.x) * s, (info.caret.y + o.y) * s, info.caret.w * s, info.caret.h * s};
    out.multiline = info.multiline;
    out.surroundingText = info.surroundingText;
    out.selection = info.selection;
    return true;
}

bool Root::softKeyboardState(ImeState& out) const {
    if (imeState(out))
        return true;
    if (focus == nullptr || popup || !focus->wantsSoftKeyboard())
        return false;
    out.inputKind = focus->imeInfo().inputKind;
    return true;
}

void Root::imePreedit(const std::string& text, int a, int b) {
    EntryScope scope(*this);
    if (focus != nullptr && focus->wantsIme())
        focus->imePreedit(text, a, b);
}

void Root::imeDeleteSurrounding(unsigned before, unsigned after) {
    EntryScope scope(*this);
    if (focus != nullptr && focus->wantsIme())
        focus->imeDeleteSurrounding(before, after);
}

// --- accessibility walk ---

void Root::visitAccess(const Widget& w, int depth, const AccessVisitor& visit) {
    if (!w.visible)
        return;
    const AccessInfo info = w.accessInfo();
    visit(depth, w, info);
    w.forEachChild([&](const Widget& c) { visitAccess(c, depth + 1, visit); });
}

void Root::visitAccessTree(const AccessVisitor& visit) const {
    if (content)
        visitAccess(*content, 0, visit);
    if (popup)
        visitAccess(*popup, 0, visit);
}

// --- outgoing drag ---

bool Root::startFileDrag(std::vector<std::string> paths, std::function<void(bool)> done) {
    if (!beginFileDrag || paths.empty())
        return false;
    pressTarget = nullptr; // the system owns the pointer from now on
    return beginFileDrag(std::move(paths), std::move(done));
}

// --- widgets leaving the tree ---

void Root::releaseSubtree(const Widget& subtree) {
    // Widget code runs below (onFocus); whatever it removes stays alive until this returns.
    EntryScope scope(*this);
    if (isWithin(focus, &subtree))
        setFocus(nullptr);
    for (Widget** p :
         {&dropTarget, &pressTarget, &hoverWidget, &tooltipWidget, &panWidget, &swipeWidget, &touchTarget})
        if (isWithin(*p, &subtree))
            *p = nullptr;
    forgetInLayer(subtree);
}

void Root::forgetInLayer(const Widget& subtree) {
    StaticLayer& L = *staticLayer;
    std::unordered_set<const Widget*> gone;
    collectSubtree(subtree, gone);
    std::erase_if(L.animated, [&](const Widget* w) { return gone.count(w) != 0; });
    std::erase_if(L.promoted, [&](const Widget* w) { return gone.count(w) != 0; });
    // A root painted live is missing from the image: its area must be refreshed once it is gone.
    for (std::size_t i = 0; i < L.roots.size();) {
        if (gone.count(L.roots[i]) != 0) {
            L.pending = detail::unite(L.pending, L.rootRects[i]);
            L.roots.erase(L.roots.begin() + std::ptrdiff_t(i));
            L.rootRects.erase(L.rootRects.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    L.replan = true;
}

void Root::disposeWidget(std::unique_ptr<Widget> subtree) {
    if (entryDepth_ > 0)
        parked_.push_back(std::move(subtree));
    else
        subtree.reset();
}

} // namespace kel
