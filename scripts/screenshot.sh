#!/usr/bin/env bash
# Saves docs/main-window.png and docs/key-picker.png: builds hb362-screenshot, which
# shows the main window in a fresh working folder under a virtual X server (Xvfb),
# grabs it, then chooses the keyboard page, opens the key picker from code box 1 and
# grabs it again. Then docs/main-window-150.png: the window at 150 % on a 1920x1080
# laptop screen less its taskbar (1920x1008, 1280x672 at 150 %), where it is drawn
# smaller to fit. Then docs/station-running.png and docs/station-done.png: the
# station window on a 1366x768 laptop screen against three simulated controllers,
# mid-run (done, failed, downloading) and at the end. Installs Xvfb and the CJK fonts
# first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target hb362-screenshot hb362-station-screenshot hb362-sim

mkdir -p docs
work=$(mktemp -d /tmp/hb362-shot.XXXXXX)
trap 'rm -rf "$work"' EXIT
# No name.n in the folder: the window shows its defaults.
cd "$work"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    "$root/$build/tools/screenshot/hb362-screenshot" \
    "$root/docs/main-window.png" "$root/docs/key-picker.png"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1920x1008x24 -dpi 96" \
    "$root/$build/tools/screenshot/hb362-screenshot" --scale 1.5 \
    "$root/docs/main-window-150.png"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96" \
    "$root/$build/tools/screenshot/hb362-station-screenshot" "$root/$build/tools/hb362-sim/hb362-sim" \
    "$root/docs/station-running.png" "$root/docs/station-done.png"
echo "Saved docs/main-window.png, docs/key-picker.png, docs/main-window-150.png," \
    "docs/station-running.png and docs/station-done.png"
