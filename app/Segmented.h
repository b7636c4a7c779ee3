#pragma once
// kelspende::ui::Segmented: a row of cells of which one is chosen (the send page's Readable/JSON switch) by
// a primary press or the arrow keys. Main thread.

#include "ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelspende::ui {

class Segmented : public kel::Widget {
public:
    Segmented();
    ~Segmented() override;

    std::vector<std::string> options; // one cell each, left to right
    std::int32_t selected = 0;
    std::function<void(int)> onChange; // with the new index, only when it changed

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    bool onPointer(const kel::PointerEvent& e) override;
    bool onKey(const kel::KeyEvent& e) override;
    kel::AccessInfo access() const override;

private:
    void select(std::int32_t index);
};

} // namespace kelspende::ui
