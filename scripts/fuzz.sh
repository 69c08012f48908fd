#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer, ASan and UBSan) in build-fuzz and
# runs each for SECONDS (default 10) on a scratch copy of its seed corpus, so the
# committed corpus stays as it is. Prints per target the executions, the executions per
# second, the executions per CPU second (what the target does on a machine of its own)
# and the result; a failing target leaves its input in build-fuzz/findings/<target>/
# and the script exits with 1.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# FUZZ_BUILD_DIR and JOBS (default 2) change the build folder and the parallelism.
# KEEP_CORPUS=1 merges what a run found into fuzz/corpus/<target>/ (libFuzzer's
# -merge=1: only inputs that reach something the corpus does not yet), to be committed
# after a long run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/deps.sh clang-14 libclang-rt-14-dev

seconds=${1:-10}
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parameter_file settings_file set_forms byte_text_blocks dispatch)

build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${JOBS:-2}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Qt is built without frame pointers, so allocation stacks unwound through it are
# partly garbage: each is new to ASan's stack store, which then costs most of the time
# and grows without end. Without them a run is 2-3 times faster; to see where a finding
# was allocated, run its input again by hand with the default options:
#   ASAN_OPTIONS=detect_leaks=1 build-fuzz/fuzz_<target> build-fuzz/findings/<target>/crash-…
export ASAN_OPTIONS="detect_leaks=1:malloc_context_size=0:quarantine_size_mb=64"
export QT_QPA_PLATFORM=offscreen

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
printf '%-18s %12s %8s %10s  %s\n' target executions per-s per-cpu-s result
TIMEFORMAT='%U %S' # what `time` prints: the user and system seconds of the run
for t in "${targets[@]}"; do
    corpus=$scratch/$t
    mkdir -p "$corpus"
    cp -r "fuzz/corpus/$t/." "$corpus/"
    findings=$root/$build/findings/$t
    mkdir -p "$findings"
    log=$root/$build/findings/$t.log
    args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=30
          -artifact_prefix="$findings/")
    [ -f "fuzz/dict/$t.dict" ] && args+=(-dict="fuzz/dict/$t.dict")
    if { time "$build/fuzz_$t" "${args[@]}" "$corpus" >"$log" 2>&1; } 2>"$log.cpu"; then
        result=ok
    else
        result="FAILED (see $log)"
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    per_cpu=$(awk -v runs="${runs:-0}" '{ cpu = $1 + $2 } END { print (cpu > 0 ? int(runs / cpu) : "?") }' "$log.cpu")
    printf '%-18s %12s %8s %10s  %s\n' "$t" "${runs:-?}" "$(( ${runs:-0} / seconds ))" "$per_cpu" "$result"
    if [ "${KEEP_CORPUS:-0}" = 1 ] && [ "$result" = ok ]; then
        before=$(find "fuzz/corpus/$t" -type f | wc -l)
        "$build/fuzz_$t" -merge=1 "fuzz/corpus/$t" "$corpus" >"$log.merge" 2>&1
        echo "  kept $(( $(find "fuzz/corpus/$t" -type f | wc -l) - before )) new inputs in fuzz/corpus/$t"
    fi
done
exit $failed
