#!/usr/bin/env bash
# Starts the tests' PulseAudio server in RUNTIME (a private folder): a null sink "qpm_test"
# (float samples at 48 kHz, so that a float tone at that rate reaches it unchanged)
# as the only, so default, sink, reached at RUNTIME/pulse.sock. It runs in the background
# until `pactl exit` (with PULSE_SERVER=unix:RUNTIME/pulse.sock). Tests that stop the server
# start it again with this same script.
# Usage: scripts/test-pulse.sh RUNTIME
set -euo pipefail
runtime="$1"
mkdir -p "$runtime/pulse-home" "$runtime/pulse-runtime"
rm -f "$runtime/pulse.sock"
HOME="$runtime/pulse-home" XDG_RUNTIME_DIR="$runtime/pulse-runtime" \
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --use-pid-file=no \
  --log-target=file:"$runtime/pulse.log" \
  --load="module-null-sink sink_name=qpm_test format=float32le rate=48000 channels=2" \
  --load="module-native-protocol-unix socket=$runtime/pulse.sock auth-anonymous=1"
for _ in $(seq 200); do
  [ -S "$runtime/pulse.sock" ] && exit 0
  sleep 0.05
done
echo "test-pulse: the server did not start (see $runtime/pulse.log)" >&2
exit 1
