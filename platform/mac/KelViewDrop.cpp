// Drops into the view. The host reports each dropped item without a drag before it, so each item is offered
// as a drag at the pointer first (the window picks the widget under it), then dropped when accepted; the end
// of the drop is reported as the drag leaving.

#include "platform/mac/KelView.h"

namespace kel::nw {

void KelView::drop(const host::InputEvent& e, const char* type, std::string data) {
    Surface::Impl* d = impl;
    d->dropTypes.assign(1, type);
    d->acceptedDropType = -1;
    const double s = pixelScale();
    Event over;
    over.kind = Kind::DragOver;
    over.x = e.x * s;
    over.y = e.y * s;
    over.time = e.time;
    if (!d->deliver(over) || !impl)
        return;
    const int32_t i = d->acceptedDropType;
    if (i < 0 || size_t(i) >= d->dropTypes.size())
        return; // refused
    d->dropData.assign(d->dropTypes.size(), std::string());
    d->dropData[size_t(i)] = std::move(data);
    d->droppedType = i;
    Event dropped;
    dropped.kind = Kind::Drop;
    dropped.dropType = uint64_t(i);
    dropped.time = e.time;
    if (!d->deliver(dropped) || !impl)
        return;
    d->droppedType = -1;
    d->dropData.clear();
}

void KelView::draggingExited() {
    Surface::Impl* d = impl;
    if (!d->sendSimple(Kind::DragLeave, 0, 0, 0) || !impl)
        return;
    d->dropTypes.clear();
    d->acceptedDropType = -1;
}

} // namespace kel::nw
