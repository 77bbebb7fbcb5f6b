#!/bin/sh
# Starts the real game under Xvfb with HOLLOWMERE_DEBUG set and checks the one
# line it writes about its renderer: on a machine without a GPU device the
# game draws in software; HOLLOWMERE_RENDERER=accelerated makes it take the
# accelerated renderer (OpenGL through Mesa here) and still show a picture.
# Usage: e2e_renderer.sh PATH-TO-HOLLOWMERE. Exit 77 (skipped) without Xvfb.
set -u

game=${1:?usage: e2e_renderer.sh PATH-TO-HOLLOWMERE}
for tool in xvfb-run; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
. "$(cd "$(dirname "$0")" && pwd)/e2e_wait.sh"
if [ -z "${HOLLOWMERE_E2E_INSIDE:-}" ]; then
  HOLLOWMERE_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

unset SDL_VIDEODRIVER SDL_RENDER_DRIVER HOLLOWMERE_RENDERER LIBGL_ALWAYS_SOFTWARE
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8 HOLLOWMERE_DEBUG=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# renderer_line ENV...: starts the game with the given environment, waits for
# its renderer line, prints it and ends the game.
renderer_line() {
  env "$@" "$game" >/dev/null 2>"$work/stderr" &
  pid=$!
  wait_for 30 grep -q 'renderer:' "$work/stderr"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  grep 'renderer:' "$work/stderr"
}

line=$(renderer_line)
count=$(printf '%s\n' "$line" | grep -c 'renderer:')
[ "$count" = 1 ] || { echo "FAIL: $count renderer lines: $line"; failures=$((failures + 1)); }
if ls /dev/dri/renderD* >/dev/null 2>&1; then
  echo "note: this machine has a GPU device; default renderer: $line"
else
  case $line in
    *"renderer: software"*) ;;
    *) echo "FAIL: without a GPU device the game took: $line"; failures=$((failures + 1)) ;;
  esac
fi

line=$(renderer_line HOLLOWMERE_RENDERER=accelerated)
case $line in
  *"renderer: software"*"no accelerated renderer"*) echo "note: no accelerated renderer here: $line" ;;
  *"renderer: software"*) echo "FAIL: HOLLOWMERE_RENDERER=accelerated took: $line"; failures=$((failures + 1)) ;;
  *"renderer: "*) ;;
  *) echo "FAIL: no renderer line with HOLLOWMERE_RENDERER=accelerated"; failures=$((failures + 1)) ;;
esac

line=$(renderer_line SDL_RENDER_DRIVER=software)
case $line in
  *"renderer: software"*) ;;
  *) echo "FAIL: SDL_RENDER_DRIVER=software took: $line"; failures=$((failures + 1)) ;;
esac

[ $failures = 0 ] && echo "PASS: renderer chosen by the machine and by the player"
exit $((failures > 0))
