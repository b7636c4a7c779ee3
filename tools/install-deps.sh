#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, but only those still missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libfreetype-dev libsdl2-dev libx11-dev libasound2-dev
    zlib1g-dev libpng-dev libdeflate-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool xclip x11-apps xdg-utils
)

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
