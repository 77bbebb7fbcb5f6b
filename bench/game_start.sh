#!/bin/bash
# Starts the game (`hollowmere`, the program players run) in the current folder the way a
# player starts the bench scene: once its window shows, the title's start button is clicked
# (game pixel 500,300) and the pointer moves off it. The clicker is a short-lived child; the
# game itself takes this script's process, so a measurement of this process tree measures
# the game.
#   bench/game_start.sh PATH-TO-HOLLOWMERE
(
  for _ in $(seq 500); do
    win=$(xdotool search --onlyvisible --name Hollowmere 2>/dev/null | tail -1)
    [ -n "$win" ] && break
    sleep 0.02
  done
  [ -n "$win" ] && xdotool mousemove --window "$win" 500 300 click 1 mousemove --window "$win" 5 5
) > /dev/null 2>&1 &
exec "$@"
