#pragma once
// kelspende::ui::Chips: the controls found in the current capture step as a grid of 104 x 46 cards in 112 x
// 54 cells, one card highlighted, with an overflow text in the last cell when the cards do not all fit. Takes
// no input. Main thread.

#include "ui/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelspende::ui {

class Chips : public kel::Widget {
public:
    struct Chip {
        std::string title;
        std::string detail;
    };

    Chips();
    ~Chips() override;

    std::vector<Chip> chips;
    std::int32_t highlight = -1; // -1: none
    std::string overflowText;    // drawn in the last cell when the cards do not fit

    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;
    kel::AccessInfo access() const override;

    // The grid for the current size: at least one column and one row.
    std::size_t columns() const;
    std::size_t rows() const;
    // How many cards are drawn: one cell fewer than the grid when the overflow text needs the last one.
    std::size_t shownCount() const;

    static constexpr float kCellWidth = 112, kCellHeight = 54, kCardWidth = 104, kCardHeight = 46;
};

} // namespace kelspende::ui
