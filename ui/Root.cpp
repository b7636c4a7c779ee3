// Root: construction and destruction, sizes and scale, focus, input-method forwarding, the accessibility walk
// and the bookkeeping that keeps the Root's pointers valid when widgets leave the tree.

#include "ui/Root.h"

#include "ui/RectMath.h"

#include <algorithm>
#include <chrono>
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
    for (const auto& c : w.children())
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
    : content_(std::move(contentWidget)), theme_(std::move(themeIn)), baseSize_(base), minScale_(minScaleIn),
      maxScale_(maxScaleIn), pixelWidth_(truncToInt(base.w)), pixelHeight_(truncToInt(base.h)) {
    // Every paint reads the theme; a missing one gets the defaults instead of a crash.
    if (!theme_)
        theme_ = std::make_unique<Theme>();
    staticLayer_ = std::make_unique<StaticLayer>();
    if (content_) {
        EntryScope scope(*this);
        content_->root_ = this;
        content_->setBounds(Rect{0, 0, base.w, base.h});
    }
    invalidateWhole(baseSize_);
}

Root::~Root() {
    if (focus_ != nullptr) {
        EntryScope scope(*this);
        dropFocus();
    }
    dropTarget_ = nullptr;
    for (Widget** p : {&pressTarget_, &hoverWidget_, &tooltipWidget_, &tooltipDismissed_})
        if (isWithin(*p, content_.get()))
            *p = nullptr;
    std::unique_ptr<Widget> tree = std::move(content_);
    tree.reset();
}

// --- sizes and scale ---

void Root::size(int& w, int& h) const {
    w = pixelWidth_;
    h = pixelHeight_;
}

float Root::uiScale() const {
    // A view with no width (a minimised window) would give scale 0 and turn every damage rectangle into NaN;
    // nothing of it shows, so any positive scale serves.
    const float s = baseSize_.w > 0 ? float(pixelWidth_) / baseSize_.w : 1.0f;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

double Root::nowMs() const {
    if (clock_)
        return clock_();
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count()) /
           1e6;
}

float Root::lowestScale() const {
    return std::min(std::max(1.0f / displayScale_, minScale_), maxScale_);
}

void Root::setSize(int w, int h) {
    pixelWidth_ = w;
    pixelHeight_ = h;
    if (freeLayout_) {
        baseSize_ = Size{float(w), float(h)};
        if (content_) {
            EntryScope scope(*this);
            content_->setBounds(Rect{0, 0, float(w), float(h)});
        }
    }
    invalidateWhole(baseSize_);
}

void Root::sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
    if (freeLayout_) {
        minW = int(lroundf(freeMin_.w));
        minH = int(lroundf(freeMin_.h));
        maxW = int(lroundf(freeMax_.w));
        maxH = int(lroundf(freeMax_.h));
        return;
    }
    const float lo = lowestScale();
    minW = int(lroundf(baseSize_.w * lo));
    minH = int(lroundf(lo * baseSize_.h));
    maxW = int(lroundf(baseSize_.w * maxScale_));
    maxH = int(lroundf(maxScale_ * baseSize_.h));
}

bool Root::resizable() const {
    return freeLayout_ || maxScale_ > minScale_;
}

void Root::setDisplayScale(float f) {
    displayScale_ = std::isnan(f) ? 1.0f : std::max(f, 1.0f);
}

void Root::setFreeLayout(Size min, Size max) {
    freeLayout_ = true;
    freeMin_ = min;
    freeMax_ = Size{std::max(min.w, max.w), std::max(min.h, max.h)};
    minScale_ = maxScale_ = 1;
    const std::int32_t loW = truncToInt(min.w), hiW = std::max(loW, truncToInt(freeMax_.w));
    const std::int32_t loH = truncToInt(min.h), hiH = std::max(loH, truncToInt(freeMax_.h));
    setSize(std::clamp(pixelWidth_, loW, hiW), std::clamp(pixelHeight_, loH, hiH));
}

bool Root::sizeForUiScale(float u, int& w, int& h) const {
    // A scale that is not a number would size the view at random; it is ignored.
    if (freeLayout_ || !std::isfinite(u))
        return false;
    const float lo = lowestScale();
    u = u < lo ? lo : std::min(maxScale_, u);
    w = int(lroundf(baseSize_.w * u));
    h = int(lroundf(u * baseSize_.h));
    return w != pixelWidth_ || h != pixelHeight_;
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
    layerSkipOnce_ = true;
    dirty_.assign(1, whole);
    dirtyBounds_ = whole;
}

void Root::invalidateAll() {
    invalidateWhole(baseSize_);
}

void Root::setAllDirty(const Size& s) {
    invalidateWhole(s);
}

bool Root::needsRepaint() const {
    return dirtyBounds_.w > 0 && dirtyBounds_.h > 0;
}

bool Root::lastDamage(Rect& r) const {
    r = damageBounds_;
    return true;
}

bool Root::lastDamagePieces(std::vector<Rect>& v) const {
    v = damagePieces_;
    return true;
}

