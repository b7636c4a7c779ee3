// Paints a fixed sequence of frames of the sample tree into one frame buffer, as a window does. The layer
// oracle runs it twice, piped together:
//   KEL_GUI_NOLAYER=1 ui_layer_frames <scale> emit     writes each frame: one byte (layer used), then the
//   pixels ui_layer_frames <scale> compare                    reads those frames and compares its own with
//   them,
//                                                      printing "frame N other=L layer=L pixels=P largest=D"

#include "tests/support/SampleTree.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace kel;

namespace {

constexpr int kFrames = 24;

// The whole frame buffer, rows packed, into a buffer kept across frames (fresh allocations of this size
// cost more than the painting).
void frameBytes(raster::Image& image, std::vector<std::uint8_t>& raw) {
    auto px = image.pixels();
    const std::size_t rowBytes = std::size_t(px.width) * 4;
    raw.resize(rowBytes * std::size_t(px.height));
    for (int y = 0; y < px.height; ++y)
        std::copy_n(px.data + std::ptrdiff_t(y) * px.stride, rowBytes,
                    raw.data() + std::size_t(y) * rowBytes);
}

// Pixels that differ, and the largest difference of one channel. Equal stretches are skipped in blocks.
std::pair<long, int> compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    constexpr std::size_t kBlock = 4096;
    long pixels = 0;
    int largest = 0;
    const std::size_t size = std::min(a.size(), b.size()) / 4 * 4;
    for (std::size_t block = 0; block < size; block += kBlock) {
        const std::size_t end = std::min(size, block + kBlock);
        if (std::memcmp(a.data() + block, b.data() + block, end - block) == 0)
            continue;
        for (std::size_t i = block; i < end; i += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
            pixels += worst > 0;
            largest = std::max(largest, worst);
        }
    }
    return {pixels, largest};
}

void moveBy(Widget& w, float dx, float dy) {
    // A move repaints the new area only; the old one is the container's to repaint.
    w.parent()->repaint(w.bounds);
    w.setBounds(Rect{w.bounds.x + dx, w.bounds.y + dy, w.bounds.w, w.bounds.h});
}

void repaintWhole(Widget& w, bool force = false) {
    w.repaint(Rect{0, 0, w.bounds.w, w.bounds.h}, force);
}

// A tile hung on the animated meter, in meter-local units: it goes live with the meter wherever it lies.
void hangOnMeter(sample::Tree& t, Rect at) {
    auto tag = std::make_unique<sample::Tile>("tag", "1");
    tag->bounds = at;
    repaintWhole(t.meter->addChild(std::move(tag)));
}

// Changes made between two frames: a focus ring, static changes, moves of static and animated widgets,
// children of the animated widget outside its rectangle (one placed there, one moving there), a later
// overlapping widget hidden and shown elsewhere, a removal, the animation stopping.
void change(sample::Tree& t, int frame) {
    switch (frame) {
    case 2: // above the meter, over the last row of tiles
        hangOnMeter(t, Rect{100, -70, 80, 40});
        break;
    case 3:
        t.root->setFocus(t.tiles[42]);
        break;
    case 5:
        t.tiles[7]->value = "CC 99";
        repaintWhole(*t.tiles[7]);
        hangOnMeter(t, Rect{300, 3, 30, 20});
        break;
    case 6:
        moveBy(*t.meter->children().back(), 0, -60); // out of the meter
        break;
    case 7:
        moveBy(*t.tiles[20], 5, 3);
        break;
    case 8:
        repaintWhole(*t.tiles[43]); // under the first tag
        break;
    case 9: // the animated widget slides away from the badge, which then belongs in the image again
        t.meter->slide = Point{-10, 0};
        break;
    case 11:
        t.meter->slide = Point{0, 0};
        break;
    case 12:
        t.badge->visible = false;
        repaintWhole(*t.badge, true);
        break;
    case 13:
        t.badge->visible = true;
        moveBy(*t.badge, 200, 0);
        break;
    case 15:
        t.group->removeChild(t.tiles[2]);
        break;
    case 16: // the animated widget jumps far from where the plan saw it
        t.meter->slide = Point{0, -320};
        break;
    case 17:
        t.meter->slide = Point{0, 0};
        moveBy(*t.tiles[47], 0, 8);
        break;
    case 19:
        t.meter->running = false;
        break;
    case 21:
        t.root->setFocus(nullptr);
        t.tiles[30]->fill = 0xff1c2622u;
        repaintWhole(*t.tiles[30]);
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const float scale = float(std::atof(argv[1]));
    const std::string mode = argv[2];
    if (mode != "emit" && mode != "compare")
        return 2;
    sample::Tree t = sample::build();
    test::PixelFrame fb = sample::frameAt(scale);
    double now = 1000;
    std::vector<std::uint8_t> mine, other;
    for (int i = 0; i < kFrames; ++i) {
        change(t, i);
        now += 16.7;
        t.root->tick(now);
        sample::paint(fb, *t.root);
        const bool layer = t.root->staticLayer().usable && !t.root->staticLayer().image.empty();
        frameBytes(fb.image, mine);
        if (mode == "emit") {
            const std::uint8_t flag = layer ? 1 : 0;
            if (std::fwrite(&flag, 1, 1, stdout) != 1 ||
                std::fwrite(mine.data(), 1, mine.size(), stdout) != mine.size())
                return 1;
            continue;
        }
        std::uint8_t otherFlag = 0;
        other.resize(mine.size());
        if (std::fread(&otherFlag, 1, 1, stdin) != 1 ||
            std::fread(other.data(), 1, other.size(), stdin) != other.size())
            return 1;
        const auto [pixels, largest] = compare(other, mine);
        std::printf("frame %d other=%d layer=%d pixels=%ld largest=%d\n", i, int(otherFlag), layer ? 1 : 0,
                    pixels, largest);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
