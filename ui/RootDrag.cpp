// Root drags: files and text dragged over the window go to the deepest widget under the pointer that wants
// them (or its nearest ancestor that does), files also to the program's own callbacks; the drop target is
// highlighted while a file drag is over it.

#include "ui/Root.h"

namespace kel {

namespace {

// The deepest, topmost widget of w's subtree that takes input and wants the paths.
Widget* findFileTaker(Widget& w, const std::vector<std::string>& paths) {
    // A hidden or disabled widget hides its whole subtree, so nothing below it can take the files.
    if (!w.visible || !w.enabled)
        return nullptr;
    const auto& children = w.children();
    // Children are tried last-first, so the one painted on top wins, and w itself is asked only
    // after every child declined.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Widget* found = findFileTaker(**it, paths))
            return found;
    return w.wantsFileDrop(paths) ? &w : nullptr;
}

Point localTo(const Widget& w, float x, float y) {
    const Rect g = globalBounds(w);
    return Point{x - g.x, y - g.y};
}

} // namespace

Widget* Root::fileDropTarget(const std::vector<std::string>& paths, float x, float y, Point& local) const {
    // While a popup is open no widget is a target and rootAccepts stays false, so the drag is
    // refused.
    if (popup_)
        return nullptr;
    Widget* w = hitTest(x, y);
    // A point over nothing still reaches the content widget when it takes input; the loop then
    // climbs until some ancestor wants the paths.
    if (w == nullptr && content_ && acceptsInput(*content_))
        w = content_.get();
    for (; w != nullptr; w = w->parent()) {
        if (w->wantsFileDrop(paths)) {
            local = localTo(*w, x, y);
            return w;
        }
    }
    return nullptr;
}

bool Root::fileDrag(FileDragPhase phase, const std::vector<std::string>& paths, float x, float y) {
    EntryScope scope(*this);
    const float s = uiScale();
    x /= s;
    y /= s;
    if (phase == FileDragPhase::Leave) {
        // dropTarget_ is cleared before fileDragExit runs, so the handler never sees a stale
        // target.
        if (Widget* old = std::exchange(dropTarget_, nullptr))
            old->fileDragExit();
        return false;
    }
    Point local;
    Widget* target = fileDropTarget(paths, x, y, local);
    // The program's callbacks are consulted only when no widget wants the paths.
    const bool rootAccepts =
        target == nullptr && !popup_ && acceptFileDrop && onFileDrop && acceptFileDrop(paths);

    if (phase == FileDragPhase::Drop) {
        if (Widget* old = std::exchange(dropTarget_, nullptr))
            old->fileDragExit();
        // fileDragExit ran widget code that may have removed the target.
        if (target != nullptr && holds(*target)) {
            target->filesDropped(paths, local);
            return true;
        }
        if (rootAccepts) {
            onFileDrop(paths);
            return true;
        }
        return false;
    }

    // The same target as before only hears a move, and its highlight stays where it is.
    if (target != nullptr && target == dropTarget_) {
        target->fileDragMove(local);
        return true;
    }
    // On a change of target, the old one exits before the new one enters and the highlight moves.
    if (Widget* old = std::exchange(dropTarget_, nullptr))
        old->fileDragExit();
    if (target != nullptr && holds(*target)) {
        dropTarget_ = target;
        moveDropRect(globalBounds(*target));
        target->fileDragEnter(paths, local);
        return true;
    }
    return rootAccepts;
}

bool Root::deliverFiles(const std::vector<std::string>& paths) {
    // With no paths, an open popup or no content, nothing is offered and no widget code runs.
    if (paths.empty() || popup_ || !content_)
        return false;
    EntryScope scope(*this);
    if (Widget* w = findFileTaker(*content_, paths)) {
        // Files handed over without a position arrive at the local origin.
        w->filesDropped(paths, Point{0, 0});
        return true;
    }
    if (acceptFileDrop && onFileDrop && acceptFileDrop(paths)) {
        onFileDrop(paths);
        return true;
    }
    return false;
}

bool Root::textDrag(FileDragPhase phase, const std::string& text, float x, float y) {
    // No target is remembered between phases, so Leave has nothing to undo.
    if (phase == FileDragPhase::Leave || popup_)
        return false;
    EntryScope scope(*this);
    const float s = uiScale();
    x /= s;
    y /= s;
    Widget* target = hitTest(x, y);
    if (target == nullptr && content_ && acceptsInput(*content_))
        target = content_.get();
    while (target != nullptr && !target->wantsTextDrop())
        target = target->parent();
    if (target == nullptr)
        return false;
    if (phase == FileDragPhase::Drop) {
        // setFocus runs widget code, hence the holds check before delivery.
        if (target->focusable)
            setFocus(target);
        if (holds(*target))
            target->textDropped(text, localTo(*target, x, y));
    }
    // Enter and Move also answer true, telling the host that a drop here would be taken.
    return true;
}

} // namespace kel
