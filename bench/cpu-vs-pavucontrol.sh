#!/usr/bin/env bash
# CPU time and peak memory of Quintar Peak Meter against pavucontrol showing its output
# device meter, one after the other on one virtual display and one sound server playing the
# same music-like signal; then Quintar Peak Meter alone in silence: once as on a desktop,
# whose sound server lets an idle device sleep after 5 s (module-suspend-on-idle, loaded by
# every desktop's default configuration), and once with a player that keeps the device
# awake streaming digital silence. CPU time is counted over SECONDS of steady running, after
# five seconds in which each program starts. With --open-settings, each run of Quintar Peak
# Meter first opens its settings window (window command 1125) and closes it (Escape), so that
# the figures are those of a meter whose window has been open and is hidden again.
# QPM_SOUND_SERVER chooses the sound server as for scripts/test-services.sh: "pulse"
# (PulseAudio, the default) or "pipewire" (PipeWire, WirePlumber and pipewire-pulse, whose
# WirePlumber lets an idle device sleep after 5 s as a desktop's does).
# Usage: [QPM_SOUND_SERVER=pulse|pipewire] bench/cpu-vs-pavucontrol.sh [--open-settings] [SECONDS]
#        (default 30 seconds; needs root or sudo for apt)
set -euo pipefail
cd "$(dirname "$0")/.."
open_settings=0
if [ "${1:-}" = "--open-settings" ]; then
  open_settings=1
  shift
fi
seconds="${1:-30}"
export QPM_SOUND_SERVER="${QPM_SOUND_SERVER:-pulse}"
[ "$QPM_SOUND_SERVER" != pipewire ] || export QPM_SUSPEND_ON_IDLE=5

command -v pavucontrol >/dev/null || {
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends pavucontrol >/dev/null
}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target quintar-peakmeter qpmctl >/dev/null

exec bash scripts/test-services.sh bash -c '
set -euo pipefail
seconds='"$seconds"'
open_settings='"$open_settings"'
qpmctl="$PWD/build-bench/bin/qpmctl"
work="$QPM_TEST_RUNTIME/bench"
mkdir -p "$work/program" "$work/config"
cp build-bench/bin/quintar-peakmeter "$work/program/"
ln -s "$PWD/data/Meter Skins" "$work/program/Meter Skins"
export XDG_CONFIG_HOME="$work/config"

# CPU seconds spent over N seconds of steady running (after a warm-up that start-up falls
# into), peak resident memory (kB) of the whole run, and the state of the device at its end.
# CPU time is the count the scheduler keeps of time on a CPU, in nanoseconds, summed over the threads: exact,
# where the user and system times of /proc/PID/stat are sampled at the clock tick and
# overcharge a program whose timers wake it on the tick.
cpu_of() { cat /proc/$1/task/*/schedstat | awk "{ n += \$1 } END { printf \"%.4f\", n / 1e9 }"; }
measure() { # name command...
  local name="$1"; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  if [ "$name" != pavucontrol ] && [ "$open_settings" = 1 ]; then settings_once; fi
  sleep 5
  local before cpu hwm state
  before=$(cpu_of "$pid")
  sleep "$seconds"
  cpu=$(awk -v a="$(cpu_of "$pid")" -v b="$before" "BEGIN { printf \"%.4f\", a - b }")
  hwm=$(awk "/VmHWM/ { print \$2 }" "/proc/$pid/status")
  state=$(sink_state)
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  echo "$name $cpu $hwm $state"
}

# Opens the settings window of the running program and closes it again, as a user would.
settings_once() {
  local title="^Quintar Peak Meter - "
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^Quintar OSD Window\$" >/dev/null 2>&1 && break
    sleep 0.1
  done
  "$qpmctl" send 1125
  local shown=0
  for _ in $(seq 100); do
    xdotool getactivewindow getwindowname 2>/dev/null | grep -q "$title" && { shown=1; break; }
    sleep 0.1
  done
  [ "$shown" = 1 ] || { echo "the settings window did not open" >&2; exit 1; }
  xdotool key Escape
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the settings window did not close" >&2
  exit 1
}

[ "$QPM_SOUND_SERVER" != pulse ] || pactl load-module module-suspend-on-idle >/dev/null
sink_state() { pactl list short sinks | awk "\$2 == \"qpm_test\" { print \$NF }"; }

# A signal runs in a process group of its own, so that it can be stopped whole.
play() { # sox effects...
  setsid bash -c "while true; do
      sox -q -n -t raw -r 48000 -e floating-point -b 32 -c 2 - synth 20 $* 2>/dev/null
    done | pacat --raw --format=float32le --channels=2 --rate=48000 --device=qpm_test" &
  player=$!
  sleep 1
}
stop_playing() { kill -- "-$player" 2>/dev/null || true; wait "$player" 2>/dev/null || true; }

play pinknoise pinknoise tremolo 1.7 80 vol 0.7
read -r _ qcpu qmem _ < <(cd "$work" && measure quintar "$work/program/quintar-peakmeter")
read -r _ pcpu pmem _ < <(measure pavucontrol pavucontrol --tab=3)
stop_playing
for _ in $(seq 100); do [ "$(sink_state)" = SUSPENDED ] && break; sleep 0.1; done
[ "$(sink_state)" = SUSPENDED ] || { echo "the idle device did not go to sleep" >&2; exit 1; }
read -r _ scpu _ sstate < <(cd "$work" && measure silence "$work/program/quintar-peakmeter")
play vol 0
read -r _ acpu _ < <(cd "$work" && measure awake "$work/program/quintar-peakmeter")
stop_playing

echo "sound server: $(pactl info | sed -n "s/^Server Name: //p")"
[ "$open_settings" = 0 ] || echo "each run of quintar-peakmeter opened and closed its settings window first"
awk -v s="$seconds" -v qc="$qcpu" -v qm="$qmem" -v pc="$pcpu" -v pm="$pmem" -v sc="$scpu" -v ss="$sstate" -v ac="$acpu" "BEGIN {
  printf \"over %d s with the music-like signal:\\n\", s
  printf \"  quintar-peakmeter  CPU %7.3f s (%5.2f %% of a core)  peak memory %6d kB\\n\", qc, 100*qc/s, qm
  printf \"  pavucontrol        CPU %7.3f s (%5.2f %% of a core)  peak memory %6d kB\\n\", pc, 100*pc/s, pm
  printf \"  ratios: CPU %.3f, peak memory %.3f\\n\", qc/pc, qm/pm
  printf \"in silence, the idle device asleep (%s at the end): quintar-peakmeter CPU %.3f s over %d s (%.3f %% of a core)\\n\", ss, sc, s, 100*sc/s
  printf \"in silence, the device kept awake by a silent stream: CPU %.3f s (%.3f %% of a core)\\n\", ac, 100*ac/s
}"
'
