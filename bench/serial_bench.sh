#!/bin/sh
# Serial link benchmarks against hb362-sim. Builds what it needs in BUILD_DIR
# (default build-bench, Release) and prints a table. Optional argument: the number
# of 496-byte blocks for the latency median (default 50).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target serial_bench hb362-sim -j2 >/dev/null
QT_QPA_PLATFORM=offscreen exec "$build/bench/serial_bench" "$@"
