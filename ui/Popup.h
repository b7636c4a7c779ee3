#pragma once
// kel::Popup, the floating chooser the Root shows above everything else. It is not part of the content tree:
// the Root owns it, points its `root` at itself and paints it at `Root::popupRect`.

#include "ui/Widget.h"

namespace kel {

class Popup : public Widget {
public:
    using Widget::Widget;
    // Whether p (popup-local) lies on the popup; a press anywhere else closes it.
    virtual bool hits(Point p) const { return hitTest(p); }
};

} // namespace kel
