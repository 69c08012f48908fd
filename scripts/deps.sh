#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need, when any is
# missing. Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

packages=(g++ cmake make pkg-config qt6-base-dev qt6-serialport-dev libgtest-dev
          qt6-translations-l10n qt6-l10n-tools qt6-tools-dev xvfb xauth fonts-noto-cjk dpkg-dev file
          lintian desktop-file-utils xdg-utils shared-mime-info libfile-mimeinfo-perl "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
