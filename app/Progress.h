#pragma once
// kelspende::ui::Progress: the wizard's thin progress bar. A value below 0 shows a block sweeping across the
// track instead of a fill. Main thread.

#include "ui/Widget.h"

#include <functional>

namespace kelspende::ui {

class Progress : public kel::Widget {
public:
    Progress();
    ~Progress() override;

    std::function<double()> value; // 0..1, negative for indeterminate; missing counts as indeterminate
    std::function<bool()> active;  // missing or false: only the empty track shows
    float phase = 0.0f;            // 0 <= phase < 1, where the sweeping block is

    void tick(double dtMs) override;
    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    kel::AccessInfo access() const override;

    // One sweep of the indeterminate block takes 1 / kSweepPerMs milliseconds (about 1667).
    static constexpr double kSweepPerMs = 0.0006;

    // The fill width for a value v >= 0 on a bar w by h: at least a round dot of the inner height.
    static float fillWidth(double v, float w, float h);

private:
    bool isActive() const { return active && active(); }
};

} // namespace kelspende::ui
