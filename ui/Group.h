#pragma once
// kel::Group, the plain container: a widget with an optional framed panel and a title.

#include "base/Text.h"
#include "ui/Widget.h"

namespace kel {

class Group : public Widget {
public:
    using Widget::Widget;

    Text title;         // drawn at the top left of the frame; the accessible name
    bool framed = true; // draw the panel; the title and its rule appear only on a framed group

    void paint(Canvas& canvas, const Theme& theme) override;
    AccessInfo access() const override;
};

} // namespace kel
