#!/usr/bin/env bash
# Plays a Windows zip of a story (an author's, made by `hollowmere-script package --zip`)
# under Wine in a real window on a virtual X server, as a player who unpacked it: the zip
# is unpacked into build-zip/, its game is started from another folder, and it must
#   - open a window titled with the story's title (story.ini's `title`);
#   - draw its title screen (a picture, not one colour) and, after Enter, the story's first
#     page (the picture changes);
#   - on a quick save (F5), keep the player's files in %APPDATA%\ID (story.ini's `id`),
#     not in Hollowmere's.
# Pictures of both screens are kept in build-zip/title.png and build-zip/story.png.
# Needs wine64 (Debian's), xvfb-run, xdotool, ImageMagick's import and identify, unzip.
#   scripts/test-zip.sh PACKAGE.zip
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${HOLLOWMERE_ZIP_TEST:-$root/build-zip}"
package="${1:?usage: scripts/test-zip.sh PACKAGE.zip}"
package="$(cd "$(dirname "$package")" && pwd)/$(basename "$package")"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
. "$root/tests/find_wine.sh"
[ -n "$wine" ] || fail "Wine is not installed (apt-get install wine64)"
for tool in xvfb-run xdotool import identify unzip; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f "$package" ] || fail "no such zip: $package"

if [ -z "${HOLLOWMERE_ZIP_INSIDE:-}" ]; then
  rm -rf "$work" && mkdir -p "$work"
  HOLLOWMERE_ZIP_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# From here on inside the X server.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8
export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver
stop() { "$wineserver" -k 2>/dev/null || true; }
trap stop EXIT

unzip -q "$package" -d "$work/unpacked"
top="$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
name="$(basename "$top")"
[ -f "$top/$name.exe" ] || fail "the zip has no $name/$name.exe"
setting() { sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//p" "$top/story.ini" | tr -d '\r' | head -n 1; }
[ -f "$top/story.ini" ] || fail "the zip has no $name/story.ini"
title="$(setting title)"
id="$(setting id)"
echo "zip: $(unzip -Z1 "$package" | grep -c .) entries; $name/$name.exe; title '$title', id $id"

# Double-clicked: started from a folder that is not the game's own.
(cd "$work" && "$wine" "$top/$name.exe" >"$work/wine.log" 2>&1) &
window=""
for _ in $(seq 600); do
  window="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window titled '$title' appeared: $(tail -n 5 "$work/wine.log")"
echo "window titled '$(xdotool getwindowname "$window")'"

# Takes a picture of the window until it holds more than 64 colours and differs from
# the picture named in $2 (when given); prints the colours.
picture() {
  local shot="$1" unlike="${2:-}" colours=0
  for _ in $(seq 60); do
    sleep 0.5
    import -window "$window" "$shot" 2>/dev/null || continue
    colours="$(identify -format '%k' "$shot" 2>/dev/null || echo 0)"
    [ "${colours:-0}" -gt 64 ] || continue
    [ -z "$unlike" ] && break
    [ "$(compare -metric AE "$shot" "$unlike" null: 2>&1 || true)" != 0 ] && break
  done
  echo "${colours:-0}"
}
colours="$(picture "$work/title.png")"
[ "$colours" -gt 64 ] || fail "the window shows no title picture ($colours colours)"
echo "title screen: $(identify -format '%wx%h' "$work/title.png"), $colours colours"

# Enter on the title's first entry starts the story.
sleep 2
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
xdotool key --window "$window" Return
sleep 4
colours="$(picture "$work/story.png" "$work/title.png")"
[ "$(compare -metric AE "$work/story.png" "$work/title.png" null: 2>&1 || true)" != 0 ] ||
  fail "Enter did not leave the title screen"
echo "after Enter: the story's first page, $colours colours"

# A quick save (F5) keeps the lines read in the player's own folder, under the story's id.
xdotool key --window "$window" F5
sleep 3

appdata="$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -path '*/AppData/Roaming' | head -n 1)"
[ -n "$appdata" ] || fail "no AppData folder in the Wine prefix"
[ -d "$appdata/$id" ] || fail "no player folder $id in AppData (has: $(ls "$appdata" | tr '\n' ' '))"
[ -e "$appdata/Hollowmere" ] && fail "the story wrote into Hollowmere's own folder"
echo "player folder: AppData/Roaming/$id ($(find "$appdata/$id" -type f | wc -l) files)"
echo "PASS"
