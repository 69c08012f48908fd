#!/usr/bin/env bash
# One whole session of the main window under valgrind's memcheck: start, connect to
# hb362-sim, upload, change codes on every page, download, save, load, rename, close
# (tools/session-driver). Exits non-zero when the session failed or memcheck found a
# definite leak or an invalid access (status 99). Leaks and errors whose first frame
# above the allocator lies inside Qt, fontconfig or the C library are suppressed by
# scripts/valgrind.supp: they are not ours to mend. Not part of CTest: under memcheck
# the session takes minutes.
#
#   scripts/valgrind_session.sh
#
# VALGRIND_BUILD_DIR (default build-valgrind), VALGRIND_BUILD_TYPE (default Debug, so
# that the stacks show every frame) and JOBS (default 2) change the build.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v valgrind >/dev/null || {
    echo "valgrind is not installed (apt-get install valgrind)" >&2
    exit 2
}

build=${VALGRIND_BUILD_DIR:-build-valgrind}
type=${VALGRIND_BUILD_TYPE:-Debug}
jobs=${JOBS:-2}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$build" -j"$jobs" --target hb362-session-driver hb362-sim

log=$build/valgrind-session.log
export QT_QPA_PLATFORM=offscreen
echo "running the session under memcheck (log: $log) ..."
# The simulator is a child process and is not traced.
status=0
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,possible \
    --errors-for-leak-kinds=definite --track-origins=yes --num-callers=40 \
    --suppressions=scripts/valgrind.supp --error-exitcode=99 \
    --fullpath-after= --log-file="$log" \
    "$build/tools/session-driver/hb362-session-driver" || status=$?
grep -E "LEAK SUMMARY|definitely lost|indirectly lost|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== //' || true
case $status in
0) echo "memcheck: no errors, no definite leaks" ;;
99) echo "memcheck found errors or definite leaks: see $log" >&2 ;;
*) echo "the session itself failed (exit status $status)" >&2 ;;
esac
exit $status
