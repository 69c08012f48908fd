#!/usr/bin/env bash
# Builds hb362.exe, hb362-station.exe and hb362-cli.exe for 64-bit Windows on this
# Debian machine and writes
#   dist/hb362-windows-x64.zip          the programs at its root, for those who may not
#                                       install programs;
#   dist/hb362-setup-<version>-x64.exe  the installer (NSIS, packaging/windows/hb362.nsi).
# Both hold the Chinese guide as HTML (README.zh-CN.html with its pictures in docs/).
# The programs are linked statically (Qt and the MinGW runtime), so they run on a clean
# Windows.
#
# The first run builds a static Qt 6.4.2 for MinGW-w64 (qtbase from Debian's source
# package, Qt Serial Port from HB362_QTSERIALPORT_SRC) into HB362_QT_MINGW; that takes
# about half an hour on two free cores. Later runs reuse it and take about a minute.
#
#   HB362_QT_MINGW          the Qt prefix (default ~/.cache/hb362/qt-6.4.2-mingw64)
#   HB362_QTSERIALPORT_SRC  the Qt Serial Port 6.4.2 source tarball (default: the copy
#                           in shared/vendor beside the repository; when there is none,
#                           Debian's qt6-serialport source package)
#   HB362_JOBS              parallel build jobs (default 2)
#   BUILD_DIR               the Windows build folder (default build-windows)
#
# The Qt build's own output goes to a log in the cache folder; the script says where.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

qt_version=6.4.2
cache=${HB362_CACHE:-$HOME/.cache/hb362}
prefix=${HB362_QT_MINGW:-$cache/qt-$qt_version-mingw64}
serialport_tarball=qtserialport-everywhere-src-$qt_version.tar.xz
serialport_src=${HB362_QTSERIALPORT_SRC:-}
if [ -z "$serialport_src" ]; then
    # shared/ sits beside the clone (or beside the folder of work trees).
    for dir in "$root/../shared/vendor" "$root/../../shared/vendor"; do
        [ -f "$dir/$serialport_tarball" ] && { serialport_src=$dir/$serialport_tarball; break; }
    done
fi
jobs=${HB362_JOBS:-2}
build=${BUILD_DIR:-build-windows}
toolchain=$root/scripts/windows/mingw-w64-x86_64.cmake
work=$cache/work
logs=$cache/logs

# nsis: the installer; icoutils: the programs' .ico from the PNG icons; cmark-gfm: the
# guide as HTML; qt6-l10n-tools and qt6-tools-dev: the host's lrelease and its CMake
# package, which the cross build uses for translations.
bash scripts/deps.sh g++-mingw-w64-x86-64-posix ninja-build xz-utils zip unzip patch \
    qt6-translations-l10n googletest nsis icoutils cmark-gfm qt6-l10n-tools qt6-tools-dev

mkdir -p "$work" "$logs"
started=$(date +%s)
say() { echo "[windows.sh $(($(date +%s) - started))s] $*"; }

# Runs a long step with its output in a log; shows the log's end when it fails.
logged() {
    local log=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        echo "Failed: $*" >&2
        tail -n 40 "$log" >&2
        echo "Whole log: $log" >&2
        exit 1
    fi
}

