// Feeding messages into a session whose five steps are full (the worst case of the linear identity scan),
// beside the same number of lookups in a hash map of identities, the index the session deliberately does
// without.

#include "session/Session.h"

#include <benchmark/benchmark.h>

#include <unordered_set>
#include <vector>

namespace {

using kelspende::Kind;
using kelspende::Message;
using kelspende::Session;

Session fullSession() {
    Session s;
    for (int step = 0; step < Session::kStepCount; ++step) {
        s.current = step;
        for (int n = 0; n < 64; ++n)
            s.feed({Kind::ControlChange, step + 1, n, 0});
    }
    s.current = 4;
    return s;
}

// Messages for controls of the last step: each lookup scans all 320 controls.
std::vector<Message> lastStepMessages() {
    std::vector<Message> messages;
    for (int i = 0; i < 1024; ++i)
        messages.push_back({Kind::ControlChange, 5, i % 64, i % 128});
    return messages;
}

void feedIntoFullSession(benchmark::State& state) {
    Session s = fullSession();
    const std::vector<Message> messages = lastStepMessages();
    for (auto _ : state)
        for (const Message& m : messages)
            benchmark::DoNotOptimize(s.feed(m));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
}

void hashLookupReference(benchmark::State& state) {
    std::unordered_set<int64_t> identities;
    for (int step = 0; step < Session::kStepCount; ++step)
        for (int n = 0; n < 64; ++n)
            identities.insert((int64_t{0} << 16) | ((step + 1) << 8) | n);
    const std::vector<Message> messages = lastStepMessages();
    for (auto _ : state)
        for (const Message& m : messages)
            benchmark::DoNotOptimize(
                identities.count((static_cast<int64_t>(m.kind) << 16) | (m.channel << 8) | m.number));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
}

BENCHMARK(feedIntoFullSession);
BENCHMARK(hashLookupReference);

} // namespace

BENCHMARK_MAIN();
