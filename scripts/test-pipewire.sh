#!/usr/bin/env bash
# Starts the tests' PipeWire sound server in RUNTIME (a private folder), as a desktop runs it:
# PipeWire with WirePlumber as session manager and pipewire-pulse as the PulseAudio server,
# without real devices. Its only sink is a null sink "qpm_test" (float samples at 48 kHz,
# stereo), so the default one, reached at RUNTIME/pulse.sock like the PulseAudio server of
# scripts/test-pulse.sh. The processes run in the background until `test-pipewire.sh stop`;
# their ids are kept in RUNTIME/pipewire.pids. WirePlumber needs a session bus: the one in
# DBUS_SESSION_BUS_ADDRESS, or else a private one started here.
# Idle devices stay awake (the PulseAudio server lets none sleep either) unless
# QPM_SUSPEND_ON_IDLE gives the seconds after which WirePlumber puts them to sleep.
# Usage: scripts/test-pipewire.sh start|stop RUNTIME
set -euo pipefail
action="$1"
runtime="$2"
pids="$runtime/pipewire.pids"

stop() {
  [ -f "$pids" ] || return 0
  local pid alive
  # The clients first, so that the daemon sees them go.
  for pid in $(tac "$pids"); do kill -TERM "$pid" 2>/dev/null || true; done
  for _ in $(seq 100); do
    alive=0
    for pid in $(cat "$pids"); do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break
    sleep 0.05
  done
  for pid in $(cat "$pids"); do kill -KILL "$pid" 2>/dev/null || true; done
  rm -f "$pids" "$runtime/pulse.sock" "$runtime/pipewire-bus"
}

case "$action" in
stop)
  stop
  exit 0
  ;;
start) stop ;; # a server left from before
*)
  echo "usage: $0 start|stop RUNTIME" >&2
  exit 2
  ;;
esac

home="$runtime/pipewire-home"
config="$home/config"
export XDG_RUNTIME_DIR="$runtime/pipewire-runtime"
export HOME="$home" XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$home/state"
unset PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR PULSE_SERVER
mkdir -p "$XDG_RUNTIME_DIR" "$config/pipewire/pipewire.conf.d" \
  "$config/pipewire/pipewire-pulse.conf.d" "$config/wireplumber/main.lua.d" "$XDG_STATE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
rm -f "$runtime/pulse.sock"
suspend="${QPM_SUSPEND_ON_IDLE:-0}"

cat >"$config/pipewire/pipewire.conf.d/qpm-test.conf" <<EOF
context.properties = {
    default.clock.rate = 48000
    default.clock.allowed-rates = [ 48000 ]
}
context.objects = [
    { factory = adapter
      args = {
          factory.name = support.null-audio-sink
          node.name = qpm_test
          node.description = "qpm_test"
          media.class = Audio/Sink
          object.linger = true
          audio.format = F32LE
          audio.rate = 48000
          audio.channels = 2
          audio.position = [ FL FR ]
          monitor.channel-volumes = true
          priority.session = 2000
          session.suspend-timeout-seconds = $suspend
      }
    }
]
EOF
# pipewire-pulse listens before it knows the sink; its socket is moved to RUNTIME/pulse.sock
# once the sink is the default one, so that a client finds the server whole, as PulseAudio's
# socket comes after its sink.
starting="$XDG_RUNTIME_DIR/pulse-starting.sock"
cat >"$config/pipewire/pipewire-pulse.conf.d/qpm-test.conf" <<EOF
pulse.properties = {
    server.address = [ "unix:$starting" ]
}
EOF
# WirePlumber's own list without the device monitors, and the idle timer only when asked for.
{
  echo 'load_module("metadata")'
  echo 'default_access.enable()'
  echo 'device_defaults.enable()'
  echo 'stream_defaults.enable()'
  echo 'load_script("intended-roles.lua")'
  [ "$suspend" = 0 ] || echo 'load_script("suspend-node.lua")'
} >"$config/wireplumber/main.lua.d/90-enable-all.lua"

start() { # name command...
  local name="$1"
  shift
  "$@" </dev/null >"$runtime/$name.log" 2>&1 &
  echo $! >>"$pids"
}
# WirePlumber needs a session bus: the one of the test services, or else one of its own.
case "${DBUS_SESSION_BUS_ADDRESS:-}" in
unix:*) ;;
*)
  start dbus dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/pipewire-bus"
  for _ in $(seq 200); do
    [ -S "$runtime/pipewire-bus" ] && break
    sleep 0.05
  done
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/pipewire-bus"
  ;;
esac
start pipewire pipewire
for _ in $(seq 200); do
  [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
  sleep 0.05
done
start wireplumber wireplumber
start pipewire-pulse pipewire-pulse

for _ in $(seq 200); do
  if [ -S "$starting" ] &&
    [ "$(PULSE_SERVER="unix:$starting" pactl get-default-sink 2>/dev/null)" = qpm_test ]; then
    mv "$starting" "$runtime/pulse.sock"
    exit 0
  fi
  sleep 0.05
done
echo "test-pipewire: the server did not start (see $runtime/pipewire*.log)" >&2
stop
exit 1
