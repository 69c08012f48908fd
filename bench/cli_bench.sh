#!/usr/bin/env bash
# Benchmarks of hb362-cli, the port scan and the window program hb362 against
# hb362-sim, printed as one table. Builds what it needs in BUILD_DIR (default
# build-bench, Release). Takes a bit over a minute: the scan of 20 silent ports
# alone has a floor of 42 s. Needs Xvfb for the window's memory row (scripts/deps.sh
# installs it). Not part of CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
jobs=${JOBS:-2}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target hb362 hb362-cli hb362-sim serial_bench -j"$jobs" >/dev/null
cli=$build/src/cli/hb362-cli
sim=$build/tools/hb362-sim/hb362-sim
window=$build/src/app/hb362

# shellcheck source=bench/sims.sh
source "$root/bench/sims.sh"

c++ -std=c++20 -O2 -Wall -Wextra -o "$work/press_return" "$root/bench/press_return.cpp" -ldl

# wait_log NAME TEXT SECONDS: until the simulator's log holds TEXT.
wait_log() {
    for _ in $(seq $(($3 * 20))); do
        grep -q -- "$2" "$work/$1.log" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "no \"$2\" in $1.log after $3 s" >&2
    return 1
}

# span LOG FIRST: from the program's FIRST command (e.g. "F5 09") to its release
# "F5 04": "<seconds> <bytes on the line both ways>".
span() {
    awk -v first="$2" '
        $2 == "RX" && !t0 && substr($0, index($0, "RX ") + 3) == first " " { t0 = $1 }
        t0 && $2 == "RX" && NF == 4 && $3 == "F5" && $4 == "04" { printf "%.3f %d\n", ($1 - t0) / 1000, bytes; exit }
        t0 && ($2 == "RX" || $2 == "TX") { bytes += NF - 2 }' "$1"
}

row() { printf '| %-46s | %11s | %16s | %6s | %6s |\n' "$@"; }
ratio() { awk -v m="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.2f", m / f; else printf "-" }'; }

# --- transfers at 19200 baud, the simulator pacing its bytes at the line rate ------
start_sim paced --pace
mkdir "$work/t"
printf 'COM1=%s\r\n' "$device" >"$work/t/name.n"

timed "$work/t" "$cli" upload --port 1 -o set.HB362
upload_cpu=$cpu
read -r upload_s upload_bytes <<<"$(span "$work/paced.log" "F5 09")"
mark=$(wc -l <"$work/paced.log")

timed "$work/t" "$cli" download set.HB362 --port 1
download_cpu=$cpu
tail -n +"$((mark + 1))" "$work/paced.log" >"$work/download.log"
read -r download_s download_bytes <<<"$(span "$work/download.log" "F5 08")"

line() { awk -v b="$1" 'BEGIN { printf "%.3f", b * 11 / 19200 }'; } # 8N2: 11 bits a byte
upload_line=$(line "$upload_bytes")
download_line=$(line "$download_bytes")

cli_rss="-"
if [ -x /usr/bin/time ]; then
    (cd "$work/t" && /usr/bin/time -f '%M' -o "$work/rss" "$cli" upload --port 1 -o again.HB362 \
        >/dev/null 2>&1) || true
    cli_rss=$(awk '{ printf "%.1f MB", $1 / 1024 }' "$work/rss")
fi

# --- the cost of an idle 1 s wait (the serial link's own bench) --------------------
idle=$(QT_QPA_PLATFORM=offscreen "$build/bench/serial_bench" 3 2>/dev/null |
    awk -F'|' '/DelayMs\(1000\)/ { gsub(/^ +| +$/, "", $3); print $3; exit }')
idle=${idle:-n/a}

# --- the scan with 0, 1 and 20 silent ports ----------------------------------------
silent=()
for n in $(seq 20); do
    start_sim "silent$n" --silent
    silent+=("$device")
