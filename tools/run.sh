#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (under a virtual X server when there is no display).
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"

program=build/app/kel-controller-spende
if [ ! -x "$program" ]; then
    echo "kel-controller-spende: everything that exists is built, but the program cannot start yet:" \
        "its window and wizard are not written yet."
    exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
