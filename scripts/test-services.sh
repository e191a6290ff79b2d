#!/usr/bin/env bash
# Runs a command with the services the end-to-end tests need, started here and stopped
# afterwards, all private to this run:
#  - a virtual display (Xvfb, 1920x1080) with a window manager (openbox): DISPLAY;
#  - a session bus (dbus-daemon): DBUS_SESSION_BUS_ADDRESS;
#  - a PulseAudio server whose default sink is a null sink "qpm_test": PULSE_SERVER.
# Usage: scripts/test-services.sh COMMAND [ARGS...]
set -euo pipefail

runtime="$(mktemp -d -t qpm-services.XXXXXX)"
chmod 700 "$runtime"
pids=()
cleanup() {
  # The sound server may have been restarted by a test: stop whichever runs now.
  if [ -n "${PULSE_SERVER:-}" ]; then pactl exit >/dev/null 2>&1 || true; fi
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
bash "$(dirname "$0")/test-pulse.sh" "$runtime"
export PULSE_SERVER="unix:$runtime/pulse.sock"
export QPM_TEST_RUNTIME="$runtime"

sleep 0.2
status=0
"$@" || status=$?
exit "$status"
