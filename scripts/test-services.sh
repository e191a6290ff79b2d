#!/usr/bin/env bash
# Runs a command with the services the end-to-end tests need, started here and stopped
# afterwards: a virtual display (Xvfb, 1920x1080) with a window manager (openbox).
# Usage: scripts/test-services.sh COMMAND [ARGS...]
set -euo pipefail

runtime="$(mktemp -d -t qpm-services.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.05
done
export DISPLAY=":$display"

HOME="$runtime" openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
pids+=($!)
sleep 0.3

status=0
"$@" || status=$?
exit "$status"
