#!/usr/bin/env bash
# Latency of the meter, from the first sample of a tone after silence as the sound server
# plays it to the first frame on screen that shows it: median, 95th percentile and maximum
# over ONSETS tone onsets (bench_meter_latency), with the program (build/bin) on a private
# virtual display and PulseAudio server with a null sink (scripts/test-services.sh), using
# its default settings. The program is started afresh every PER_RUN onsets, so that its ticks
# meet the sound at many phases. The machine's load is printed with the figures: measure on
# an idle machine.
# With --sleep, the device goes to sleep before each tone (as a desktop's sound server lets an
# idle device sleep, here after 1 s) and the tone wakes it, and the meter with it.
# PLAYER_MS is the test player's buffer: 20 ms, as a game or a call asks, lets the sink render
# in blocks of about 5 ms; a music player's 200 ms lets it render 40 ms ahead of playing (as
# far as the meter's own stream allows), which the meter's wait for its windows then hides.
# Usage: bench/latency.sh [--sleep] [ONSETS] [PER_RUN] [PLAYER_MS]
#        (defaults 200, 10 and 20; 60 onsets with --sleep)
set -euo pipefail
cd "$(dirname "$0")/.."
wake=""
if [ "${1:-}" = --sleep ]; then
  wake=--sleep
  shift
fi
onsets="${1:-$([ -n "$wake" ] && echo 60 || echo 200)}"
per_run="${2:-10}"
player_ms="${3:-20}"

bash scripts/setup.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target quintar-peakmeter qpmctl bench_meter_latency meter_skins >/dev/null

exec bash scripts/test-services.sh bash -c '
set -euo pipefail
onsets='"$onsets"' per_run='"$per_run"' player_ms='"$player_ms"' wake='"$wake"'
# A clean world: the program in a folder of its own beside the shipped skins, with its own
# settings and working folders, so that it runs on its defaults ("Green Glow" at 85 %, 85 %).
work="$QPM_TEST_RUNTIME/latency"
mkdir -p "$work/program" "$work/config" "$work/etc" "$work/data" "$work/cwd"
cp build/bin/quintar-peakmeter "$work/program/"
ln -s "$PWD/data/Meter Skins" "$work/program/Meter Skins"
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" XDG_DATA_HOME="$work/data"

# The frames at rest and at the tone level (the tone peaks at 0.8: 80 %).
skin="$work/program/Meter Skins/Green Glow"
build/bin/qpmctl render "$skin" -o "$work/rest.png" --left 0 --right 0
build/bin/qpmctl render "$skin" -o "$work/tone.png" --left 80 --right 80

[ -z "$wake" ] || pactl load-module module-suspend-on-idle timeout=1 >/dev/null

# How busy the machine was meanwhile, this benchmark included (alone it keeps a few per cent
# of the CPUs busy): other work competing for the CPUs delays the sound server and the
# program.
busy() { awk "/^cpu / { print \$2 + \$3 + \$4 + \$7 + \$8, \$2 + \$3 + \$4 + \$5 + \$6 + \$7 + \$8 }" /proc/stat; }
read -r busy0 all0 < <(busy)
(cd "$work/cwd" && "$OLDPWD/build/bin/bench_meter_latency" --rest "$work/rest.png" \
  --tone "$work/tone.png" --level 0.8 --onsets "$onsets" --per-run "$per_run" \
  --latency-ms "$player_ms" $wake \
  --csv "$OLDPWD/build/latency.csv" -- "$work/program/quintar-peakmeter")
read -r busy1 all1 < <(busy)
read -r load _ < /proc/loadavg
awk -v b="$((busy1 - busy0))" -v a="$((all1 - all0))" -v l="$load" -v n="$(nproc)" "BEGIN {
  printf \"load: the %d CPUs were %.0f %% busy during the run; load average %s at its end\\n\", n, 100 * b / a, l
}"
echo "each onset: build/latency.csv"
'
