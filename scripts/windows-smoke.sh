#!/usr/bin/env bash
# Proves the Windows build under Wine against the simulated controller, running the
# programs as dist/hb362-windows-x64.zip ships them:
#   1. the parameter tests (GBK files, blocks, settings) built as a Windows program;
#   2. hb362-cli.exe detect, upload (byte for byte the file the Linux build writes for
#      the same set), download --verify and monitor ended by Ctrl-C, with COM1
#      mapped to hb362-sim's pseudo-terminal in Wine's registry;
#   3. hb362.exe under a virtual X server: it finds the controller ("连接成功！"),
#      uploads the set ("上传成功"), and releases the controller and the port when its
#      exit button is pressed. Saves docs/windows-wine.png on the way;
#   4. the installer: a silent install (/S) into Program Files with its Start-menu
#      entries, version resources and icons in every program, the .HB362 association
#      and the uninstall entry in the registry; a room file opened through the
#      association (ShellExecute, as a double-click) is loaded by hb362.exe after it
#      connected, and its set is what 下载当前参数 writes to the controller;
#      hb362-station.exe, as installed, writes its template to the controller and logs
#      an ok row in its CSV file, then closes on WM_CLOSE after 确定, releasing the
#      port; a silent uninstall removes the programs, the shortcuts and the keys and
#      leaves the user's 文档\HB362 alone.
# Builds (or reuses) everything through scripts/windows.sh first. Every step has a
# time limit; the script ends with "N passed, N failed" and fails when any step did.
#
#   HB362_WINEPREFIX  the Wine prefix (default ~/.cache/hb362/wine; made on first use)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/deps.sh wine wine64 xvfb xauth xdotool x11-apps imagemagick libc-bin
bash scripts/windows.sh

cache=${HB362_CACHE:-$HOME/.cache/hb362}
wbuild=$root/${BUILD_DIR:-build-windows}
lbuild=$root/${LINUX_BUILD_DIR:-build}
jobs=${HB362_JOBS:-2}

cmake -S . -B "$lbuild" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$lbuild" --parallel "$jobs" --target hb362-sim hb362-cli >/dev/null
cmake --build "$wbuild" --parallel "$jobs" --target params_tests >/dev/null
sim=$lbuild/tools/hb362-sim/hb362-sim
linux_cli=$lbuild/src/cli/hb362-cli

export WINEPREFIX=${HB362_WINEPREFIX:-$cache/wine}
export WINEDEBUG=-all
# winemenubuilder would copy the installer's shortcuts and file association into the
# Linux desktop's menus and MIME database.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    timeout 600 wineboot -i >/dev/null 2>&1
    timeout 60 wineserver -w >/dev/null 2>&1 || true
fi
# Wine links the user's Documents and Desktop to the Linux home folder: the programs'
# 文档\HB362 would be ~/HB362, the Linux build's own folder. Inside the prefix instead.
for link in "$WINEPREFIX"/drive_c/users/*/Documents "$WINEPREFIX"/drive_c/users/*/Desktop; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir -p "$link"
    fi
done

work=$(mktemp -d /tmp/hb362-wine.XXXXXX)
# The programs as shipped: from the zip, with nothing else beside them.
mkdir -p "$work/dist"
unzip -q dist/hb362-windows-x64.zip -d "$work/dist"
win_cli=$work/dist/hb362-cli.exe
win_gui=$work/dist/hb362.exe
sim_pid=""
xvfb_pid=""
cleanup() {
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "PASS $what"
        passed=$((passed + 1))
    else
        echo "FAIL $what"
        failed=$((failed + 1))
    fi
}

# Waits up to $2 seconds for the extended regular expression $1 in file $3, after its
# first $4 lines (default 0).
wait_for() {
    local pattern=$1 seconds=$2 file=$3 skip=${4:-0}
    local deadline=$((SECONDS + seconds))
    until tail -n +$((skip + 1)) "$file" 2>/dev/null | grep -qE "$pattern"; do
        [ $SECONDS -lt "$deadline" ] || return 1
        sleep 0.5
    done
}

# Runs a program under Wine with a time limit, output in $work/$1.out.
wine_run() {
    local name=$1 seconds=$2
    shift 2
    timeout -k 5 "$seconds" wine "$@" >"$work/$name.out" 2>&1
}