// --- focus ---

void Root::setFocus(Widget* w) {
    if (w == focus_)
        return;
    EntryScope scope(*this);
    if (focus_ != nullptr)
        dropFocus();
    // The old focus widget's handler may have removed w; a widget outside this tree never takes focus.
    if (w != nullptr && w->findRoot() != this)
        w = nullptr;
    focus_ = w;
    if (w != nullptr) {
        w->onFocus(true);
        w->repaint(localRect(*w));
        markDirty(focusRingRect(*w), nullptr);
    }
}

void Root::dropFocus() {
    Widget* old = focus_;
    markDirty(focusRingRect(*old), nullptr);
    focus_ = nullptr;
    old->onFocus(false);
    old->repaint(localRect(*old));
}

Rect Root::focusRingRect(const Widget& w) const {
    const float g = theme_->focusWidth * 0.5f + theme_->focusGap + 1.0f;
    const Rect b = globalBounds(w);
    return Rect{b.x - g, b.y - g, std::max(0.0f, b.w + 2 * g), std::max(0.0f, b.h + 2 * g)};
}

// --- input method ---

// A focus widget hidden or disabled since it took the focus gets no composed text, as it gets no keys. An
// open popup does not stop a composition that is under way.
bool Root::imeTarget() const {
    return focus_ != nullptr && acceptsInput(*focus_) && focus_->wantsIme();
}

bool Root::imeState(ImeState& out) const {
    if (popup_ || !imeTarget())
        return false;
    const ImeInfo info = focus_->imeInfo();
    Point o;
    for (const Widget* w = focus_; w != nullptr && w != content_.get(); w = w->parent()) {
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
    if (focus_ == nullptr || popup_ || !acceptsInput(*focus_) || !focus_->wantsSoftKeyboard())
        return false;
    out.inputKind = focus_->imeInfo().inputKind;
    return true;
}

void Root::imePreedit(const std::string& text, int a, int b) {
    EntryScope scope(*this);
    if (imeTarget())
        focus_->imePreedit(text, a, b);
}

void Root::imeDeleteSurrounding(unsigned before, unsigned after) {
    EntryScope scope(*this);
    if (imeTarget())
        focus_->imeDeleteSurrounding(before, after);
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
    if (content_)
        visitAccess(*content_, 0, visit);
    if (popup_)
        visitAccess(*popup_, 0, visit);
}

// --- popup ---

void Root::showPopup(std::unique_ptr<Popup> p, Rect anchor) {
    if (!p)
        return;
    EntryScope scope(*this);
    dismissTooltip();
    closePopup();
    popup_ = std::move(p);
    popup_->root_ = this;
    popup_->theme = theme_.get();
    const float w = std::max(popup_->preferredWidth(*theme_), std::max(Popup::kMinShownWidth, anchor.w));
    // A popup taller than the base area is shown as tall as the area and scrolls.
    const float h = std::min(popup_->panelHeight(0), std::max(baseSize_.h, 0.0f));
    float x = anchor.x, y = anchor.y + anchor.h;
    if (baseSize_.w < x + w)
        x = std::max(baseSize_.w - w, 0.0f);
    if (baseSize_.h < y + h)
        y = std::max(anchor.y - h, 0.0f);
    popupRect_ = Rect{x, y, w, h};
    popup_->setBounds(Rect{0, 0, w, h});
    popup_->setWindow(Rect{-x, -y, baseSize_.w, baseSize_.h});
    invalidateAll();
}

void Root::closePopup() {
    if (!popup_)
        return;
    // Emptied first, so that nothing run from here on sees it; a popup that closes itself from its own
    // handler is destroyed once that handler has returned.
    EntryScope scope(*this);
    std::unique_ptr<Widget> old = std::move(popup_);
    releaseSubtree(*old);
    old->root_ = nullptr;
    disposeWidget(std::move(old));
    invalidateAll();
}

// --- outgoing drag ---

bool Root::startFileDrag(std::vector<std::string> paths, std::function<void(bool)> done) {
    if (!beginFileDrag || paths.empty())
        return false;
    pressTarget_ = nullptr; // the system owns the pointer from now on
    return beginFileDrag(std::move(paths), std::move(done));
}

// --- widgets leaving the tree ---

void Root::releaseSubtree(const Widget& subtree) {
    // Widget code runs below (onFocus); whatever it removes stays alive until this returns.
    EntryScope scope(*this);
    forgetTouchesInto(subtree);
    if (isWithin(focus_, &subtree))
        setFocus(nullptr);
    for (Widget** p : {&dropTarget_, &pressTarget_, &hoverWidget_, &tooltipWidget_, &tooltipDismissed_,
                       &panWidget_, &swipeWidget_, &touchTarget_})
        if (isWithin(*p, &subtree))
            *p = nullptr;
    forgetInLayer(subtree);
}

void Root::forgetInLayer(const Widget& subtree) {
    StaticLayer& L = *staticLayer_;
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
