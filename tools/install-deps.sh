#!/usr/bin/env bash
# Installs the Debian packages that are still missing: with --run only what building and starting the program
# needs, otherwise also everything the tests, fuzzers and benchmarks need.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libcairo2-dev libfreetype-dev libsdl2-dev libx11-dev libxfixes-dev libasound2-dev
    xvfb xauth xdg-utils
)
if [ "${1:-}" != "--run" ]; then
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev
        zlib1g-dev libpng-dev libdeflate-dev
        clang libclang-rt-14-dev
        xdotool xclip x11-apps
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "kel-controller-spende: installing packages needs root (missing: ${missing[*]})" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
