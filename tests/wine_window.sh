#!/bin/sh
# The Windows game under Wine in a real X window (Xvfb): double-clicked as an
# unpacked zip is, from a folder that is not its own, it must open a window
# titled "Hollowmere" and draw the title screen (a picture, not one colour).
# Usage: wine_window.sh WINDOWS-FOLDER WORK [SCREENSHOT.png]
# Exit 77 (skipped) without Wine, Xvfb or the Windows folder.
set -u

windows=${1:?usage: wine_window.sh WINDOWS-FOLDER WORK [SCREENSHOT.png]}
work=$2
shot=${3:-$work/wine-window.png}

. "$(dirname "$0")/find_wine.sh"
for tool in xvfb-run xdotool import identify; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
[ -f "$windows/hollowmere.exe" ] || { echo "SKIP: no Windows build in $windows"; exit 77; }

if [ -z "${HOLLOWMERE_WINE_INSIDE:-}" ]; then
  HOLLOWMERE_WINE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8
export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$work"
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
rm -rf "$work/window" && cp -r "$windows" "$work/window" || exit 1

fail() {
  echo "FAIL: $*"
  "$wineserver" -k 2>/dev/null
  exit 1
}

# Started from the work folder, not the game's: the game finds its data
# beside its program.
(cd "$work" && "$wine" "$work/window/hollowmere.exe" >"$work/wine-window.log" 2>&1) &
window=""
tries=0
while [ -z "$window" ] && [ $tries -lt 600 ]; do
  window=$(xdotool search --onlyvisible --name '^Hollowmere$' 2>/dev/null | head -n 1)
  [ -n "$window" ] || sleep 0.2
  tries=$((tries + 1))
done
[ -n "$window" ] || fail "no window titled Hollowmere appeared: $(tail -n 5 "$work/wine-window.log")"

# The title fades in: wait until the picture holds more than one colour.
tries=0
colours=0
while [ $tries -lt 60 ]; do
  sleep 0.5
  if import -window "$window" "$shot" 2>/dev/null; then
    colours=$(identify -format '%k' "$shot" 2>/dev/null || echo 0)
    [ "${colours:-0}" -gt 64 ] && break
  fi
  tries=$((tries + 1))
done
[ "${colours:-0}" -gt 64 ] || fail "the window shows no title picture ($colours colours)"
size=$(identify -format '%wx%h' "$shot")
"$wineserver" -k 2>/dev/null
echo "PASS: window titled Hollowmere, $size, $colours colours; screenshot $shot"
