// One turn of the Window's pump for a 900 x 660 root of about 50 widgets at scale 2, over the fake host (no
// display, so the figures are the toolkit's own): a turn with nothing to do, a turn pair that paints and
// shows one small damage, and a full-frame repaint shown whole. The reference, measured in the same run, is
// the present path's floor: one memcpy of the whole 1800 x 1320 frame.

#include "platform/host/FakeHost.h"
#include "tests/support/SampleTree.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace kel;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1800, kHeight = 1320;

// The median of a few copies of the whole frame's bytes.
double memcpyFloorMs() {
    static const double floor = [] {
        std::vector<std::uint32_t> from(std::size_t(kWidth) * kHeight, 0xff202428u), to(from.size());
        std::vector<double> samples;
        for (int i = 0; i < 31; ++i) {
            const auto start = Clock::now();
            std::memcpy(to.data(), from.data(), from.size() * 4);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }();
    return floor;
}

struct Bench {
    std::shared_ptr<host::FakeHost> fake = std::make_shared<host::FakeHost>();
    sample::Tree tree;
    Root* root = nullptr;
    std::unique_ptr<Window> window;
    std::vector<double> samples;
    std::uint64_t shownBefore = 0;

    Bench() {
        setenv("KEL_ZOOM", "auto", 1);
        fake->screenList[0].frame = {0, 0, 2560, 1600};
        fake->screenList[0].visibleFrame = {0, 0, 2560, 1600};
        host::install(fake);
        tree = sample::build();
        tree.meter->running = false;
        root = tree.root.get();
        window = std::make_unique<Window>(std::move(tree.root));
        window->setHiDpi(2.0f);
        window->openStandalone(Text("bench"));
        window->show();
        for (int i = 0; i < 4; ++i)
            window->pump();
        shownBefore = window->presentStats().pixels;
    }
    ~Bench() {
        window.reset();
        host::install(nullptr);
    }
    // Times one step of the loop.
    template <typename F> void measure(F&& step) {
        const auto start = Clock::now();
        step();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Median of the steps beside the memcpy floor, and the pixels shown per step.
    void report(benchmark::State& state) {
        std::sort(samples.begin(), samples.end());
        const double median = samples.empty() ? 0 : samples[samples.size() / 2];
        const double floor = memcpyFloorMs();
        state.counters["median_ms"] = median;
        state.counters["memcpy_floor_ms"] = floor;
        state.counters["vs_memcpy"] = floor > 0 ? median / floor : 0;
        state.counters["px_shown"] = double(window->presentStats().pixels - shownBefore) /
                                     double(std::max<std::size_t>(1, samples.size()));
    }
};

void BM_PumpNothingToDo(benchmark::State& state) {
    Bench b;
    for (auto _ : state)
        b.measure([&] { b.window->pump(); });
    b.report(state);
}

// Two turns: the first paints the damage, the second's Expose shows it.
void BM_PumpOneSmallDamage(benchmark::State& state) {
    Bench b;
    sample::Tile* tile = b.tree.tiles[20];
    int n = 0;
    for (auto _ : state)
        b.measure([&] {
            tile->fill = (++n & 1) != 0 ? 0xff5a3a33u : 0xff2c3a33u;
            tile->repaint(Rect{0, 0, tile->bounds.w, tile->bounds.h});
            b.window->pump();
            b.window->pump();
        });
    b.report(state);
}

void BM_PumpFullFrameScale2(benchmark::State& state) {
    Bench b;
    for (auto _ : state)
        b.measure([&] {
            b.root->invalidateAll();
            b.window->pump();
            b.window->pump();
        });
    b.report(state);
}

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(std::size_t(kWidth) * kHeight, 0xff202428u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_PumpNothingToDo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PumpOneSmallDamage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PumpFullFrameScale2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
