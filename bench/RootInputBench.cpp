// Root input dispatch over a 900 x 660 root of about 50 widgets: a pointer move that lands on another tile
// each time (hit test and hover change) and a Tab walk around the focusable tiles (the reading order is
// rebuilt at every Tab). The reference, measured in the same run, is a tick with nothing to do; each
// benchmark reports its median in microseconds and the ratio to the idle tick's median.

#include "tests/support/SampleTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace kel;

namespace {

using Clock = std::chrono::steady_clock;

double usSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Bench {
    sample::Tree tree = sample::build();
    double now = 1000;
    Bench() {
        tree.meter->running = false; // nothing animates: the tick has nothing to do
        for (sample::Tile* t : tree.tiles)
            t->focusable = true;
        tree.root->tick(now);
    }
    double idleTick() {
        now += 16;
        const auto start = Clock::now();
        tree.root->tick(now);
        return usSince(start);
    }
    double idleTickMedian() {
        std::vector<double> v;
        for (int i = 0; i < 2001; ++i)
            v.push_back(idleTick());
        return median(v);
    }
    double send(const Event& e) {
        const auto start = Clock::now();
        tree.root->event(e);
        return usSince(start);
    }
    void report(benchmark::State& state, const std::vector<double>& samples, double reference) {
        const double m = median(samples);
        state.counters["median_us"] = m;
        state.counters["idle_tick_us"] = reference;
        state.counters["vs_idle_tick"] = reference > 0 ? m / reference : 0;
    }
};

void BM_IdleTick(benchmark::State& state) {
    Bench b;
    const double reference = b.idleTickMedian();
    std::vector<double> samples;
    for (auto _ : state) {
        const double us = b.idleTick();
        state.SetIterationTime(us / 1e6);
        samples.push_back(us);
    }
    b.report(state, samples, reference);
}

void BM_PointerMoveAcrossTiles(benchmark::State& state) {
    Bench b;
    const double reference = b.idleTickMedian();
    std::vector<double> samples;
    std::size_t i = 0;
    for (auto _ : state) {
        const Rect g = globalBounds(*b.tree.tiles[i++ % b.tree.tiles.size()]);
        Event e;
        e.type = EventType::Move;
        e.x = g.x + g.w / 2;
        e.y = g.y + g.h / 2;
        const double us = b.send(e);
        state.SetIterationTime(us / 1e6);
        samples.push_back(us);
    }
    b.report(state, samples, reference);
}

void BM_TabWalk(benchmark::State& state) {
    Bench b;
    const double reference = b.idleTickMedian();
    std::vector<double> samples;
    Event tab;
    tab.type = EventType::KeyDown;
    tab.key = EventKey::Tab;
    for (auto _ : state) {
        const double us = b.send(tab);
        state.SetIterationTime(us / 1e6);
        samples.push_back(us);
    }
    b.report(state, samples, reference);
}

} // namespace

BENCHMARK(BM_IdleTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveAcrossTiles)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabWalk)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