# 1. The parameter tests as a Windows program.
params_tests() {
    (cd "$work" && wine_run params "300" "$wbuild/tests/params/params_tests.exe") || {
        tail -n 30 "$work/params.out"
        return 1
    }
    grep -E '^\[  PASSED  \]' "$work/params.out"
}
check "parameter tests under Wine (GBK through code page 936)" params_tests

# 2. The simulated controller, as COM1.
"$sim" --no-stdin --log "$work/sim.log" >"$work/sim.out" 2>&1 &
sim_pid=$!
wait_for '^/dev/' 10 "$work/sim.out"
device=$(head -n 1 "$work/sim.out")
echo "hb362-sim on $device"
# COM1 is the simulator. COM2 to COM20 keep Wine's own mapping (the machine's
# /dev/ttyS*, which may hang in open or in a wait): the scan gives such a port up
# after its deadline and still finds the controller. A value left by an older run
# that switched them off is removed.
{
    printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
    printf '"COM1"="%s"\r\n' "$device"
    for n in $(seq 2 20); do printf '"COM%d"=-\r\n' "$n"; done
} >"$work/ports.reg"
timeout 60 wine regedit /S "Z:${work//\//\\}\\ports.reg" >/dev/null 2>&1
timeout 30 wineserver -k >/dev/null 2>&1 || true # the next start reads the mapping
timeout 30 wineserver -w >/dev/null 2>&1 || true

mkdir -p "$work/cli" "$work/linux"
cli_detect() {
    (cd "$work/cli" && wine_run detect 120 "$win_cli" detect) || { cat "$work/detect.out"; return 1; }
    cat "$work/detect.out"
    grep -q '^port=1 baud=9600 device=COM1' "$work/detect.out"
}
check "hb362-cli.exe detect finds the controller on COM1" cli_detect
# What Wine made of COM2 to COM20 (the devices the scan went past).
find "$WINEPREFIX/dosdevices" -maxdepth 1 -iname 'com*' -printf '%f -> %l\n' | sort -V

cli_upload() {
    (cd "$work/cli" && wine_run upload 120 "$win_cli" upload --port 1 -o room.HB362) || {
        cat "$work/upload.out"
        return 1
    }
    printf 'COM1=%s\r\n' "$device" >"$work/linux/name.n"
    (cd "$work/linux" && timeout -k 5 120 "$linux_cli" upload --port 1 -o room.HB362) ||
        return 1
    cmp "$work/cli/room.HB362" "$work/linux/room.HB362" &&
        echo "  $(stat -c %s "$work/cli/room.HB362") bytes, the same as the Linux build's"
}
check "hb362-cli.exe upload writes the Linux build's file byte for byte" cli_upload

cli_download() {
    (cd "$work/cli" && wine_run download 180 "$win_cli" download room.HB362 --verify) || {
        cat "$work/download.out"
        return 1
    }
}
check "hb362-cli.exe download --verify" cli_download

# Ctrl-C: Wine turns SIGINT into the console's Ctrl-C event, which the program's
# console control handler takes: monitor ends cleanly, releasing the controller.
cli_ctrl_c() {
    local mark runner pid
    mark=$(wc -l <"$work/sim.log")
    (cd "$work/cli" && timeout -k 5 60 wine "$win_cli" monitor --port 1 >"$work/monitor.out" 2>&1
        echo "exit status $?" >>"$work/monitor.out") &
    runner=$!
    wait_for 'Ctrl-C ends' 30 "$work/monitor.out" || { cat "$work/monitor.out"; return 1; }
    sleep 1
    pid=$(pgrep -nx hb362-cli.exe) || return 1
    kill -INT "$pid"
    wait "$runner"
    grep -q '^exit status 0$' "$work/monitor.out" || { cat "$work/monitor.out"; return 1; }
    wait_for 'EV release' 5 "$work/sim.log" "$mark"
}
check "hb362-cli.exe monitor ends cleanly on Ctrl-C" cli_ctrl_c

# 3. The window under a virtual X server.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" \
    >/dev/null 2>&1 &
xvfb_pid=$!
wait_for '^[0-9]+$' 20 "$work/display"
export DISPLAY=:$(cat "$work/display")
# Wine's desktop process, started by the runs above without a display, would keep
# every window off screen: a fresh start finds the display.
timeout 30 wineserver -k >/dev/null 2>&1 || true
timeout 30 wineserver -w >/dev/null 2>&1 || true

