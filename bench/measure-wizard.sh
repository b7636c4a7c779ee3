#!/usr/bin/env bash
# Measures the running program under a virtual X server (not part of CTest): start-up to the first presented
# frame beside the same binary refusing an unknown argument (which exits before building anything), idle CPU
# on the device page over 10 s, resident memory after start at scales 1 and 2, and the packet-to-chip
# benchmark beside a full frame.
#   bash bench/measure-wizard.sh [build folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
program=$build/app/kel-controller-spende
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" bash "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'source hardware Kelvara K61: Port 1\nsource virtual Midi Through: Port 0\n' >"$work/script"
export HOME=$work KEL_MIDI_SCRIPT=$work/script KEL_LANGUAGE=en

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The median of n runs of a command, in milliseconds.
median_ms() {
    local n=$1
    shift
    local times=()
    for _ in $(seq "$n"); do
        local start
        start=$(now_ms)
        "$@" >/dev/null 2>&1 || true
        times+=($(($(now_ms) - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((n + 1) / 2))p"
}

echo "start-up to the first presented frame (median of 9, ms):"
echo "  --run-ms 1:        $(median_ms 9 "$program" --run-ms 1)"
echo "  unknown argument:  $(median_ms 9 "$program" --unknown)"

# CPU seconds (user + system) of a process, from /proc.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

"$program" --scale 1 &
pid=$!
sleep 2
before=$(cpu_ticks $pid)
sleep 10
after=$(cpu_ticks $pid)
rss1=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
kill $pid
wait $pid 2>/dev/null || true
hz=$(getconf CLK_TCK)
echo "idle CPU on the device page over 10 s: $(awk -v t=$((after - before)) -v hz="$hz" \
    'BEGIN {printf "%.2f", 100 * t / hz / 10}') % of one core (goal: at most 1 %)"

"$program" --scale 2 &
pid=$!
sleep 2
rss2=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
kill $pid
wait $pid 2>/dev/null || true
echo "resident memory 2 s after start: scale 1 $((rss1 / 1024)) MiB, scale 2 $((rss2 / 1024)) MiB"

echo "one MIDI packet to its chip painted, beside a full frame:"
"$build/bench/app_wizard_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
