#!/usr/bin/env bash
# Compiles every source of the Windows build of the program for 64-bit Windows with
# mingw-w64, against this machine's Qt 6 headers, as far as a syntax check goes (no Qt for
# Windows is at hand to link with): what each source declares and calls must hold on Windows,
# the Windows-only sources included. Warnings fail, as in the builds.
set -euo pipefail
cd "$(dirname "$0")/.."

qt="$(pkg-config --variable=includedir Qt6Core 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)"
[ -d "$qt/QtCore" ] || qt=/usr/include/x86_64-linux-gnu/qt6
# The sources src/platform/CMakeLists.txt and src/app/CMakeLists.txt build on Linux only.
linux_only=(
  src/platform/Autostart.cpp src/platform/PulseHandles.cpp src/platform/PulsePeakSource.cpp
  src/platform/SingleInstance.cpp src/platform/TerminationSignals.cpp
  src/platform/WindowCommands.cpp src/platform/X11Compositor.cpp
  src/platform/X11FramePainter.cpp src/platform/X11Window.cpp
  src/app/CompanionNotice.cpp src/app/ProgramInstance.cpp src/app/SettingsFolder.cpp
)
for f in "${linux_only[@]}"; do
  [ -f "$f" ] || { echo "check-windows-sources: $f is gone; update the list" >&2; exit 1; }
done

# pugixml's two headers alone: the rest of /usr/include is not for Windows.
pugi="$(mktemp -d)"
trap 'rm -rf "$pugi"' EXIT
ln -s /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp "$pugi/"

includes=(-I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -I"$pugi")
while IFS= read -r dir; do includes+=(-I"$dir"); done < <(find src -type d)
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror
       -Wno-attributes # the Linux Qt headers' dllimport declarations, seen by a Windows compiler
       -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_WIN32_WINNT=0x0601
       -DQT_NO_DEBUG "${includes[@]}")

sources=()
while IFS= read -r f; do
  skip=0
  for l in "${linux_only[@]}"; do [ "$f" = "$l" ] && skip=1; done
  [ $skip -eq 0 ] && sources+=("$f")
done < <(find src -name '*.cpp' | sort)

printf '%s\n' "${sources[@]}" |
  xargs -P"$(nproc)" -I{} x86_64-w64-mingw32-g++-posix "${flags[@]}" {}
echo "check-windows-sources: ${#sources[@]} sources of the Windows build compile"
