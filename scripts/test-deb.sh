#!/usr/bin/env bash
# test-deb.sh [BUILD_DIR]: builds the .deb with cpack and checks it without touching the
# system: its dependencies (worked out by dpkg-shlibdeps) are met on this machine, it
# installs into and is removed from a throwaway dpkg root without leftovers, and the
# companion installed there finds the four shipped skins through its link in /usr/bin, and
# the installed program passes end-to-end tests on the services of scripts/test-services.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"

rm -f "$build"/quintar-peakmeter_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/quintar-peakmeter_*.deb)"
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb -f "$deb" Package Version Section Installed-Size Depends

depends="$(dpkg-deb -f "$deb" Depends)"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "FAIL: Depends lacks Qt" >&2; exit 1; }
grep -q 'libpulse0' <<<"$depends" || { echo "FAIL: Depends lacks libpulse" >&2; exit 1; }
dpkg --dry-run -i "$deb" >/dev/null || { echo "FAIL: dependencies not met here" >&2; exit 1; }

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The throwaway database knows none of the system's packages.
in_root=(dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root
  --log=/dev/null)
"${in_root[@]}" -i "$deb" >/dev/null 2>&1
"${in_root[@]}" -s quintar-peakmeter | grep -q '^Status: install ok installed'

skins="$(env -i PATH=/usr/bin:/bin HOME="$root/home" "$root/usr/bin/qpmctl" skins)"
count="$(grep -o "\"FullPath\":\"$root/usr/libexec/quintar-peakmeter/Meter Skins/" <<<"$skins" | wc -l)"
[ "$count" -eq 4 ] || { echo "FAIL: the installed qpmctl found $count shipped skins" >&2; exit 1; }
MANWIDTH=80 man -l "$root/usr/share/man/man1/qpmctl.1" >/dev/null

# The installed program itself, started through its link in /usr/bin from a tree nobody may
# write to, under the end-to-end tests that leave the program's folder as it is. Whatever it
# wrote into the tree would show as a leftover below.
chmod -R a-w "$root/usr"
QT_QPA_PLATFORM=xcb QPM_E2E_INSTALLED="$root/usr/bin/quintar-peakmeter" \
  bash scripts/test-services.sh "$build/bin/end_to_end_tests" --gtest_brief=1 \
  --gtest_filter='EndToEndTest.ShowsTheLivePeaks*:EndToEndTest.ASleepingDevice*:EndToEndTest.AStoredSkinName*:MeterInteractionTest.TheMenusFirstItem*:MeterInteractionTest.ADroppedMeter*'
chmod -R u+w "$root/usr"

"${in_root[@]}" -r quintar-peakmeter >/dev/null
left="$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)"
[ -z "$left" ] || { echo "FAIL: left after removal: $left" >&2; exit 1; }
echo "deb: ok"
