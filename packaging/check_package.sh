#!/usr/bin/env bash
# Builds the Debian package in a configured and built build directory, unpacks it
# into a temporary root and checks that it is whole: the three programs, the desktop
# entry, the icon, the Qt dependencies, and hb362-cli running from there.
set -euo pipefail
build=$(cd "${1:?usage: check_package.sh BUILD_DIR}" && pwd)

tmp=$(mktemp -d /tmp/hb362-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

rm -f "$build"/hb362_*.deb
(cd "$build" && cpack -G DEB) >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/hb362_*.deb)
root=$tmp/root
dpkg -x "$deb" "$root"

for f in usr/bin/hb362 usr/bin/hb362-cli usr/bin/hb362-sim \
         usr/share/applications/hb362.desktop \
         usr/share/icons/hicolor/scalable/apps/hb362.svg; do
    [ -f "$root/$f" ] || { echo "package: $f is missing" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins qt6-translations-l10n; do
    [[ $depends == *"$lib"* ]] || { echo "package: no dependency on $lib ($depends)" >&2; exit 1; }
done
help=$("$root/usr/bin/hb362-cli" --help) && [[ $help == *"Exit status"* ]] ||
    { echo "package: hb362-cli --help does not run" >&2; exit 1; }
echo "package ok: $(basename "$deb")"
