#!/usr/bin/env bash
# The port scan of hb362-cli: all ports probed at once against one port after
# another, in one run. 19 silent simulators on ports 1 to 19 and a controller that
# answers only at 57600 (the last rate tried) on port 20. Builds what it needs in
# BUILD_DIR (default build-bench, Release). Takes about a minute, most of it the
# scan one port after another. Not part of CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
jobs=${JOBS:-2}
runs=${RUNS:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target hb362-cli hb362-sim -j"$jobs" >/dev/null
cli=$build/src/cli/hb362-cli
sim=$build/tools/hb362-sim/hb362-sim

# shellcheck source=bench/sims.sh
source "$root/bench/sims.sh"

# scan DIR COMMAND...: a timed run whose result line must name port $expect_port at
# 57600, or the figure means nothing.
scan() {
    timed "$@"
    if ! grep -q "^port=$expect_port baud=57600 " "$work/last.out"; then
        echo "unexpected result of ${*:2}:" >&2
        cat "$work/last.out" "$work/last.err" >&2
        exit 1
    fi
}

# best DIR COMMAND...: the fastest of $runs runs (the least disturbed by other load).
best() {
    local dir=$1 best_wall="" best_cpu=""
    shift
    for _ in $(seq "$runs"); do
        scan "$dir" "$@"
        if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
            best_wall=$wall best_cpu=$cpu
        fi
    done
    wall=$best_wall cpu=$best_cpu
}

start_sim controller --baud 57600
controller=$device
silent=()
for n in $(seq 19); do
    start_sim "silent$n" --silent
    silent+=("$device")
done

mkdir "$work/one" "$work/twenty"
printf 'COM1=%s\r\n' "$controller" >"$work/one/name.n"
: >"$work/twenty/name.n"
for n in $(seq 19); do printf 'COM%d=%s\r\n' "$n" "${silent[$((n - 1))]}" >>"$work/twenty/name.n"; done
printf 'COM20=%s\r\n' "$controller" >>"$work/twenty/name.n"

# One port's probing, done as the scan one port after another does it.
expect_port=1
best "$work/one" "$cli" detect --sequential
one_wall=$wall one_cpu=$cpu
expect_port=20
best "$work/twenty" "$cli" detect
all_wall=$wall all_cpu=$cpu
runs=1 # over 42 s a run; once is enough to see it
scan "$work/twenty" "$cli" detect --sequential
seq_wall=$wall seq_cpu=$cpu

row() { printf '| %-50s | %9s | %9s | %6s | %6s |\n' "$@"; }
ratio() { awk -v m="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.2f", m / f; else printf "-" }'; }
secs() { printf '%.3f s' "$1"; }

echo "hb362-cli detect, $(date -u +%Y-%m-%d), nproc = $(nproc)"
echo
row "measure" "floor" "measured" "ratio" "CPU s"
row "--------------------------------------------------" "---------" "---------" "------" "------"
row "scan of one port: the controller at 57600 (1)" "2.000 s" "$(secs "$one_wall")" "$(ratio "$one_wall" 2.0)" "$one_cpu"
row "20 ports at once: 19 silent, controller on 20 (2)" "2.300 s" "$(secs "$all_wall")" "$(ratio "$all_wall" 2.3)" "$all_cpu"
row "20 ports one after another (--sequential) (3)" "41.900 s" "$(secs "$seq_wall")" "$(ratio "$seq_wall" 41.9)" "$seq_cpu"
echo
echo "1. Floor: six unanswered probes of 300 ms and the 200 ms pause after the answer"
echo "   (a probe ends as soon as the answer's first byte is in). Ratio to the floor;"
echo "   best of ${RUNS:-3} runs, like the row below it; wall time of the whole hb362-cli run."
echo "2. Floor: the 19 silent ports' seven probes of 300 ms each, which must all go"
echo "   unanswered before port 20 counts, and the pause. The goal is a ratio of 1.10"
echo "   or less."
echo "3. Floor: 2.1 s for each silent port, then row 1's floor. One run."