# Debian's source packages, fetched through a private apt configuration so that the
# system's own source lists stay untouched: the system's Debian sources, as source lists.
apt_opts=()
prepare_source_lists() {
    [ ${#apt_opts[@]} -eq 0 ] || return 0
    rm -rf "$work/apt"
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb .*/debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            >"$work/apt/sources.list" || true
    fi
    touch "$work/apt/sources.list"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -qE '^URIs:.*/debian(-security)?/?$' "$f" || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/$(basename "$f")"
    done
    apt_opts=(-o "Dir::Etc::sourcelist=$work/apt/sources.list"
              -o "Dir::Etc::sourceparts=$work/apt/parts"
              -o "Dir::State::Lists=$work/apt/lists"
              -o "Dir::Cache=$work/apt/cache"
              -o "APT::Sandbox::User=root")
    logged "$logs/apt-source.log" apt-get "${apt_opts[@]}" update
}

# Fetches and unpacks source package $1 into folder $2 and checks it is Qt $qt_version.
fetch_source() {
    local package=$1 dest=$2
    rm -rf "$dest"
    mkdir -p "$dest"
    prepare_source_lists
    say "fetching the $package source package"
    (cd "$dest" && logged "$logs/apt-source.log" apt-get "${apt_opts[@]}" source "$package")
    if ! compgen -G "$dest/$package-$qt_version*" >/dev/null; then
        echo "Debian's $package source is not Qt $qt_version: $(ls "$dest")" >&2
        exit 1
    fi
}

fetch_qtbase_source() {
    local dest=$work/qtbase-src
    [ -f "$dest/.complete" ] && return
    fetch_source qt6-base "$dest"
    touch "$dest/.complete"
}

build_qtbase() {
    if [ -f "$prefix/.qtbase-complete" ]; then
        say "reusing the static Qt in $prefix"
        return
    fi
    fetch_qtbase_source
    local src
    src=$(find "$work/qtbase-src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$src" ] || { echo "No qt6-base source in $work/qtbase-src" >&2; exit 1; }
    local dir=$work/qtbase-build
    rm -rf "$dir"
    mkdir -p "$dir"
    say "building the static qtbase for MinGW (log: $logs/qtbase-build.log)"
    : >"$logs/qtbase-build.log"
    # Debian's tarball lacks wintab.h, so tablet events are off.
    (cd "$dir" && logged "$logs/qtbase-build.log" "$src/configure" \
        -release -static -static-runtime -prefix "$prefix" -qt-host-path /usr \
        -xplatform win32-g++ -nomake tests -nomake examples -no-opengl \
        -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz \
        -no-feature-sql -no-dbus -no-icu -no-feature-tabletevent -- \
        -G Ninja "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    (cd "$dir" && logged "$logs/qtbase-build.log" cmake -DFEATURE_tabletevent=OFF .)
    (cd "$dir" && logged "$logs/qtbase-build.log" cmake --build . --parallel "$jobs")
    (cd "$dir" && logged "$logs/qtbase-build.log" cmake --install .)
    touch "$prefix/.qtbase-complete"
    say "qtbase installed in $prefix"
}

# Qt Serial Port, with the patches in scripts/windows/ applied. A change to a patch
# rebuilds it.
build_serialport() {
    local patches stamp
    shopt -s nullglob
    patches=("$root"/scripts/windows/qtserialport-*.patch)
    shopt -u nullglob
    stamp=$(cat /dev/null "${patches[@]}" | sha256sum | cut -c1-16)
    if [ -f "$prefix/.serialport-$stamp" ]; then
        say "reusing Qt Serial Port"
        return
    fi
    local src_dir=$work/qtserialport-src
    rm -rf "$src_dir" "$work/qtserialport-build"
    mkdir -p "$src_dir" "$work/qtserialport-build"
    if [ -n "$serialport_src" ]; then
        tar -xf "$serialport_src" -C "$src_dir" --strip-components=1
    else
        fetch_source qt6-serialport "$work/qtserialport-deb"
        cp -a "$(find "$work/qtserialport-deb" -mindepth 1 -maxdepth 1 -type d | head -n 1)"/. "$src_dir"
    fi
    local p
    for p in "${patches[@]}"; do
        say "applying $(basename "$p")"
        patch -d "$src_dir" -p1 --forward --quiet <"$p"
    done
    say "building Qt Serial Port (log: $logs/qtserialport.log)"
    : >"$logs/qtserialport.log"
    (cd "$work/qtserialport-build" &&
        logged "$logs/qtserialport.log" "$prefix/bin/qt-configure-module" "$src_dir" \
            -- "-DQT_CHAINLOAD_TOOLCHAIN_FILE=$toolchain" &&
        logged "$logs/qtserialport.log" cmake --build . --parallel "$jobs" &&
        logged "$logs/qtserialport.log" cmake --install .)
    rm -f "$prefix"/.serialport-*
    touch "$prefix/.serialport-$stamp"
}

build_programs() {
    say "building hb362.exe, hb362-station.exe and hb362-cli.exe in $build"
    # With GoogleTest's sources, so that scripts/windows-smoke.sh can build the
    # parameter tests in the same folder.
    # The static Qt remembers the MinGW toolchain file by the path of the checkout that
    # built it; this checkout's own copy is named, so that a cached Qt serves any clone.
    "$prefix/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        "-DQT_CHAINLOAD_TOOLCHAIN_FILE=$toolchain" -DHB362_WERROR=ON -DHB362_PROGRAMS_ONLY=ON -DHB362_GTEST_SOURCE_DIR=/usr/src/googletest \
        >/dev/null
    cmake --build "$build" --parallel "$jobs" --target hb362 hb362-station hb362-cli
}

# The version, from the one place it is set (project() in CMakeLists.txt).
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"
}

# The Chinese guide as one HTML page, rendered by cmark-gfm (GitHub's Markdown: the
# guide's tables), with the pictures it shows in docs/ beside it. Into folder $1.
write_guide() {
    local dest=$1 picture
    mkdir -p "$dest/docs"
    {
        printf '<!DOCTYPE html>\n<html lang="zh-CN">\n<head>\n<meta charset="utf-8">\n'
        printf '<title>HB362 电脑调试系统 使用指南</title>\n<style>\n'
        cat packaging/windows/guide.css
        printf '</style>\n</head>\n<body>\n'
        cmark-gfm --extension table --extension autolink --extension strikethrough \
            README.zh-CN.md
        printf '</body>\n</html>\n'
    } >"$dest/README.zh-CN.html"
    for picture in $(grep -o '](docs/[A-Za-z0-9._-]*\.png)' README.zh-CN.md | sed 's/^](//; s/)$//' | sort -u); do
        cp "$picture" "$dest/docs/"
    done
}

# The programs at the zip's root, with Qt's Chinese texts in translations/ beside them
# (where they look for them; Debian's catalogs are the same for every platform) and the
# guide. The installer installs the same folder.
stage_files() {
    stage=$(cd "$build" && pwd)/zip
    rm -rf "$stage"
    mkdir -p "$stage/translations" dist
    cp "$build/src/app/hb362.exe" "$build/src/station_app/hb362-station.exe" "$build/src/cli/hb362-cli.exe" "$stage/"
    x86_64-w64-mingw32-strip "$stage"/*.exe
    cp /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qtserialport_zh_CN.qm \
        "$stage/translations/"
    write_guide "$stage"
}

write_zip() {
    rm -f dist/hb362-windows-x64.zip
    (cd "$stage" && zip -q -9 -r "$root/dist/hb362-windows-x64.zip" hb362.exe hb362-station.exe hb362-cli.exe \
        translations README.zh-CN.html docs)
    say "wrote dist/hb362-windows-x64.zip ($(stat -c %s dist/hb362-windows-x64.zip) bytes)"
    unzip -l dist/hb362-windows-x64.zip
}

# The installer. Its file list comes from the staging folder: one list for installing
# and removing, so the uninstaller takes away exactly what was put there.
write_installer() {
    local version nsis file dir
    nsis=$(cd "$build" && pwd)/nsis
    version=$(project_version)
    [ -n "$version" ] || { echo "No project version in $build/CMakeCache.txt" >&2; exit 1; }
    rm -rf "$nsis"
    mkdir -p "$nsis"
    local files=() dirs=()
    while IFS= read -r file; do files+=("$file"); done < <(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    while IFS= read -r dir; do dirs+=("$dir"); done < <(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r)
    {
        echo '; Written by scripts/windows.sh from the staging folder.'
        echo '!macro HB362_INSTALL_FILES'
        for file in "${files[@]}"; do
            dir=$(dirname "$file")
            if [ "$dir" = . ]; then echo '  SetOutPath "$INSTDIR"'; else echo "  SetOutPath \"\$INSTDIR\\${dir//\//\\}\""; fi
            echo "  File \"$stage/$file\""
        done
        echo '!macroend'
        echo '!macro HB362_REMOVE_FILES'
        for file in "${files[@]}"; do echo "  Delete \"\$INSTDIR\\${file//\//\\}\""; done
        for dir in "${dirs[@]}"; do echo "  RMDir \"\$INSTDIR\\${dir//\//\\}\""; done
        echo '!macroend'
    } >"$nsis/files.nsh"
    local setup=dist/hb362-setup-$version-x64.exe
    rm -f "$setup"
    # Windows' version numbers have four parts.
    local version4
    version4=$(echo "$version.0.0.0" | cut -d. -f1-4)
    logged "$logs/makensis.log" makensis -V2 -INPUTCHARSET UTF8 -WX "-DVERSION=$version" \
        "-DVERSION4=$version4" \
        "-DFILES_NSH=$nsis/files.nsh" "-DICON=$(cd "$build" && pwd)/packaging/windows/hb362.ico" \
        "-DOUTFILE=$root/$setup" packaging/windows/hb362.nsi
    say "wrote $setup ($(stat -c %s "$setup") bytes)"
}

build_qtbase
build_serialport
build_programs
stage_files
write_zip
write_installer
