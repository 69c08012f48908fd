#!/usr/bin/env bash
# The test command of this repository: installs what is missing, checks that the C++
# sources are formatted as .clang-format says, builds everything with warnings as
# errors, runs the whole CTest suite and checks the Debian package.
# .ci/run adds the sanitizer build of the suite and a short fuzzing pass.
#
# BUILD_DIR (default build) changes the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh clang-format-14

# The formatting, checked first: it takes seconds. clang-format-14 because another
# version formats a few constructs differently; `clang-format-14 -i FILE` fixes a file
# it names.
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'fuzz/*.cpp' 'fuzz/*.h' 'bench/*.cpp' 'bench/*.h' |
    xargs -0 clang-format-14 --dry-run --Werror

build=${BUILD_DIR:-build}
cmake --preset default -B "$build"
cmake --build "$build" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The Debian package: built, unpacked into a temporary root and checked.
bash packaging/check_package.sh "$build"
