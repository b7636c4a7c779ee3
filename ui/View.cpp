/*
 * Default limits fix the view at its current size.
 */
#include "ui/View.h"

namespace kel {

View::~View() = default;

void View::sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
    size(minW, minH);
    maxW = minW;
    maxH = minH;
}

} // namespace kel
