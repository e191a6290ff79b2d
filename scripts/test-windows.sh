#!/usr/bin/env bash
# Checks that the program's sources compile for Windows, then cross-builds the Windows
# platform layer and its tests with mingw-w64 (no Qt) and runs them under Wine, in a private
# Wine prefix that goes afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

# Wine makes windows only on a display: a private virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-nolisten tcp" bash "$0" "$@"
fi

# The program's sources as the Windows build compiles them, then the Windows platform layer
# built and run.
bash scripts/check-windows-sources.sh

build="${1:-build-win32}"
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DQPM_WIN32_BACKENDS_ONLY=ON -DQPM_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export WINEPREFIX
WINEPREFIX="$(mktemp -d /tmp/qpm-wine.XXXXXX)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine="$(grep -m1 '^QPM_WINE:' "$build/CMakeCache.txt" | cut -d= -f2-)"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# The prefix is made first, whole; then one server stays for every test program, with
# Wine's own services started here, where their output goes nowhere: started by the first
# test, they would hold its output open and ctest would wait for them.
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
"$wineserver" -p
"$wine" wineboot >/dev/null 2>&1 </dev/null
(cd "$build" && ctest --output-on-failure)
