#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (under a virtual X server when there is no display).
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

# Only the program: no tests, benchmarks or developer tools, and none of the packages they need.
bash tools/install-deps.sh --run
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-run -j "$(nproc)"

program=build-run/app/kel-controller-spende
if [ ! -x "$program" ]; then
    echo "kel-controller-spende: everything that exists is built, but the program cannot start yet:" \
        "its window and wizard are not written yet."
    exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