# The visible X windows of the programs (main windows, message boxes: all their titles
# start with "HB362" or "hb362"), one "id width height" line each.
program_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^[Hh][Bb]362' 2>/dev/null); do
        xdotool getwindowgeometry --shell "$id" |
            awk -F= -v id="$id" '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print id, w, h}'
    done
}

# The main window (the one big enough for the 829 x 706 client area), waited for.
find_main_window() {
    local deadline=$((SECONDS + $1)) id
    while [ $SECONDS -lt "$deadline" ]; do
        id=$(program_windows | awk '$2 >= 829 && $3 >= 706 {print $1; exit}')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.5
    done
    return 1
}

# Waits up to $1 seconds for a message box (a second window of the program), saves
# the main window $2 with it as picture $3, and presses the box's default button: it
# has the keyboard focus.
answer_message_box() {
    local deadline=$((SECONDS + $1))
    until [ "$(program_windows | wc -l)" -ge 2 ]; do
        [ $SECONDS -lt "$deadline" ] || return 1
        sleep 0.5
    done
    sleep 1
    local x y w h
    eval "$(xdotool getwindowgeometry --shell "$2" | grep -E '^(X|Y|WIDTH|HEIGHT)=' |
        sed 's/^X=/x=/; s/^Y=/y=/; s/^WIDTH=/w=/; s/^HEIGHT=/h=/')"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$3"
    xdotool key Return
}

# Says why the window session failed, with the windows then on screen and a picture
# of them in the Windows build folder.
gui_failed() {
    echo "  $1; windows: $(program_windows | tr '\n' ';')"
    import -window root "$wbuild/smoke-failure.png" 2>/dev/null &&
        echo "  screen: $wbuild/smoke-failure.png"
}

# The client area's top left corner in main window $1, as "left top": the area is
# 829 x 706 pixels at 96 dpi and sits at the bottom centre of the X window (Wine draws
# the frame and caption itself).
client_origin() {
    local geometry w h left
    geometry=$(xdotool getwindowgeometry --shell "$1")
    w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    left=$(((w - 829) / 2))
    echo "$left $((h - 706 - left))"
}

# Presses the exit button of main window $1 until process $2 (the shell running it)
# has ended: it releases the controller (F5 04) and ends the program. (A click can go
# to activating the window after a message box: up to three.)
press_exit() {
    local main=$1 runner=$2 left top tries=0 deadline
    read -r left top < <(client_origin "$main")
    while kill -0 "$runner" 2>/dev/null && [ $tries -lt 3 ]; do
        tries=$((tries + 1))
        xdotool mousemove --window "$main" $((left + 764)) $((top + 664)) sleep 0.5 click 1
        deadline=$((SECONDS + 10))
        while kill -0 "$runner" 2>/dev/null && [ $SECONDS -lt "$deadline" ]; do
            sleep 0.5
        done
    done
    if kill -0 "$runner" 2>/dev/null; then
        gui_failed "hb362.exe did not end by itself"
        return 1
    fi
}

