#!/bin/sh
# Runs hollowmere-replay --window under Xvfb in the demo story's game folder
# and checks what a player sees of the window's size:
# - a click lands on the same title button whatever the window's size: at
#   800x600, twice that, and with bars at the sides or above and below. The
#   log's positions are game pixels; in a window they reach the game through
#   the window's own pointer mapping, so a wrong letterbox moves them off the
#   button's corners (or onto it, for the clicks just outside);
# - F11 and Alt+Enter switch full screen on and off, and the game never sees
#   those keys (Enter at the title would start the story).
# Usage: e2e_scaling.sh PATH-TO-HOLLOWMERE-REPLAY GAME-FOLDER.
# Exit 77 (skipped) without Xvfb or without the demo story's data.
set -u

replay=${1:?usage: e2e_scaling.sh PATH-TO-HOLLOWMERE-REPLAY GAME-FOLDER}
game=${2:?usage: e2e_scaling.sh PATH-TO-HOLLOWMERE-REPLAY GAME-FOLDER}
for tool in xvfb-run xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
if [ ! -f "$game/resource/img/system/titlebg.png" ]; then
  echo "SKIP: no demo story in $game"
  exit 77
fi

if [ -z "${HOLLOWMERE_E2E_INSIDE:-}" ]; then
  HOLLOWMERE_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 2600x1400x24" "$0" "$@"
fi

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$game" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The title closes its pictures when the start button is taken.
started='DeleteHandle resource/img/system/titlebg.png'

# Runs LOG in a window, waits for the window to take the size W x H, and
# leaves the trace in $work/trace. Returns non-zero when the window never
# took that size or the program failed.
run_window() {
  log=$1 w=$2 h=$3
  printf '%s' "$log" >"$work/log"
  "$replay" --window --trace "$work/trace" "$work/log" >"$work/out" 2>&1 &
  pid=$!
  sized="" width="" height=""
  tries=0
  while [ -z "$sized" ] && [ $tries -lt 400 ] && kill -0 "$pid" 2>/dev/null; do
    window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
      info=$(xwininfo -id "$window" 2>/dev/null)
      width=$(echo "$info" | sed -n 's/^ *Width: *//p')
      height=$(echo "$info" | sed -n 's/^ *Height: *//p')
      [ "$width" = "$w" ] && [ "$height" = "$h" ] && sized=yes
    fi
    [ -n "$sized" ] || sleep 0.05
    tries=$((tries + 1))
  done
  wait "$pid"
  code=$?
  [ "$code" = 0 ] || { echo "exit code $code: $(cat "$work/out")"; return 1; }
  [ -n "$sized" ] || { echo "the window never became ${w}x${h} (last seen: ${width:-?}x${height:-?})"; return 1; }
  return 0
}

# Clicks: where, and whether the start button takes it. The button covers
# game pixels 441..569 x 211..384.
clicks="445 215 yes
565 380 yes
435 300 no
575 300 no
500 390 no"

# Window sizes: the game's own, twice that, wide (bars left and right) and
# tall (bars above and below).
for size in "800 600" "1600 1200" "2400 900" "900 1100"; do
  set -- $size
  w=$1 h=$2
  echo "$clicks" | while read -r x y hits; do
    log="seed 1
5 resize $w $h
40 move $x $y
50 click $x $y
180 close
"
    run_window "$log" "$w" "$h" || { echo "FAIL: ${w}x${h} click $x,$y"; exit 1; }
    if grep -q " $started\$" "$work/trace"; then took=yes; else took=no; fi
    [ "$took" = "$hits" ] || { echo "FAIL: ${w}x${h}: click at $x,$y started the story: $took, expected $hits"; exit 1; }
  done || failures=$((failures + 1))
done

# Full screen: each key switches, the game sees none of them.
run_keys() {
  log=$1 expected=$2
  run_window "seed 1
$log
240 close
" 800 600 || { fail "full screen keys: $log"; return; }
  got=$(sed -n 's/^\([0-9]*\) FullScreen \(on\|off\)$/\1 FullScreen \2/p' "$work/trace" | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "$expected" ] || fail "keys '$(echo "$log" | tr '\n' ';')': trace says '$got', expected '$expected'"
  if grep -q " $started\$" "$work/trace"; then fail "keys '$(echo "$log" | tr '\n' ';')' reached the game"; fi
}
run_keys "20 press f11" "20 FullScreen on"
run_keys "20 press f11
50 press f11" "20 FullScreen on 50 FullScreen off"
run_keys "20 down lalt
22 press enter
24 up lalt" "22 FullScreen on"

[ "$failures" = 0 ] || exit 1
echo "PASS: clicks land on the title's buttons at every window size; F11 and Alt+Enter switch full screen"
exit 0
