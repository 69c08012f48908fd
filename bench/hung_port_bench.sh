#!/usr/bin/env bash
# The scan of hb362-cli with a port that hangs in open() ahead of the controller,
# against the same scan without that port. The controller (answering at 9600, the
# fourth rate) is on port 2; port 1 is either not there or a device whose open()
# takes 20 s (the interposer of tests/support, preloaded). Both the scan of all
# ports at once and the scan one port after another. Builds what it needs in
# BUILD_DIR (default build-bench, Release). Takes about half a minute. Not part of
# CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
jobs=${JOBS:-2}
runs=${RUNS:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target hb362-cli hb362-sim hb362_slow_device -j"$jobs" >/dev/null
cli=$build/src/cli/hb362-cli
sim=$build/tools/hb362-sim/hb362-sim
slow=$(find "$build/tests/support" -name 'libhb362_slow_device*.so' | head -n1)

# shellcheck source=bench/sims.sh
source "$root/bench/sims.sh"

# best DIR COMMAND...: the fastest of $runs runs whose result names port 2.
best() {
    local dir=$1 best_wall="" best_cpu=""
    shift
    for _ in $(seq "$runs"); do
        timed "$dir" "$@"
        if ! grep -q "^port=2 baud=9600 " "$work/last.out"; then
            echo "unexpected result of ${*:2}:" >&2
            cat "$work/last.out" "$work/last.err" >&2
            exit 1
        fi
        if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
            best_wall=$wall best_cpu=$cpu
        fi
    done
    wall=$best_wall cpu=$best_cpu
}

start_sim controller
controller=$device
start_sim hung --silent
hung=$device

mkdir "$work/without" "$work/with"
printf 'COM2=%s\r\n' "$controller" >"$work/without/name.n"
printf 'COM1=%s\r\nCOM2=%s\r\n' "$hung" "$controller" >"$work/with/name.n"

slowed() {
    env LD_PRELOAD="$slow" HB362_SLOW_DEVICE="$hung" HB362_SLOW_OPEN_MS=20000 "$@"
}

best "$work/without" "$cli" detect
at_once_without=$wall at_once_without_cpu=$cpu
best "$work/with" slowed "$cli" detect
at_once_with=$wall at_once_with_cpu=$cpu
best "$work/without" "$cli" detect --sequential
in_turn_without=$wall in_turn_without_cpu=$cpu
best "$work/with" slowed "$cli" detect --sequential
in_turn_with=$wall in_turn_with_cpu=$cpu

row() { printf '| %-50s | %9s | %9s | %6s | %6s |\n' "$@"; }
ratio() { awk -v m="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.2f", m / f; else printf "-" }'; }
secs() { printf '%.3f s' "$1"; }
plus() { awk -v a="$1" 'BEGIN { printf "%.3f", a + 1.0 }'; }

echo "hb362-cli detect, port 1 hangs 20 s in open(), $(date -u +%Y-%m-%d), nproc = $(nproc)"
echo
row "measure" "floor" "measured" "ratio" "CPU s"
row "--------------------------------------------------" "---------" "---------" "------" "------"
row "scan at once, controller on port 2 alone" "-" "$(secs "$at_once_without")" "-" "$at_once_without_cpu"
row "the same behind a port 1 that hangs (1)" "$(secs "$(plus "$at_once_without")")" "$(secs "$at_once_with")" "$(ratio "$at_once_with" "$(plus "$at_once_without")")" "$at_once_with_cpu"
row "port by port, controller on port 2 alone" "-" "$(secs "$in_turn_without")" "-" "$in_turn_without_cpu"
row "the same behind a port 1 that hangs (1)" "$(secs "$(plus "$in_turn_without")")" "$(secs "$in_turn_with")" "$(ratio "$in_turn_with" "$(plus "$in_turn_without")")" "$in_turn_with_cpu"
echo
echo "1. Floor: the row above it plus the 1 s that an open is waited for; ratio to that."
echo "   Without the deadline the hanging port would add its whole 20 s. Best of $runs runs."
