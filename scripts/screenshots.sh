#!/usr/bin/env bash
# Takes the pictures in docs/images of the real program on a private virtual display with a
# window manager: the settings window with its built-in Russian texts and with English.lng
# (each cropped to the window and its frame), the meter alone and with its open menu, and the
# default skin's frames at three levels for the skin guide.
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]   (default docs/images)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/images}")"
mkdir -p "$out"

bash scripts/setup.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target quintar-peakmeter qpmctl language_files meter_skins

export QPM_SHOTS_OUT="$out"
exec bash scripts/test-services.sh bash -c '
set -euo pipefail
bin="$PWD/build/bin"
work="$QPM_TEST_RUNTIME/shots"
mkdir -p "$work/program" "$work/config/Quintar" "$work/cwd"
cp "$bin/quintar-peakmeter" "$bin"/*.lng "$work/program/"
ln -s "$bin/Meter Skins" "$work/program/Meter Skins"
export XDG_CONFIG_HOME="$work/config"
cd "$work/cwd"

# A music-like signal, so that the meter shows levels.
setsid bash -c "while true; do
    sox -q -n -t raw -r 48000 -e floating-point -b 32 -c 2 - \\
      synth 20 pinknoise pinknoise vol 0.6 2>/dev/null
  done | pacat --raw --format=float32le --channels=2 --rate=48000 --device=qpm_test" &
player=$!
program=""
finish() {
  [ -z "$program" ] || { "$bin/qpmctl" send 1131 >/dev/null 2>&1 || true; wait "$program" || true; }
  kill -- "-$player" 2>/dev/null || true
}
trap finish EXIT

until_true() { # tries command...: runs the command until it succeeds, 0.1 s apart
  local tries="$1"; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  echo "screenshots: gave up waiting for: $*" >&2
  return 1
}
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
menu_window() { # the program window without a title
  comm -12 <(xdotool search --onlyvisible --classname "^quintar-peakmeter\$" | sort) \
           <(xdotool search --onlyvisible --name "^\$" | sort) | head -n1
}
meter_shows() { test -n "$(window_named "Quintar OSD Window")"; }
menu_open() { test -n "$(menu_window)"; }
active_is() { test "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1"; }
geometry() { # window id -> "X Y W H" of its inside
  xwininfo -id "$1" | awk "/Absolute upper-left X/ {x=\$NF} /Absolute upper-left Y/ {y=\$NF}
                           /^  Width/ {w=\$NF} /^  Height/ {h=\$NF} END {print x, y, w, h}"
}
# Saves that area once two grabs in a row agree (nothing is still being drawn).
shoot() { # file x y w h
  local file="$1" area="$2,$3,$4,$5" last="$work/last.png"
  "$bin/qpmctl" screenshot "$last" --area "$area"
  for _ in $(seq 50); do
    sleep 0.2
    "$bin/qpmctl" screenshot "$file" --area "$area"
    cmp -s "$file" "$last" && return 0
    cp "$file" "$last"
  done
}
start() {
  "$work/program/quintar-peakmeter" &
  program=$!
  until_true 100 meter_shows
  sleep 1 # the meter has levels to show
}
stop() {
  "$bin/qpmctl" send 1131 >/dev/null
  wait "$program" || true
  program=""
}
# The settings window with its frame, as the window manager draws it.
shoot_settings() { # file title
  "$bin/qpmctl" send 1125 >/dev/null
  until_true 100 active_is "$2"
  local id x y w h left right top bottom
  id="$(xdotool getactivewindow)"
  read -r x y w h < <(geometry "$id")
  read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS |
                                    sed "s/.*= //; s/,//g")
  shoot "$1" $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# The frames the skin guide shows: the default skin at three levels.
for level in 0 50 100; do
  "$bin/qpmctl" render "$bin/Meter Skins/Green Glow" -o "$QPM_SHOTS_OUT/frame-$level.png" \
    --left "$level" --right $((level * 3 / 4)) >/dev/null
done

start
# The meter alone, as it sits on the desktop.
read -r mx my mw mh < <(geometry "$(window_named "Quintar OSD Window")")
shoot "$QPM_SHOTS_OUT/meter.png" $((mx - 8)) $((my - 8)) $((mw + 16)) $((mh + 16))
# The menu where a right-click in the meter opens it, with the meter under it.
xdotool mousemove $((mx + mw / 2)) $((my + mh / 2)) click 3
until_true 50 menu_open
xdotool mousemove $((mx + 10)) $((my + 10)) # no item highlighted
read -r nx ny nw nh < <(geometry "$(menu_window)")
left=$(( (mx < nx ? mx : nx) - 8 )); top=$(( (my < ny ? my : ny) - 8 ))
right=$(( (mx + mw > nx + nw ? mx + mw : nx + nw) + 8 ))
bottom=$(( (my + mh > ny + nh ? my + mh : ny + nh) + 8 ))
shoot "$QPM_SHOTS_OUT/meter-menu.png" "$left" "$top" $((right - left)) $((bottom - top))
xdotool key Escape

shoot_settings "$QPM_SHOTS_OUT/settings-ru.png" "Quintar Peak Meter - Настройки"
stop

printf "\xff\xfe" >"$work/config/Quintar/Config.INI"
printf "[Languages]\r\nLangFileName=English.lng\r\n" | iconv -f UTF-8 -t UTF-16LE \
  >>"$work/config/Quintar/Config.INI"
start
shoot_settings "$QPM_SHOTS_OUT/settings-en.png" "Quintar Peak Meter - Settings"
stop
echo "Saved meter.png, meter-menu.png, settings-ru.png, settings-en.png and frame-*.png in $QPM_SHOTS_OUT"
'
