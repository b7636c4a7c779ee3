// A MIDI flood into the pending queue: a producer thread pushes 1,000,000 packets while the main thread
// drains every 15 ms, as the program's loop does. Reported: accepted and dropped packets per second and the
// worst time one push took, for the queue and, in the same run, for a plain mutex-guarded vector of byte
// vectors (a copy per packet, drained by swapping with an empty vector), with the ratios reference / ours.

#include "app/MidiQueue.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPackets = 1000000;
constexpr auto kDrainEvery = std::chrono::milliseconds(15);

// The reference: what a straightforward hand-over looks like.
class PlainQueue {
public:
    bool push(const uint8_t* bytes, int length) {
        std::lock_guard lock(mutex);
        if (pending.size() >= kelspende::ui::MidiQueue::kQueueLimit)
            return false;
        pending.emplace_back(bytes, bytes + length);
        return true;
    }
    size_t drain() {
        std::vector<std::vector<uint8_t>> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(pending);
        }
        return taken.size();
    }

private:
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> pending;
};

class OurQueue {
public:
    bool push(const uint8_t* bytes, int length) { return queue.push(bytes, length); }
    size_t drain() {
        queue.take(scratch);
        return scratch.size();
    }

private:
    kelspende::ui::MidiQueue queue;
    std::vector<kelspende::ui::PendingPacket> scratch;
};

struct Figures {
    double acceptedPerSecond = 0;
    double droppedPerSecond = 0;
    double worstEnqueueUs = 0;
};

template <typename Queue> Figures flood() {
    Queue queue;
    std::atomic<bool> done{false};
    int64_t accepted = 0;
    Clock::duration worst{};
    const auto start = Clock::now();
    std::thread producer([&] {
        for (int i = 0; i < kPackets; ++i) {
            const uint8_t packet[3] = {0xB0, static_cast<uint8_t>(i & 0x7F),
                                       static_cast<uint8_t>((i >> 7) & 0x7F)};
            const auto before = Clock::now();
            const bool ok = queue.push(packet, 3);
            worst = std::max(worst, Clock::now() - before);
            accepted += ok;
        }
        done = true;
    });
    size_t drained = 0;
    while (!done.load()) {
        std::this_thread::sleep_for(kDrainEvery);
        drained += queue.drain();
    }
    producer.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    drained += queue.drain();
    benchmark::DoNotOptimize(drained);
    return {static_cast<double>(accepted) / seconds, static_cast<double>(kPackets - accepted) / seconds,
            std::chrono::duration<double, std::micro>(worst).count()};
}

void midiFlood(benchmark::State& state) {
    Figures ours, plain;
    for (auto _ : state) {
        ours = flood<OurQueue>();
        plain = flood<PlainQueue>();
    }
    state.counters["accepted_per_s"] = ours.acceptedPerSecond;
    state.counters["dropped_per_s"] = ours.droppedPerSecond;
    state.counters["worst_enqueue_us"] = ours.worstEnqueueUs;
    state.counters["ref_accepted_per_s"] = plain.acceptedPerSecond;
    state.counters["ref_dropped_per_s"] = plain.droppedPerSecond;
    state.counters["ref_worst_enqueue_us"] = plain.worstEnqueueUs;
    state.counters["worst_enqueue_ratio"] =
        ours.worstEnqueueUs > 0 ? plain.worstEnqueueUs / ours.worstEnqueueUs : 0;
}

BENCHMARK(midiFlood)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
