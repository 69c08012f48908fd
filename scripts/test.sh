#!/usr/bin/env bash
# Builds everything and runs every test: the one test command of this repository.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHB362_WERROR=ON
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The Debian package: built, unpacked into a temporary root and checked.
bash packaging/check_package.sh "$build"
# Every reader of outside input under libFuzzer for a few seconds each.
bash scripts/fuzz.sh 5
# The whole suite once more, built with AddressSanitizer, LeakSanitizer and UBSan.
bash scripts/sanitize.sh
