#!/bin/bash
# Starts the game (`hollowmere`, the program players run) in the current folder the way a
# player starts the bench scene: the title's start button is clicked (game pixel 500,300)
# the moment the window maps, and the pointer moves off it. The clicker
# (bench/start_click.c, built once) waits for the window without polling, so it costs the
# game no CPU while it starts; it is a short-lived child, and the game itself takes this
# script's process, so a measurement of this process tree measures the game.
#   bench/game_start.sh PATH-TO-HOLLOWMERE
here=$(cd "$(dirname "$0")" && pwd)
tools=${BENCH_TOOLS:-/tmp/hollowmere-bench-tools}
clicker=$tools/start_click
if [ ! -x "$clicker" ] || [ "$here/start_click.c" -nt "$clicker" ]; then
  mkdir -p "$tools"
  cc -O2 -o "$clicker" "$here/start_click.c" -lX11 -lXtst -lXdamage ||
    { echo "cannot build the clicker (needs gcc, libx11-dev, libxtst-dev, libxdamage-dev)" >&2; exit 1; }
fi
"$clicker" Hollowmere 500 300 30000 &
exec "$@"