gui_session() {
    mkdir -p "$work/gui"
    # The upload button shows only when "name.n" switches it on (GBK text).
    printf '上传参数=1\r\n' | iconv -f UTF-8 -t GBK >"$work/gui/name.n"
    local mark
    mark=$(wc -l <"$work/sim.log")
    (cd "$work/gui" && timeout -k 5 300 wine "$win_gui" >"$work/gui.out" 2>&1) &
    local gui=$!

    # The scan: probed and answered at 9600 baud, then "连接成功！" in a message box;
    # only after it is answered does the program ask for the version (F5 BB).
    wait_for 'probe at 9600 answered' 120 "$work/sim.log" "$mark" || { gui_failed "no probe answered"; return 1; }
    local main
    main=$(find_main_window 60) || { gui_failed "no main window"; return 1; }
    answer_message_box 60 "$main" "$work/connected.png" || { gui_failed "no message after the scan"; return 1; }
    wait_for 'RX (.* )?F5 BB' 30 "$work/sim.log" "$mark" || { gui_failed "no version request"; return 1; }

    # The upload button, from the window's own layout. The simulator logs the upload
    # complete; "上传成功" follows.
    local left top
    read -r left top < <(client_origin "$main")
    sleep 1
    xdotool mousemove --window "$main" $((left + 624)) $((top + 664)) sleep 0.5 click 1
    wait_for 'RX (.* )?F5 09' 30 "$work/sim.log" "$mark" || { gui_failed "the upload did not start"; return 1; }
    wait_for 'EV upload complete' 60 "$work/sim.log" "$mark" || { gui_failed "the upload did not end"; return 1; }
    answer_message_box 30 "$main" "$work/uploaded.png" || { gui_failed "no message after the upload"; return 1; }

    mark=$(wc -l <"$work/sim.log")
    press_exit "$main" "$gui" || return 1
    wait_for 'EV release' 5 "$work/sim.log" "$mark" || { gui_failed "no release"; return 1; }
    # The port is free again: the command-line program finds the controller on it.
    (cd "$work/cli" && wine_run detect-after 120 "$win_cli" detect) &&
        grep -q '^port=1 ' "$work/detect-after.out"
}
check "hb362.exe connects, uploads and releases the port on exit" gui_session

if [ -f "$work/uploaded.png" ]; then
    mkdir -p docs
    cp "$work/uploaded.png" docs/windows-wine.png
    echo "Saved docs/windows-wine.png"
fi

# 4. The installer, as a user runs it: silently, into the prefix's Program Files.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$wbuild/CMakeCache.txt")
setup=$root/dist/hb362-setup-$version-x64.exe
program_dir=$WINEPREFIX/drive_c/Program\ Files/HB362
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/HB362
user_folder=$WINEPREFIX/drive_c/users/$(id -un)/Documents/HB362
reg_query() { timeout 60 wine reg query "$@" 2>/dev/null | tr -d '\r'; }
elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

# What a failed run before this one left installed goes first.
if [ -f "$program_dir/uninstall.exe" ]; then
    timeout 120 wine "C:\\Program Files\\HB362\\uninstall.exe" /S '_?=C:\Program Files\HB362' \
        >/dev/null 2>&1 || true
    timeout 60 wineserver -w >/dev/null 2>&1 || true
fi

installer_install() {
    [ -f "$setup" ] || { echo "  no $setup"; return 1; }
    local t0
    t0=$(date +%s%N)
    timeout -k 5 120 wine "$setup" /S >"$work/setup.out" 2>&1 || { cat "$work/setup.out"; return 1; }
    echo "  $(basename "$setup"), $(stat -c %s "$setup") bytes, installed in $(elapsed_ms "$t0") ms"
    local f
    for f in hb362.exe hb362-station.exe hb362-cli.exe uninstall.exe README.zh-CN.html \
        translations/qtbase_zh_CN.qm docs/main-window.png; do
        [ -f "$program_dir/$f" ] || { echo "  missing: Program Files/HB362/$f"; return 1; }
    done
    for f in "HB362 电脑调试系统" "HB362 工位批量下载" "HB362 使用指南"; do
        [ -f "$start_menu/$f.lnk" ] || { echo "  no Start-menu entry \"$f\""; return 1; }
    done
    [ -d "$user_folder" ] || { echo "  no 文档\\HB362"; return 1; }
}
check "the installer installs silently (/S) into Program Files, with its Start-menu entries" \
    installer_install

# Read on the Linux side: the resources of the programs as installed.
version_resources() {
    local exe rc
    for exe in hb362.exe hb362-station.exe hb362-cli.exe; do
        rc=$(x86_64-w64-mingw32-windres -i "$program_dir/$exe" -O rc 2>/dev/null) || return 1
        grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$rc" &&
            grep -q 'VALUE "FileDescription"' <<<"$rc" &&
            grep -q "VALUE \"OriginalFilename\", \"$exe\"" <<<"$rc" &&
            grep -q 'RT_GROUP_ICON' <<<"$rc" ||
            { echo "  $exe: no version resource or icon"; return 1; }
    done
}
check "every installed program carries a version resource ($version) and the icon" version_resources

