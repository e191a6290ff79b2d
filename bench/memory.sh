#!/usr/bin/env bash
# Memory of the meter over many frames: heaptrack's peak heap and leaks after 10 000 and
# after 100 000 frames of the default skin with changing levels. Flat memory means the two
# peaks are the same and nothing leaks.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target bench_meter_frames >/dev/null
out="$(mktemp -d)"
for n in 10000 100000; do
  heaptrack -o "$out/frames-$n" build-bench/bin/bench_meter_frames "$n" >/dev/null
  echo "== $n frames"
  heaptrack_print "$out/frames-$n".*zst 2>/dev/null | grep -E "^(peak heap memory consumption|peak RSS|total memory leaked|calls to allocation functions)"
done
rm -rf "$out"
