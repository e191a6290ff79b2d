#!/usr/bin/env bash
# Starts or stops the tests' sound server in RUNTIME (a private folder): the one
# QPM_SOUND_SERVER names, "pulse" (PulseAudio, scripts/test-pulse.sh, the default) or
# "pipewire" (PipeWire with pipewire-pulse, scripts/test-pipewire.sh). Either way its default
# sink is a null sink "qpm_test" and its PulseAudio socket RUNTIME/pulse.sock. Stopping
# returns once the server is gone.
# Usage: scripts/test-sound.sh start|stop RUNTIME
set -euo pipefail
action="$1"
runtime="$2"
here="$(dirname "$0")"

case "${QPM_SOUND_SERVER:-pulse}:$action" in
pipewire:start | pipewire:stop) exec bash "$here/test-pipewire.sh" "$action" "$runtime" ;;
pulse:start) exec bash "$here/test-pulse.sh" "$runtime" ;;
pulse:stop)
  [ -S "$runtime/pulse.sock" ] || exit 0
  PULSE_SERVER="unix:$runtime/pulse.sock" pactl exit >/dev/null 2>&1 || true
  for _ in $(seq 100); do
    [ -e "$runtime/pulse.sock" ] || exit 0
    sleep 0.05
  done
  echo "test-sound: the PulseAudio server in $runtime did not stop" >&2
  exit 1
  ;;
*)
  echo "usage: QPM_SOUND_SERVER=pulse|pipewire $0 start|stop RUNTIME" >&2
  exit 2
  ;;
esac
