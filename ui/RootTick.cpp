// Root tick: the per-turn entry point for everything time-based.

#include "ui/Root.h"

#include <cmath>

namespace kel {

void Root::tick(double nowMs) {
    // A time that is not a number would stall the flush clock for good.
    if (!std::isfinite(nowMs))
        return;
    EntryScope scope(*this);
    runWidgetTicks(nowMs);
}

} // namespace kel