installer_registry() {
    reg_query 'HKCR\.HB362' | grep -qE '\(Default\) +REG_SZ +HB362\.RoomFile$' || return 1
    reg_query 'HKCR\HB362.RoomFile\DefaultIcon' | grep -qF 'C:\Program Files\HB362\hb362.exe,0' ||
        return 1
    local open
    open=$(reg_query 'HKCR\HB362.RoomFile\shell\open\command' | sed -n 's/^ *(Default) *REG_SZ *//p')
    echo "  open: $open"
    [ "$open" = '"C:\Program Files\HB362\hb362.exe" --user-folder "%1"' ] || return 1
    reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\HB362' >"$work/uninstall-entry.txt"
    grep -qE "DisplayVersion +REG_SZ +$version\$" "$work/uninstall-entry.txt" &&
        grep -qF 'UninstallString    REG_SZ    "C:\Program Files\HB362\uninstall.exe"' \
            "$work/uninstall-entry.txt" &&
        grep -qF 'QuietUninstallString' "$work/uninstall-entry.txt" ||
        { cat "$work/uninstall-entry.txt"; return 1; }
}
check "the registry holds the .HB362 association and the uninstall entry" installer_registry

# A room file whose set differs from the controller's (the first code of page 1
# changed), opened as Explorer opens it: ShellExecute through the association.
association_session() {
    mkdir -p "$work/assoc"
    "$linux_cli" convert "$work/cli/room.HB362" "$work/assoc/room.csv" >/dev/null || return 1
    awk -F, 'BEGIN { OFS = "," } $1 == "1" && $2 == "1" && !done { $NF = "\"A1 B2 C3 \"\r"; done = 1 } 1' \
        "$work/assoc/room.csv" >"$work/assoc/changed.csv"
    "$linux_cli" convert "$work/assoc/changed.csv" "$work/assoc/房间.HB362" >/dev/null || return 1
    if (cd "$work/cli" && wine_run diff-before 120 "$win_cli" diff "Z:${work//\//\\}\\assoc\\房间.HB362" \
        controller --port 1); then
        echo "  the room file does not differ from the controller's set"
        return 1
    fi
    grep -q 'differs' "$work/diff-before.out" || { cat "$work/diff-before.out"; return 1; }
    local mark
    mark=$(wc -l <"$work/sim.log")
    (cd "$work" && timeout -k 5 300 wine start /wait /unix "$work/assoc/房间.HB362" \
        >"$work/assoc.out" 2>&1) &
    local runner=$!
    wait_for 'probe at 9600 answered' 120 "$work/sim.log" "$mark" || { gui_failed "no probe answered"; return 1; }
    local main
    main=$(find_main_window 60) || { gui_failed "no main window"; return 1; }
    echo "  started as: $(pgrep -a -n hb362.exe | cut -d' ' -f2-)"
    answer_message_box 60 "$main" "$work/assoc-connected.png" || { gui_failed "no message after the scan"; return 1; }
    # The automatic read after connecting; the file follows it.
    wait_for 'EV upload complete' 60 "$work/sim.log" "$mark" || { gui_failed "no automatic read"; return 1; }
    # Its "上传成功" (when it shows one) is answered before the file is loaded.
    answer_message_box 15 "$main" "$work/assoc-read.png" || true
    sleep 2
    local left top
    read -r left top < <(client_origin "$main")
    mark=$(wc -l <"$work/sim.log")
    xdotool mousemove --window "$main" $((left + 744)) $((top + 600)) sleep 0.5 click 1
    wait_for 'EV download complete' 60 "$work/sim.log" "$mark" || { gui_failed "the download did not end"; return 1; }
    answer_message_box 30 "$main" "$work/assoc-downloaded.png" || { gui_failed "no message after the download"; return 1; }
    mark=$(wc -l <"$work/sim.log")
    press_exit "$main" "$runner" || return 1
    wait_for 'EV release' 5 "$work/sim.log" "$mark" || { gui_failed "no release"; return 1; }
    # What the window downloaded is the file's set.
    (cd "$work/cli" && wine_run diff-after 120 "$win_cli" diff "Z:${work//\//\\}\\assoc\\房间.HB362" \
        controller --port 1) || { cat "$work/diff-after.out"; return 1; }
}
check "a room file opened through the association is loaded after connecting and downloaded" \
    association_session

