#!/usr/bin/env bash
# Saves docs/main-window.png and docs/key-picker.png: builds hb362-screenshot, which
# shows the main window in a fresh working folder under a virtual X server (Xvfb),
# grabs it, then chooses the keyboard page, opens the key picker from code box 1 and
# grabs it again. Installs Xvfb and the CJK fonts first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target hb362-screenshot

mkdir -p docs
work=$(mktemp -d /tmp/hb362-shot.XXXXXX)
trap 'rm -rf "$work"' EXIT
# No name.n in the folder: the window shows its defaults.
cd "$work"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    "$root/$build/tools/screenshot/hb362-screenshot" \
    "$root/docs/main-window.png" "$root/docs/key-picker.png"
echo "Saved docs/main-window.png and docs/key-picker.png"
