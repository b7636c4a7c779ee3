#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: plainly, as fuzzers for a bounded time, the threaded
# tests under ThreadSanitizer, and finally the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export TSAN_OPTIONS=halt_on_error=1

configure() { # build folder, then extra cmake options
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DBUILD_TESTING=ON -DKEL_WERROR=OFF "$@" >/dev/null
}

echo "== plain build and tests"
# Warnings are errors here; the sanitizer builds only look for faults at run time (GCC warns falsely there).
configure build -DCMAKE_BUILD_TYPE=Release -DKEL_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

echo "== fuzzers (clang, address and undefined sanitizers, bounded time)"
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEL_TEST_SET=fuzz \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$jobs" --target kel_test_set
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure

echo "== threaded tests under ThreadSanitizer"
configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEL_TEST_SET=tsan -DKEL_SANITIZE=thread
cmake --build build-tsan -j "$jobs" --target kel_test_set
ctest --test-dir build-tsan -j "$jobs" --output-on-failure

echo "== every test under AddressSanitizer and UndefinedBehaviorSanitizer (tools and benchmarks are not rebuilt here)"
configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEL_SANITIZE=address,undefined
cmake --build build-asan -j "$jobs" --target kel_test_set
ctest --test-dir build-asan -j "$jobs" --output-on-failure
