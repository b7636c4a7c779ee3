// Root::paint of a 900 x 660 root with about 50 text-bearing widgets, at window scales 1 and 2: a full frame,
// one small damage, 3, 7 and 30 scattered damages, and the animated steady state with and without the static
// layer. Each benchmark reports the median and 95th percentile of its paints and, as its reference measured
// in the same run, the median full frame and the ratio to it. Goals: full frame at scale 2 within 8 ms,
// one small damage within 1 ms.

#include "tests/support/SampleTree.h"
#include "tests/ui/RootProbe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace kel;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

struct Bench {
    sample::Tree tree = sample::build();
    test::PixelFrame fb;
    double now = 1000;
    explicit Bench(float scale) : fb(sample::frameAt(scale)) {
        tree.meter->running = false;
        sample::paint(fb, *tree.root); // the first frame, with fonts and atlases warm from here on
    }
    double fullFrame() {
        tree.root->invalidateAll();
        const auto start = Clock::now();
        sample::paint(fb, *tree.root);
        return msSince(start);
    }
    // The reference: the median of a few full frames, measured before the benchmark's own loop.
    double fullFrameMedian() {
        std::vector<double> v;
        for (int i = 0; i < 15; ++i)
            v.push_back(fullFrame());
        return percentile(v, 0.5);
    }
    void report(benchmark::State& state, const std::vector<double>& samples, double reference) {
        const double median = percentile(samples, 0.5);
        state.counters["median_ms"] = median;
        state.counters["p95_ms"] = percentile(samples, 0.95);
        state.counters["full_ms"] = reference;
        state.counters["vs_full"] = reference > 0 ? median / reference : 0;
    }
};

float scaleOf(const benchmark::State& state) {
    return float(state.range(0));
}

void BM_FullFrame(benchmark::State& state) {
    Bench b(scaleOf(state));
    const double reference = b.fullFrameMedian();
    std::vector<double> samples;
    for (auto _ : state) {
        const double ms = b.fullFrame();
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
    }
    b.report(state, samples, reference);
}

// `count` tiles spread over the grid change their value and repaint themselves.
void damage(benchmark::State& state, int count) {
    Bench b(scaleOf(state));
    const double reference = b.fullFrameMedian();
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            sample::Tile& t = *b.tree.tiles[std::size_t((i * 17 + round) % 48)];
            t.value = "CC " + std::to_string(round % 128);
            t.repaint(Rect{0, 0, t.bounds.w, t.bounds.h});
        }
        ++round;
        const auto start = Clock::now();
        sample::paint(b.fb, *b.tree.root);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
    }
    b.report(state, samples, reference);
}

void BM_SmallDamage(benchmark::State& state) {
    damage(state, 1);
}
void BM_ScatteredDamage(benchmark::State& state) {
    damage(state, int(state.range(1)));
}

// The meter animates; each turn ticks the Root and paints. Without the layer every turn paints the damaged
// pieces from the widget tree; with it, from the cached image plus the live subtrees.
void animated(benchmark::State& state, bool layer) {
    Bench b(scaleOf(state));
    const double reference = b.fullFrameMedian();
    b.tree.meter->running = true;
    for (int i = 0; i < 5; ++i) { // let the plan and the image settle
        b.now += 16.7;
        b.tree.root->tick(b.now);
        sample::paint(b.fb, *b.tree.root);
    }
    std::vector<double> samples;
    for (auto _ : state) {
        b.now += 16.7;
        const auto start = Clock::now();
        b.tree.root->tick(b.now);
        if (!layer)
            RootProbe::skipLayerOnce(*b.tree.root);
        sample::paint(b.fb, *b.tree.root);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
    }
    b.report(state, samples, reference);
    state.SetLabel(layer && b.tree.root->staticLayer().usable ? "through the layer" : "direct");
}

void BM_AnimatedWithLayer(benchmark::State& state) {
    animated(state, true);
}
void BM_AnimatedWithoutLayer(benchmark::State& state) {
    animated(state, false);
}

} // namespace

BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallDamage)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScatteredDamage)
    ->ArgsProduct({{1, 2}, {3, 7, 30}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedWithLayer)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedWithoutLayer)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
