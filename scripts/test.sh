#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test: the unit tests once with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), a short run of each fuzzer, then
# the .deb (scripts/test-deb.sh) and the whole suite on the normal build, whose end-to-end
# tests then run once more on PipeWire, and last the Windows side (scripts/test-windows.sh):
# the sources checked for Windows, the Windows platform layer cross-built with mingw-w64 and
# run under Wine. Tests that need a display, a session bus or a sound server get private
# ones from scripts/test-services.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs="$(nproc)"

echo "== sanitizer build"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DQPM_FUZZ=ON -DQPM_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
# Allocations the toolkit keeps for the life of the process are not leaks of ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
bash scripts/test-services.sh bash -c \
  "cd build-asan && ctest -j$jobs --output-on-failure -E 'EndToEndTest|OSDWindow(Shape)?Test'"

echo "== fuzzers"
bash scripts/fuzz.sh "${QPM_FUZZ_SECONDS:-30}"

echo "== build"
cmake -S . -B build -G Ninja -DQPM_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
echo "== package"
bash scripts/test-deb.sh build
bash scripts/test-services.sh bash -c "cd build && ctest -j$jobs --output-on-failure"
echo "== end-to-end tests on PipeWire"
QPM_SOUND_SERVER=pipewire bash scripts/test-services.sh bash -c \
  "cd build && ctest --output-on-failure -R 'EndToEndTest|MeterInteractionTest|PeakLevelSourceTest'"
echo "== Windows platform layer under Wine"
bash scripts/test-windows.sh
