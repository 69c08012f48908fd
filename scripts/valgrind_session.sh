#!/usr/bin/env bash
# One whole session of the main window under valgrind's memcheck: start, connect to
# hb362-sim, upload, change codes on every page, download, save, load, rename, close
# (tools/session-driver). Prints the leak summary and the errors, and exits non-zero
# when the session failed or memcheck found a definite leak or an invalid access in
# our own code. Leaks and errors that lie wholly inside Qt, fontconfig or the C
# library are listed but not counted: they are not ours to mend. Not part of CTest:
# under memcheck the session takes minutes.
#
#   scripts/valgrind_session.sh
#
# VALGRIND_BUILD_DIR (default build-valgrind), VALGRIND_BUILD_TYPE (default Debug, so
# that the stacks show every frame) and JOBS (default 2) change the build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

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
set +e
# The simulator is a child process and is not traced.
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,possible \
    --errors-for-leak-kinds=definite --track-origins=yes --num-callers=40 \
    --fullpath-after= --log-file="$log" \
    "$build/tools/session-driver/hb362-session-driver"
session=$?
set -e

python3 - "$log" "$root" "$session" <<'EOF'
import re
import sys

log, root, session = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(log, encoding="utf-8", errors="replace").read()
lines = [re.sub(r"^==\d+== ?", "", l) for l in text.splitlines()]

# Error records are blocks of lines separated by blank lines; the first line says
# what happened, the "at"/"by" lines are the stack, innermost first.
blocks, current = [], []
for line in lines:
    if line.strip():
        current.append(line)
    elif current:
        blocks.append(current)
        current = []
if current:
    blocks.append(current)

# Frames below the code that made the call: the allocator, the C library's memory,
# string and system-call routines.
LOW = ("vgpreload_memcheck", "operator new", "operator delete", "/libc.so", "ld-linux",
       "sysdeps/", "string/", "malloc", "calloc", "realloc", "memalign", "free (")

def frames(block):
    return [l.strip() for l in block if re.match(r"\s+(at|by) 0x", l)]

def is_ours(frame):
    return (root + "/") in frame or "hb362::" in frame

# The code that did it: the first frame above the allocator and the C library.
def first_real(fs):
    for f in fs:
        if not any(a in f for a in LOW):
            return f
    return ""

KINDS = ("Invalid read", "Invalid write", "Invalid free", "Mismatched free",
         "Conditional jump", "Use of uninitialised", "Syscall param", "Source and destination overlap",
         "definitely lost")
counted, listed = [], []
for block in blocks:
    head = block[0]
    if not any(k in head for k in KINDS):
        continue
    # A leak is ours when the code that asked for the memory is ours; an invalid
    # access when the code that made it (or handed the bad pointer to the C library)
    # is ours. Qt's own (forkfd's waitid with no info buffer, for one) are listed.
    ours = is_ours(first_real(frames(block)))
    (counted if ours else listed).append(block)

def show(block, n=12):
    print("    " + "\n    ".join(block[:n]))

for i, line in enumerate(lines):
    if line.startswith("LEAK SUMMARY"):
        print("\n".join(lines[i:i + 6]))
    elif line.startswith("ERROR SUMMARY"):
        print(line)
print(f"\nerrors and definite leaks in our code: {len(counted)}")
for b in counted:
    show(b, 40)
print(f"errors and definite leaks inside other libraries (not counted): {len(listed)}")
for b in listed:
    show(b)
if session != 0:
    print(f"\nthe session itself failed (exit status {session})")
sys.exit(1 if counted or session != 0 else 0)
EOF
