#!/bin/sh
# Starts the real game in a real X window under Xvfb and checks that a window
# titled "Hollowmere" of 800x600 appears, that it can be screenshotted, and
# that closing it ends the process with exit code 0.
# Usage: e2e_window.sh PATH-TO-HOLLOWMERE. Exit 77 (skipped) without Xvfb.
set -u

game=${1:?usage: e2e_window.sh PATH-TO-HOLLOWMERE}
for tool in xvfb-run xdotool xwininfo import identify python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_wait.sh"

if [ -z "${HOLLOWMERE_E2E_INSIDE:-}" ]; then
  HOLLOWMERE_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# From here on we are inside the X server.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# The player's preferences and lines read go to the test's own folder.
export XDG_CONFIG_HOME=$work/config

fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

"$game" >"$work/stdout" 2>"$work/stderr" &
pid=$!

# SDL may create and drop a window while it starts; wait for a visible one
# that stays.
window=""
info=""
window_shown() {
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$work/stderr")"
  window=$(xdotool search --onlyvisible --name '^Hollowmere$' 2>/dev/null | head -n 1)
  [ -n "$window" ] || return 1
  info=$(xwininfo -id "$window" 2>/dev/null)
  [ -n "$info" ]
}
wait_for 30 window_shown || fail "no window titled Hollowmere appeared"

width=$(echo "$info" | sed -n 's/^ *Width: *//p')
height=$(echo "$info" | sed -n 's/^ *Height: *//p')
[ "$width" = 800 ] && [ "$height" = 600 ] || fail "window is ${width}x${height}, not 800x600"

# Take a picture of the window as soon as it has one to give.
shot=""
screenshot_taken() {
  import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  shot=$(identify -format '%wx%h' "$work/shot.png" 2>/dev/null)
  [ "$shot" = 800x600 ]
}
wait_for 30 screenshot_taken || fail "no 800x600 screenshot of the window (last: ${shot:-none})"

# Close the window as its close button does (there is no window manager
# under Xvfb, so the close request is sent to the window directly), then wait
# for the game to end.
python3 "$here/x11_close_window.py" "$window" || fail "the close request could not be sent"
game_ended() {
  ! kill -0 "$pid" 2>/dev/null
}
wait_for 30 game_ended || fail "the game did not end after its window was closed"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the game ended with exit code $code"
echo "PASS: window 800x600 titled Hollowmere, screenshot taken, closed with exit code 0"
exit 0
