#!/usr/bin/env bash
# install-tree.sh BUILD_DIR SOURCE_DIR
# Installs the build into a temporary prefix and checks the tree a package would hold, then
# makes it read-only and checks that the installed companion, started through its link in
# bin/, finds the shipped skins beside the program and the user's own ones.
set -euo pipefail
build="$1"
source="$2"

tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
prefix="$tmp/usr"
program_dir="$prefix/libexec/quintar-peakmeter"
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for name in quintar-peakmeter qpmctl; do
  [ -L "$prefix/bin/$name" ] || fail "bin/$name is not a link"
  [ "$(readlink -f "$prefix/bin/$name")" = "$(readlink -f "$program_dir/$name")" ] ||
    fail "bin/$name does not lead to $program_dir/$name"
  [ -f "$program_dir/$name" ] && [ -x "$program_dir/$name" ] || fail "$program_dir/$name missing"
done

[ -f "$program_dir/.installed" ] || fail "the installed folder is not marked as such"
diff -r "$source/data/Meter Skins" "$program_dir/Meter Skins" >&2 || fail "installed skins differ"
diff -r "$source/data/Tray Skins" "$program_dir/Tray Skins" >&2 || fail "installed tray skins differ"
diff -r "$source/data/OSD Skins" "$program_dir/OSD Skins" >&2 || fail "installed image-display skins differ"
for lng in "$source"/data/*.lng; do
  cmp -s "$lng" "$program_dir/$(basename "$lng")" || fail "$(basename "$lng") not installed"
done

desktop="$prefix/share/applications/quintar-peakmeter.desktop"
if [ -f "$desktop" ]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >&2 || fail "desktop entry does not validate"
  fi
  grep -qx 'Exec=quintar-peakmeter' "$desktop" || fail "desktop entry: Exec"
  grep -qx 'Icon=quintar-peakmeter' "$desktop" || fail "desktop entry: Icon"
else
  fail "desktop entry missing"
fi

icons="$prefix/share/icons/hicolor"
for size in 16 24 32 48 64 128 256; do
  icon="$icons/${size}x${size}/apps/quintar-peakmeter.png"
  # The width and height of a PNG are the big-endian words at bytes 16 and 20.
  [ -f "$icon" ] && [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = \
    "$(printf '%08x%08x' "$size" "$size")" ] || fail "icon ${size}x${size} missing or of another size"
done
svg="$icons/scalable/apps/quintar-peakmeter.svg"
if [ -f "$svg" ]; then
  if command -v xmllint >/dev/null; then
    xmllint --noout "$svg" || fail "scalable icon is not well-formed"
  fi
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "scalable icon is no SVG"
else
  fail "scalable icon missing"
fi

for page in quintar-peakmeter qpmctl; do
  file="$prefix/share/man/man1/$page.1"
  if [ ! -f "$file" ]; then
    fail "man page $page.1 missing"
  elif command -v man >/dev/null; then
    warnings="$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man page $page.1: $warnings"
  fi
done

# Read-only as installed, and run as an ordinary user: root could write there all the same.
mkdir -p "$tmp/home/data/quintar-peakmeter/Meter Skins"
cp -r "$source/data/Meter Skins/Green Glow" "$tmp/home/data/quintar-peakmeter/Meter Skins/Own Skin"
chmod -R a-w "$prefix"
chmod 755 "$tmp"
chmod -R a+rwX "$tmp/home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
skins="$(cd "$tmp/home" && env -i PATH=/usr/bin:/bin HOME="$tmp/home" \
  XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
  "${as_user[@]}" "$prefix/bin/qpmctl" skins)" || fail "qpmctl skins failed"
echo "$skins"
for skin in "Blue Ring" "Green Glow" "Studio LED" "Vintage VU"; do
  grep -qF "\"FullPath\":\"$(readlink -f "$program_dir")/Meter Skins/$skin/\"" <<<"$skins" ||
    fail "shipped skin $skin not found in the program folder"
done
grep -qF "\"FullPath\":\"$tmp/home/data/quintar-peakmeter/Meter Skins/Own Skin/\"" <<<"$skins" ||
  fail "the user's own skin not found"
[ "$(grep -o '"FullPath"' <<<"$skins" | wc -l)" -eq 5 ] || fail "expected 5 skins"

[ "$failures" -eq 0 ] || exit 1
echo "installed tree: ok"
