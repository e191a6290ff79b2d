#!/usr/bin/env bash
# Start-up time of the installed program: from its start through the link in bin/ to its
# first meter frame on screen (bench_startup), with the default skin and settings, on a
# private virtual display and PulseAudio server that run before the program starts
# (scripts/test-services.sh). The program is installed as the package installs it
# (stripped, into a read-only prefix of its own). Measured twice: while a player keeps the
# device running, and with the device asleep. (An idle null sink that is left awake renders
# in blocks of up to two seconds, so its first peaks, and the meter's first frame, come only
# after one; real desktops let such a device sleep.)
# Usage: bench/startup.sh [RUNS]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-30}"

bash scripts/setup.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build >/dev/null
prefix="$(mktemp -d -t qpm-startup.XXXXXX)"
trap 'chmod -R u+w "$prefix"; rm -rf "$prefix"' EXIT
cmake --install build --prefix "$prefix/usr" --strip >/dev/null
chmod -R a-w "$prefix/usr"

exec bash scripts/test-services.sh bash -c '
set -euo pipefail
runs='"$runs"' usr='"$prefix/usr"'
work="$QPM_TEST_RUNTIME/startup"
mkdir -p "$work/config" "$work/etc" "$work/data" "$work/state" "$work/cwd"
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" XDG_DATA_HOME="$work/data"
export XDG_STATE_HOME="$work/state"
cd "$work/cwd"
"$usr/bin/qpmctl" render "$usr/libexec/quintar-peakmeter/Meter Skins/Green Glow" -o frame.png \
  --left 0 --right 0
echo "load: $(cut -d" " -f1-3 /proc/loadavg)"
measure() { "$OLDPWD/build/bin/bench_startup" --frame frame.png --runs "$runs" -- "$usr/bin/quintar-peakmeter"; }
# A player keeps the device running, as while anything plays: the first peaks come at once.
pacat --raw --format=s16le --channels=2 --rate=48000 --latency-msec=20 --device=qpm_test \
  </dev/zero & player=$!
sleep 1
echo -n "device playing: "; measure
kill "$player"; wait "$player" 2>/dev/null || true
# A sleeping device, as a desktop lets an idle one sleep: the meter shows silence at once.
pactl suspend-sink qpm_test 1
echo -n "device asleep:  "; measure
pactl suspend-sink qpm_test 0
'
