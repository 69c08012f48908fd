#!/usr/bin/env bash
# Builds the tool and starts it against the simulated controller, with no hardware:
# hb362-sim answers on a pseudo-terminal, and a fresh working folder's "name.n" maps
# port 1 to it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target hb362 hb362-sim

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: this is a desktop program and needs a graphical session." >&2
    echo "Run it from a desktop terminal, or under a virtual X server:" >&2
    echo "    xvfb-run -a bash scripts/try.sh" >&2
    exit 1
fi

work=$(mktemp -d /tmp/hb362-try.XXXXXX)
coproc SIM { exec "$root/$build/tools/hb362-sim/hb362-sim" --log "$work/sim.log"; }
read -r device <&"${SIM[0]}"
trap 'kill "$SIM_PID" 2>/dev/null || true' EXIT
printf 'COM1=%s\r\n' "$device" > "$work/name.n"
echo "Simulated controller on $device; working folder $work"
cd "$work"
"$root/$build/src/app/hb362"
