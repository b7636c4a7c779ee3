#include "tests/draw/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> largest{0};
}

// Kept in a file of its own: the replacement operators must not be inlined next to their callers.
void* operator new(size_t n) {
    size_t seen = largest.load(std::memory_order_relaxed);
    while (n > seen && !largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace kel::test {

void resetLargestAllocation() {
    largest.store(0, std::memory_order_relaxed);
}
size_t largestAllocation() {
    return largest.load(std::memory_order_relaxed);
}

} // namespace kel::test
