#!/usr/bin/env bash
# Benchmarks of the provisioning station (hb362-cli provision) against hb362-sim,
# printed as one table:
#   1. one controller alone, paced at the line rate: from its first answer to "ok"
#      (the log's seconds), against the line time of one download and one upload;
#   2. eight controllers on eight ports in one run, against one controller alone
#      (whole runs, start to exit, --count);
#   3. CPU of the station while 20 ports wait for controllers that never answer;
#   4. resident memory over a run of scripted swaps (BENCH_SWAP_MINUTES, default 2).
# Builds what it needs in BUILD_DIR (default build-bench, Release). Not part of CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
jobs=${JOBS:-2}
swap_minutes=${BENCH_SWAP_MINUTES:-2}
idle_seconds=${BENCH_IDLE_SECONDS:-30}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target hb362-cli hb362-sim -j"$jobs" >/dev/null
cli=$build/src/cli/hb362-cli
sim=$build/tools/hb362-sim/hb362-sim

# shellcheck source=bench/sims.sh
source "$root/bench/sims.sh"

row() { printf '| %-44s | %11s | %12s | %6s |\n' "$@"; }
ratio() { awk -v m="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.2f", m / f; else printf "-" }'; }
# cpu_of PID: user + system seconds so far.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }

# A template: the simulator's own sample set, read once.
start_sim sample
mkdir "$work/sample"
printf 'COM1=%s\r\n' "$device" >"$work/sample/name.n"
(cd "$work/sample" && "$cli" upload --port 1 -o "$work/room.HB362" >/dev/null 2>&1)

# ports DIR N: N paced simulators as ports 1..N of DIR.
ports() {
    mkdir -p "$1"
    : >"$1/name.n"
    for n in $(seq "$2"); do
        start_sim "$(basename "$1")$n" --pace
        printf 'COM%d=%s\r\n' "$n" "$device" >>"$1/name.n"
    done
}

# --- one controller alone, and eight at once ---------------------------------------
ports "$work/one" 1
timed "$work/one" "$cli" provision "$work/room.HB362" --count 1 --log "$work/one.csv"
one_wall=$wall one_cpu=$cpu
one_s=$(awk -F'","' 'NR == 2 { gsub(/"/, "", $10); print $10 }' "$work/one.csv")
# The line time of one download and one upload of the set at 19200 baud, 8N2.
bytes=$(awk '$2 == "RX" || $2 == "TX" { n += NF - 2 } END { print n }' "$work/one1.log")
line_s=$(awk -v b="$bytes" 'BEGIN { printf "%.3f", b * 11 / 19200 }')

ports "$work/eight" 8
timed "$work/eight" "$cli" provision "$work/room.HB362" --count 8 --log "$work/eight.csv"
eight_wall=$wall eight_cpu=$cpu
eight_ok=$(grep -c '"ok"' "$work/eight.csv" || true)

# --- twenty ports waiting ------------------------------------------------------------
mkdir "$work/idle"
: >"$work/idle/name.n"
for n in $(seq 20); do
    start_sim "idle$n" --silent
    printf 'COM%d=%s\r\n' "$n" "$device" >>"$work/idle/name.n"
done
(cd "$work/idle" && exec "$cli" provision "$work/room.HB362" >/dev/null 2>&1) &
station=$!
pids+=($station)
sleep 3 # every port opened and probing
c0=$(cpu_of "$station")
sleep "$idle_seconds"
c1=$(cpu_of "$station")
kill -INT "$station"
wait "$station" 2>/dev/null || true
idle_share=$(awk -v a="$c0" -v b="$c1" -v s="$idle_seconds" 'BEGIN { printf "%.2f %%", 100 * (b - a) / s }')

# --- swaps over minutes: memory stays flat ------------------------------------------
# A simulator of its own that reads its commands from a FIFO of its own.
mkdir "$work/swap"
swap_in=$work/swap.in
mkfifo "$swap_in"
"$sim" --log "$work/swap.log" <"$swap_in" >"$work/swap.out" 2>&1 &
pids+=($!)
exec 5>"$swap_in"
for _ in $(seq 100); do [ -s "$work/swap.out" ] && break; sleep 0.05; done
printf 'COM1=%s\r\n' "$(head -n1 "$work/swap.out")" >"$work/swap/name.n"
(cd "$work/swap" && exec "$cli" provision "$work/room.HB362" --log "$work/swap.csv" >/dev/null 2>&1) &
station=$!
pids+=($station)
rss() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
end=$((SECONDS + swap_minutes * 60))
rss_first=""
while [ $SECONDS -lt $end ]; do
    sleep 4 # provisioned meanwhile
    [ -z "$rss_first" ] && rss_first=$(rss "$station")
    echo "silent on" >&5
    sleep 4 # gone
    echo "load $work/room.HB362" >&5
    echo "silent off" >&5
done
sleep 4
rss_last=$(rss "$station")
swaps=$(($(wc -l <"$work/swap.csv") - 1))
kill -INT "$station"
wait "$station" 2>/dev/null || true

model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
echo "hb362 provisioning station, $(date +%Y-%m-%d), $(nproc) cores${model:+ ($model)}"
echo
row "measure" "line/goal" "measured" "ratio"
row "--------------------------------------------" "-----------" "------------" "------"
row "one controller, first answer to ok (1)" "$line_s s" "$one_s s" "$(ratio "$one_s" "$line_s")"
row "one controller, whole run (2)" "-" "$one_wall s" "-"
row "eight controllers at once, whole run (2)" "$one_wall s" "$eight_wall s" \
    "$(ratio "$eight_wall" "$one_wall")"
row "eight at once: controllers ok" "8" "$eight_ok" "-"
row "station CPU, 20 ports waiting (3)" "< 5 %" "$idle_share" "-"
row "resident memory, first swap / last (4)" "flat" "$rss_first / $rss_last MB" "-"
row "controllers provisioned in the swap run" "-" "$swaps" "-"
echo
echo "CPU s: one run $one_cpu, eight at once $eight_cpu"
