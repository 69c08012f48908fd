#!/usr/bin/env bash
# Builds the Debian package in a configured and built build directory and checks it
# without installing it: lintian finds nothing at its default level, the contents are
# whole (programs, manual pages, desktop entry, icons, room-file type, copyright and
# changelog), the desktop entry is valid, a room file is application/x-hb362 and
# opens in the window (against a scratch XDG_DATA_HOME), and the programs run from
# the unpacked tree.
set -euo pipefail
build=$(cd "${1:?usage: check_package.sh BUILD_DIR}" && pwd)

tmp=$(mktemp -d /tmp/hb362-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

rm -f "$build"/hb362_*.deb
(cd "$build" && cpack -G DEB) >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/hb362_*.deb)
root=$tmp/root
dpkg -x "$deb" "$root"

for f in usr/bin/hb362 usr/bin/hb362-cli usr/bin/hb362-station usr/lib/hb362/hb362-sim \
         usr/share/man/man1/hb362.1.gz usr/share/man/man1/hb362-cli.1.gz \
         usr/share/man/man1/hb362-station.1.gz usr/share/applications/hb362-station.desktop \
         usr/share/doc/hb362/copyright usr/share/doc/hb362/changelog.gz \
         usr/share/doc/hb362/README.zh-CN.md usr/share/doc/hb362/docs/main-window.png \
         usr/share/doc/hb362/docs/station-running.png \
         usr/share/applications/hb362.desktop usr/share/mime/packages/hb362.xml \
         usr/share/icons/hicolor/scalable/apps/hb362.svg \
         usr/share/icons/hicolor/48x48/apps/hb362.png \
         usr/share/icons/hicolor/256x256/apps/hb362.png; do
    [ -f "$root/$f" ] || fail "$f is missing"
done
# The test simulator is no command of the user's.
[ ! -e "$root/usr/bin/hb362-sim" ] || fail "hb362-sim is in /usr/bin"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins qt6-translations-l10n; do
    [[ $depends == *"$lib"* ]] || fail "no dependency on $lib ($depends)"
done

# Errors and warnings fail the check; a finding prints with its explanation.
lintian --fail-on error,warning --info "$deb" >"$tmp/lintian.log" 2>&1 ||
    { cat "$tmp/lintian.log" >&2; fail "lintian found problems"; }

for entry in hb362 hb362-station; do
    desktop-file-validate "$root/usr/share/applications/$entry.desktop" ||
        fail "the desktop entry $entry is not valid"
done

# The room-file type and its handler, as a desktop would see them once installed.
data=$tmp/xdg
mkdir -p "$data/mime/packages" "$data/applications"
cp "$root/usr/share/mime/packages/hb362.xml" "$data/mime/packages/"
cp "$root/usr/share/applications/hb362.desktop" "$data/applications/"
export XDG_DATA_HOME=$data XDG_DATA_DIRS=$data:/usr/share XDG_CONFIG_HOME=$tmp/config
update-mime-database "$data/mime" >/dev/null
update-desktop-database "$data/applications"
printf 'HB362协议\r\n' >"$tmp/room 101.HB362"
type=$(xdg-mime query filetype "$tmp/room 101.HB362")
[ "$type" = application/x-hb362 ] || fail "a room file is $type, not application/x-hb362"
handler=$(xdg-mime query default application/x-hb362)
[ "$handler" = hb362.desktop ] || fail "room files open with \"$handler\", not hb362.desktop"

help=$("$root/usr/bin/hb362-cli" --help) && [[ $help == *"Exit status"* ]] ||
    fail "hb362-cli --help does not run"
for program in hb362 hb362-station hb362-cli; do
    version=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$tmp "$root/usr/bin/$program" --version 2>/dev/null) &&
        [[ $version == "$program "[0-9]* ]] || fail "$program --version says \"$version\""
done
echo "package ok: $(basename "$deb") (lintian clean)"
