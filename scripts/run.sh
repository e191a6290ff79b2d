#!/usr/bin/env bash
# Builds what is needed and runs Quintar Peak Meter.
#
# On a desktop it simply starts the program: the meter appears at the lower right of the
# screen showing the default playback device. On a machine without a display, a session bus
# or a sound server, it first starts what is missing: a virtual display (Xvfb), a session bus
# and a PulseAudio server with a null sink as the default sink playing a music-like test
# signal; once the meter shows it saves a screenshot and prints its path. It runs until
# interrupted (Ctrl+C), then ends the way the program's close command ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if [ ! -f build/build.ninja ]; then
  echo "Configuring the build in build/ ..."
  cmake -S . -B build -G Ninja >/dev/null
  echo "Building the program (the first build takes a few minutes) ..."
fi
# Ninja shows its progress on one line in a terminal, one line a step elsewhere.
cmake --build build -j"$(nproc)" --target quintar-peakmeter qpmctl

runtime="$(mktemp -d -t quintar-run.XXXXXX)"
chmod 700 "$runtime"
pids=()
program=""
cleanup() {
  trap - EXIT INT TERM
  if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
    kill -TERM "$program" 2>/dev/null || true # the program saves and ends as on its close command
    wait "$program" 2>/dev/null || true
  fi
  if [ -n "${player:-}" ]; then kill -- "-$player" 2>/dev/null || true; fi
  if [ -n "${started_pulse:-}" ]; then pactl exit >/dev/null 2>&1 || true; fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

virtual=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  # Services run in sessions of their own: Ctrl+C reaches the program, which ends on it,
  # and they stay until it has saved its settings.
  setsid Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
  export DISPLAY=":$display"
  virtual=1
  echo "Started a virtual display $DISPLAY (1920x1080)."
fi

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" \
    >"$runtime/dbus.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -e "$runtime/bus" ] && break; sleep 0.05; done
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus"
  echo "Started a session bus."
fi

if ! pactl info >/dev/null 2>&1; then
  bash scripts/test-pulse.sh "$runtime"
  export PULSE_SERVER="unix:$runtime/pulse.sock"
  started_pulse=1
  # A music-like signal: pink noise under a slow tremolo, different in each channel.
  setsid bash -c "while true; do
      sox -q -n -t raw -r 48000 -e floating-point -b 32 -c 2 - \\
        synth 20 pinknoise pinknoise tremolo 1.7 80 vol 0.7 2>/dev/null
    done | pacat --raw --format=float32le --channels=2 --rate=48000 --device=qpm_test" &
  player=$!
  echo "Started a PulseAudio server with a null sink playing a test signal."
fi

build/bin/quintar-peakmeter &
program=$!

if [ -n "$virtual" ]; then
  shot="$PWD/build/meter-screenshot.png"
  sleep 3
  build/bin/qpmctl screenshot "$shot"
  echo "The meter is on the virtual display; screenshot: $shot"
fi
echo "Quintar Peak Meter runs (pid $program); press Ctrl+C to end it."
wait "$program" || true
program=""
