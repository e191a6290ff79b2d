#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test: the unit tests once with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), a short run of each fuzzer, then
# the whole suite on the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs="$(nproc)"

echo "== sanitizer build"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DQPM_FUZZ=ON -DQPM_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest -j"$jobs" --output-on-failure)

echo "== fuzzers"
bash scripts/fuzz.sh "${QPM_FUZZ_SECONDS:-30}"

echo "== build"
cmake -S . -B build -G Ninja -DQPM_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" --output-on-failure)
