#!/usr/bin/env bash
# Runs the libFuzzer targets. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Builds them first (clang, sanitizers) in build-asan. The working corpus grows in .fuzz/
# (not committed), seeded from tests/fuzz/corpus/. A crash leaves its input in .fuzz/ and
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(profile_document skin_params lng_file)

if [ ! -f build-asan/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DQPM_FUZZ=ON -DQPM_WERROR=ON >/dev/null
fi
cmake --build build-asan -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

for target in "${targets[@]}"; do
  seeds="tests/fuzz/corpus/$target"
  corpus=".fuzz/$target"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $target for ${seconds}s"
  log=".fuzz/$target.log"
  status=0
  "build-asan/bin/fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix=".fuzz/$target-" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    echo "fuzz_$target failed; the input is in .fuzz/"
    exit 1
  fi
done