# The station window as installed, started as a bench PC would start it at login.
station_session() {
    mkdir -p "$work/station"
    cp "$work/cli/room.HB362" "$work/station/template.HB362"
    local mark runner start_mark
    start_mark=$(wc -l <"$work/sim.log")
    (cd "$work/station" && timeout -k 5 300 wine "$program_dir/hb362-station.exe" template.HB362 \
        --start --log station.csv >"$work/station.out" 2>&1) &
    runner=$!
    # CSV with every field quoted: time, port, device, baud, version, template, sha256,
    # result, ...
    wait_for '^"[^"]*","1","COM1",("[^"]*",){4}"ok"' 180 "$work/station/station.csv" ||
        { gui_failed "no ok row in station.csv"; cat "$work/station/station.csv" 2>/dev/null; return 1; }
    echo "  $(grep -E '^"[^"]*","1","COM1",' "$work/station/station.csv" | head -n 1)"
    # Closing while the port is watched asks once; the answer is 确定, one Tab away
    # from the default 取消. (Should the keys have met 取消, the window asks again.)
    mark=$(wc -l <"$work/sim.log")
    local keys deadline
    for keys in "Tab space" "shift+Tab space" "Left space"; do
        kill -0 "$runner" 2>/dev/null || break
        timeout 30 wine taskkill /im hb362-station.exe >/dev/null 2>&1 || true
        deadline=$((SECONDS + 30))
        until [ "$(program_windows | wc -l)" -ge 2 ] || ! kill -0 "$runner" 2>/dev/null; do
            [ $SECONDS -lt "$deadline" ] || break
            sleep 0.5
        done
        if [ "$(program_windows | wc -l)" -ge 2 ]; then
            sleep 1
            [ "$keys" = "Tab space" ] && import -window root "$work/station-closing.png" 2>/dev/null
            # shellcheck disable=SC2086
            xdotool key --delay 300 $keys
        fi
        # Ending takes the release of the port; a window still there without the
        # question after 20 s has been told 取消.
        deadline=$((SECONDS + 60))
        local pressed=$SECONDS
        while kill -0 "$runner" 2>/dev/null && [ $SECONDS -lt "$deadline" ]; do
            [ $((SECONDS - pressed)) -gt 20 ] && [ "$(program_windows | wc -l)" -lt 2 ] && break
            sleep 0.5
        done
    done
    if kill -0 "$runner" 2>/dev/null; then
        gui_failed "hb362-station.exe did not close"
        return 1
    fi
    # The controller had its release (after its verification, or on closing), and the
    # port is free again.
    wait_for 'EV release' 10 "$work/sim.log" "$start_mark" || { gui_failed "no release"; return 1; }
    (cd "$work/cli" && wine_run detect-station 120 "$win_cli" detect) &&
        grep -q '^port=1 ' "$work/detect-station.out"
}
check "hb362-station.exe logs an ok row for the controller and closes, releasing it" station_session

installer_uninstall() {
    local t0
    t0=$(date +%s%N)
    # "_?=" keeps the uninstaller in place, so that it is waited for.
    timeout -k 5 120 wine "C:\\Program Files\\HB362\\uninstall.exe" /S '_?=C:\Program Files\HB362' \
        >"$work/uninstall.out" 2>&1 || { cat "$work/uninstall.out"; return 1; }
    echo "  uninstalled in $(elapsed_ms "$t0") ms"
    # Files another process still has open (Wine's desktop reads the programs' icons)
    # go when it lets them go: when the prefix's processes have ended.
    timeout 60 wineserver -w >/dev/null 2>&1 || true
    # With "_?=" the uninstaller may not be able to delete itself and its folder.
    rm -f "$program_dir/uninstall.exe"
    rmdir "$program_dir" 2>/dev/null || true
    [ ! -e "$program_dir" ] || { echo "  left:"; find "$program_dir"; return 1; }
    [ ! -e "$start_menu" ] || { echo "  left: $start_menu"; return 1; }
    local key
    for key in 'HKCR\.HB362' 'HKCR\HB362.RoomFile' 'HKLM\Software\HB362' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\HB362'; do
        if timeout 60 wine reg query "$key" >/dev/null 2>&1; then
            echo "  left: $key"
            return 1
        fi
    done
    [ -d "$user_folder" ] || { echo "  文档\\HB362 was removed"; return 1; }
}
check "a silent uninstall removes the programs, the shortcuts and the keys, not 文档\\HB362" \
    installer_uninstall

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
