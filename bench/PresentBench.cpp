// Presenting a frame buffer in a real window (the SDL2 host; run under xvfb-run) beside a plain memcpy of the
// same bytes, the floor any presentation pays. Full frames at 900 x 660 and at twice that, and a small
// damaged rectangle, as the window presents them after a partial repaint.

#include "platform/mac/Mac.h"
#include "platform/mac/Surface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Runs the whole timing loop inside the first Expose callback, so each measured presentation
// happens while the window is mapped and drawable.
void present(benchmark::State& state, int w, int h, int x, int y, int rw, int rh) {
    kel::nw::Surface surface;
    surface.setSize(unsigned(w), unsigned(h));
    // Without a display the window cannot be realized, so the case is skipped rather than
    // reporting zero times.
    if (!surface.realize()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    surface.show(false);
    std::vector<uint32_t> frame(size_t(w) * h, 0xFF336699u);
    bool ran = false;
    surface.onEvent([&](const kel::nw::Event& e) {
        // The ran flag keeps later Expose events from entering the state loop a second time.
        if (e.kind != kel::nw::Kind::Expose || ran)
            return;
        ran = true;
        const auto* px = reinterpret_cast<const uint8_t*>(frame.data());
        // Each iteration presents the full w by h buffer with a stride of w * 4 bytes and only the
        // rw by rh rectangle at x, y.
        for (auto _ : state)
            benchmark::DoNotOptimize(
                kel::mac::drawBuffer(surface.nativeView(), px, w * 4, w, h, x, y, rw, rh));
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Invalidating and pumping updates asks for an Expose until the callback has run, giving up
    // after five seconds.
    while (!ran && std::chrono::steady_clock::now() < deadline) {
        surface.invalidate();
        surface.update();
    }
    if (!ran) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    // Only the presented rectangle counts as processed: 120 x 40 x 4 = 19,200 bytes an iteration
    // for the damage case.
    state.SetBytesProcessed(int64_t(state.iterations()) * rw * rh * 4);
}

void copy(benchmark::State& state, int rw, int rh) {
    // Copies exactly the rectangle's byte count as one contiguous block, matching the Present case
    // of the same size.
    const size_t bytes = size_t(rw) * rh * 4;
    std::vector<uint8_t> src(bytes, 0x5A), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void PresentFull900x660(benchmark::State& s) {
    present(s, 900, 660, 0, 0, 900, 660);
}
void MemcpyFull900x660(benchmark::State& s) {
    copy(s, 900, 660);
}
void PresentFull1800x1320(benchmark::State& s) {
    present(s, 1800, 1320, 0, 0, 1800, 1320);
}
void MemcpyFull1800x1320(benchmark::State& s) {
    copy(s, 1800, 1320);
}
void PresentDamage120x40(benchmark::State& s) {
    present(s, 900, 660, 40, 30, 120, 40);
}
void MemcpyDamage120x40(benchmark::State& s) {
    copy(s, 120, 40);
}

BENCHMARK(PresentFull900x660)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyFull900x660)->Unit(benchmark::kMicrosecond);
BENCHMARK(PresentFull1800x1320)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyFull1800x1320)->Unit(benchmark::kMicrosecond);
BENCHMARK(PresentDamage120x40)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyDamage120x40)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
