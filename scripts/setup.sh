#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools libqt6dbus6 libqt6opengl6-dev libxcb1-dev libxcb-shape0-dev
  libxcb-xfixes0-dev
  libpugixml-dev libpulse-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth x11-utils x11-xserver-utils xdotool openbox xcompmgr
  pulseaudio pulseaudio-utils dbus dbus-x11 pipewire pipewire-pulse wireplumber
  fonts-dejavu-core sox qt6-translations-l10n
  desktop-file-utils libxml2-utils man-db dpkg-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
