#!/usr/bin/env bash
# Builds the whole project (program, tools, every test) with AddressSanitizer, its leak
# checker and UndefinedBehaviorSanitizer in build-asan, and runs whatever CTest knows
# there. Any report ends the test that made it, so CTest shows it as failed.
#
#   scripts/sanitize.sh [ctest arguments, e.g. -R params]
#
# ASAN_BUILD_DIR and JOBS (default 2) change the build folder and the parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/deps.sh

build=${ASAN_BUILD_DIR:-build-asan}
jobs=${JOBS:-2}

# The build runs test programs too (test discovery), so the options hold for it as well.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

cmake --preset asan -B "$build"
cmake --build "$build" -j"$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
