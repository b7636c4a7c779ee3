#pragma once
// A small, fast, seeded generator for test and benchmark data, so that large inputs cost little to make and
// every run sees the same bytes.

#include <cstdint>

namespace kel::test {

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t operator()() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 32);
    }
};

} // namespace kel::test