done
scan() { # scan N: ports 1..N are silent simulators; N = 0 lists one port that is not there
    local dir=$work/scan$1
    mkdir -p "$dir"
    if [ "$1" -eq 0 ]; then
        printf 'COM1=/dev/hb362-bench-none\r\n' >"$dir/name.n"
    else
        : >"$dir/name.n"
        for n in $(seq "$1"); do printf 'COM%d=%s\r\n' "$n" "${silent[$((n - 1))]}" >>"$dir/name.n"; done
    fi
    timed "$dir" "$cli" detect --sequential
}
scan 0
scan0_wall=$wall scan0_cpu=$cpu
scan 1
scan1_wall=$wall scan1_cpu=$cpu
scan 20
scan20_wall=$wall scan20_cpu=$cpu

# --- peak memory of the window program after a full connect and upload -------------
window_rss="n/a (no Xvfb)"
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    display=":$(head -n1 "$work/display")"
    start_sim window
    mkdir "$work/w"
    printf 'COM1=%s\r\n' "$device" >"$work/w/name.n"
    (cd "$work/w" && DISPLAY=$display exec "$window") >/dev/null 2>&1 &
    wpid=$!
    pids+=($wpid)
    window_rss="n/a (the window did not connect)"
    if wait_log window "probe at 9600 answered" 30; then
        # Close "连接成功！" as a person would; the version request and the upload follow.
        for _ in $(seq 60); do
            grep -q "RX F5 BB" "$work/window.log" && break
            DISPLAY=$display "$work/press_return" || true
            sleep 0.25
        done
        if wait_log window "upload complete" 30; then
            sleep 1 # the page shown anew and "上传成功" on screen
            window_rss=$(awk '/^VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$wpid/status")
        fi
    fi
    kill -TERM "$wpid" 2>/dev/null || true
fi

# --- the table ----------------------------------------------------------------------
model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
echo "hb362 benchmarks, $(date +%Y-%m-%d), $(nproc) cores${model:+ ($model)}"
echo
row "measure" "line/floor" "measured" "ratio" "CPU s"
row "----------------------------------------------" "-----------" "----------------" "------" "------"
row "upload at 19200 baud, $upload_bytes bytes (1)" "$upload_line s" "$upload_s s" \
    "$(ratio "$upload_s" "$upload_line")" "$upload_cpu"
row "download at 19200 baud, $download_bytes bytes (2)" "$download_line s" "$download_s s" \
    "$(ratio "$download_s" "$download_line")" "$download_cpu"
row "idle DelayMs(1000), CPU share (3)" "-" "$idle" "-" "-"
row "scan, 0 silent ports (4)" "0.000 s" "$scan0_wall s" "-" "$scan0_cpu"
row "scan, 1 silent port" "2.100 s" "$scan1_wall s" "$(ratio "$scan1_wall" 2.1)" "$scan1_cpu"
row "scan, 20 silent ports" "42.000 s" "$scan20_wall s" "$(ratio "$scan20_wall" 42)" "$scan20_cpu"
row "hb362 peak memory after connect + upload (5)" "-" "$window_rss" "-" "-"
row "hb362-cli peak memory, upload" "-" "$cli_rss" "-" "-"
echo
echo "(1) From the program's F5 09 to its release F5 04, read from the simulator's log;"
echo "    line time = the bytes both ways at 11 bits a byte (8N2). CPU s: the whole"
echo "    hb362-cli run (start, 100 ms before the transfer, release), user + system."
echo "(2) From F5 08 to the release; the simulator takes the program's bytes at the"
echo "    line rate. The measured time includes the fixed 100 ms wait for the answer"
echo "    to F5 08, which the line time does not."
echo "(3) From bench/serial_bench.sh: CPU used by the process during one idle 1 s wait."
echo "(4) The scan one port after another (detect --sequential, as the window scans)."
echo "    Floor: 0.3 s per probe, seven probes per port that opens; the scan's whole"
echo "    hb362-cli run, wall time. bench/scan_bench.sh measures the scan at once."
echo "(5) VmHWM of the window program under Xvfb, after the upload that follows the"
echo "    connection; ended with SIGTERM."
