// Offscreen drawing beside a reference timed in the same loop: a drop shadow under a 300 × 200 panel at scale
// 2 against filling the panel; a cached drawing's hit against painting it directly; the icon pixels at 512
// against decoding a PNG of the same size. The counters vs_* are ratios (the reference's time over ours;
// below 1 means ours takes longer).

#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/KelBrand.h"
#include "draw/Png.h"
#include "tests/support/PixelFrame.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using kel::test::PixelFrame;

constexpr std::uint32_t kGround = 0xff1b1e24u; // the wizard's panel

class Stopwatch {
public:
    template <class F> void time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double seconds() const { return seconds_; }

private:
    double seconds_ = 0;
};

kel::Path panel() {
    kel::Path p;
    p.addRoundedRect(0, 0, 300, 200, 6, 6, true, true, true, true);
    return p;
}

// Runs both, once to warm up, then in turns; reports their ratio.
template <class Ours, class Reference>
void race(benchmark::State& state, Ours&& ours, Reference&& reference, const char* name) {
    Stopwatch a, b;
    ours();
    reference();
    for (auto _ : state) {
        a.time(ours);
        b.time(reference);
    }
    state.counters["ours_us"] = 1e6 * a.seconds() / double(state.iterations());
    state.counters["reference_us"] = 1e6 * b.seconds() / double(state.iterations());
    state.counters[name] = b.seconds() / a.seconds();
}

void shadowUnderPanel(benchmark::State& state) {
    PixelFrame frame(760, 560, 2, kGround);
    frame.canvas.originX = frame.canvas.originY = 40;
    const kel::Path p = panel();
    race(
        state, [&] { frame.canvas.dropShadow(p, 0x80000000u, 8, 0, 4); },
        [&] {
            frame.ctx.setFillStyle(kel::raster::Style(0xff23262eu));
            frame.ctx.fillPath(40, 40, p.path);
        },
        "vs_fill");
}

// A button-like drawing: body, border, label.
void paintButton(kel::Canvas& c) {
    auto& ctx = c.current();
    kel::Path body;
    body.addRoundedRect(0, 0, 140, 36, 6, 6, true, true, true, true);
    ctx.setFillStyle(kel::raster::Style(0xff79c7a3u));
    ctx.fillPath(c.originX, c.originY, body.path);
    ctx.setStrokeStyle(kel::raster::Style(0xffe8e6dfu));
    ctx.strokeRoundRect(c.originX + 0.5, c.originY + 0.5, 139, 35, 6, 6);
    kel::houseFont::bold()->drawTextCentered(c, "Continue", 70, 23, 14, 0xff1b1e24u);
}

void cachedHit(benchmark::State& state) {
    PixelFrame frame(400, 200, 2, kGround);
    frame.canvas.originX = 20;
    frame.canvas.originY = 30;
    kel::Path shape;
    shape.addRoundedRect(0, 0, 140, 36, 6, 6, true, true, true, true);
    race(
        state, [&] { frame.canvas.drawCached(shape, 42, 2, paintButton); },
        [&] { paintButton(frame.canvas); }, "vs_direct");
}

std::vector<std::uint8_t> iconPng(int n) {
    const std::vector<std::uint32_t> argb = kel::brand::iconPixels(n);
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t p : argb)
        rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0xff});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(n);
    image.height = png_uint_32(n);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> file(size);
    png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr);
    return file;
}

void iconAt512(benchmark::State& state) {
    const std::vector<std::uint8_t> file = iconPng(512);
    race(
        state, [] { benchmark::DoNotOptimize(kel::brand::iconPixels(512).data()); },
        [&] { benchmark::DoNotOptimize(kel::png::decode(file.data(), file.size(), 1 << 20).pixels.data()); },
        "vs_png_decode");
}

} // namespace

BENCHMARK(shadowUnderPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(cachedHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(iconAt512)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
