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
for tool in xvfb-run; do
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

# Runs LOG in a window and leaves the trace in $work/trace. Returns non-zero
# when the program failed or, for a size W x H, when the window had not taken
# that size (the trace's WindowSize line) before frame 40.
run_window() {
  log=$1 w=$2 h=$3
  printf '%s' "$log" >"$work/log"
  "$replay" --window --trace "$work/trace" "$work/log" >"$work/out" 2>&1
  code=$?
  [ "$code" = 0 ] || { echo "exit code $code: $(cat "$work/out")"; return 1; }
  sized=$(awk -v w="$w" -v h="$h" '$2 == "WindowSize" && $1 < 40 { s = ($3 == w && $4 == h) } END { print s ? "yes" : "" }' "$work/trace")
  [ "$w" = 800 ] && [ "$h" = 600 ] && sized=yes
  [ -n "$sized" ] || { echo "the window was not ${w}x${h} by frame 40: $(grep WindowSize "$work/trace" | tr '\n' ';')"; return 1; }
  return 0
}

# The frame in which the title let go of its pictures (the story started), or
# nothing.
started_at() {
  awk -v what="$started" 'index($0, what) { print $1; exit }' "$work/trace"
}

# Window sizes: the game's own, twice that, wide (bars left and right) and
# tall (bars above and below). In each, three clicks just outside the start
# button (which covers game pixels 441..569 x 211..384) take nothing, then one
# inside its top-left corner starts the story; a second run clicks inside its
# bottom-right corner.
for size in "800 600" "1600 1200" "2400 900" "900 1100"; do
  set -- $size
  w=$1 h=$2
  if run_window "seed 1
5 resize $w $h
40 move 435 300
42 click 435 300
50 click 575 300
58 click 500 390
66 click 445 215
90 close
" "$w" "$h"; then
    at=$(started_at)
    [ "${at:-0}" -ge 66 ] || fail "${w}x${h}: the story started at frame ${at:-never}, expected at the click of frame 66"
  else
    fail "${w}x${h}: clicks around the button"
  fi
  if run_window "seed 1
5 resize $w $h
40 move 565 380
50 click 565 380
80 close
" "$w" "$h"; then
    [ -n "$(started_at)" ] || fail "${w}x${h}: a click at 565,380 did not start the story"
  else
    fail "${w}x${h}: click at 565,380"
  fi
done

# Full screen: each key switches, the game sees none of them.
run_keys() {
  log=$1 expected=$2
  run_window "seed 1
$log
100 close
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
