#!/usr/bin/env bash
# Runs a command with the services the end-to-end tests need, started here and stopped
# afterwards, all private to this run:
#  - a virtual display (Xvfb, 1920x1080) with a window manager (openbox): DISPLAY;
#  - a session bus (dbus-daemon): DBUS_SESSION_BUS_ADDRESS;
#  - a sound server whose default sink is a null sink "qpm_test", reached through the
#    PulseAudio protocol: PULSE_SERVER. QPM_SOUND_SERVER chooses it: "pulse" (PulseAudio, the
#    default) or "pipewire" (PipeWire, WirePlumber and pipewire-pulse); see
#    scripts/test-sound.sh, which the tests use to stop and start it again.
# Usage: [QPM_SOUND_SERVER=pulse|pipewire] scripts/test-services.sh COMMAND [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export QPM_SOUND_SERVER="${QPM_SOUND_SERVER:-pulse}"

runtime="$(mktemp -d -t qpm-services.XXXXXX)"
chmod 700 "$runtime"
pids=()
cleanup() {
  # The sound server may have been restarted by a test: stop whichever runs now, while the
  # session bus it may use is still there.
  bash "$here/test-sound.sh" stop "$runtime" || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

wait_for() { # path
  for _ in $(seq 200); do
    [ -e "$1" ] && return 0
    sleep 0.05
  done
  echo "test-services: $1 did not appear" >&2
  return 1
}

# Display: a number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$runtime/xvfb.log" 2>&1 &
pids+=($!)
wait_for "/tmp/.X11-unix/X$display"
export DISPLAY=":$display"
HOME="$runtime" openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
pids+=($!)

# Session bus.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" \
  >"$runtime/dbus.log" 2>&1 &
pids+=($!)
wait_for "$runtime/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus"

# Sound server: the null sink is the only sink, so it is the default one.
bash "$here/test-sound.sh" start "$runtime"
export PULSE_SERVER="unix:$runtime/pulse.sock"
export QPM_TEST_RUNTIME="$runtime"

sleep 0.2
status=0
"$@" || status=$?
exit "$status"
