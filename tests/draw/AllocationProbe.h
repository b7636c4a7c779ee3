#pragma once
// Records the largest single allocation made through operator new since the last reset, so that tests can
// show a refusal happened before any big buffer existed.

#include <cstddef>

namespace kel::test {

void resetLargestAllocation();
size_t largestAllocation();

} // namespace kel::test
