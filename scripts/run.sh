#!/usr/bin/env bash
# Builds what is needed and runs the program.
# For now the program's settings side is what exists: this prints the settings exactly as
# the program loads them at start-up (qpmctl settings).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja >/dev/null
fi
cmake --build build -j"$(nproc)" --target qpmctl >/dev/null
exec build/bin/qpmctl settings "$@"
