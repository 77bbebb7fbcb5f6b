#!/bin/bash
# CPU and peak memory of the demo story's opening snow scene (animated every frame), in a
# real window under Xvfb, started the way a player starts it: the title's start button is
# clicked.
#
#   bench/snow_scene.sh PROGRAM GAME_FOLDER SIZE [SECONDS]
#
# PROGRAM: the game (`hollowmere`) or `hollowmere-replay` (run with --window on a log that
# clicks the same button). SIZE: `window` (800x600 on a 1024x768 desktop) or `full` (a
# window covering a 1920x1080 desktop). Prints one line:
#   cpu_%=<share of one core over SECONDS, after 4 s to settle> peak_MiB=<VmHWM> renderer=<...>
set -u
prog=${1:?usage: snow_scene.sh PROGRAM GAME_FOLDER window|full [SECONDS]}
prog=$(readlink -f "$prog")
game=${2:?game folder}
size=${3:?window or full}
secs=${4:-10}
export LANG=C.UTF-8 SDL_AUDIODRIVER=dummy HOLLOWMERE_DEBUG=1
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
cp -a "$game" "$work/game"; rm -rf "$work/game/savedata"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

screen=1024x768x24; [ "$size" = full ] && screen=1920x1080x24
for n in $(seq 120 250); do [ -e "/tmp/.X$n-lock" ] || { disp=$n; break; }; done
Xvfb ":$disp" -screen 0 "$screen" -nolisten tcp > /dev/null 2>&1 & xpid=$!
export DISPLAY=":$disp"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

cd "$work/game" || exit 1
case $(basename "$prog") in
  *replay*)
    if [ "$size" = full ]; then
      printf '1 resize 1920 1080\n30 click 500 300\n31 move 5 5\n' > "$work/log"
    else
      printf '30 click 500 300\n31 move 5 5\n' > "$work/log"
    fi
    "$prog" --window "$work/log" > /dev/null 2> "$work/err" & pid=$!
    ;;
  *)
    "$prog" > /dev/null 2> "$work/err" & pid=$!
    win=""
    for _ in $(seq 100); do
      win=$(xdotool search --onlyvisible --name Hollowmere 2>/dev/null | head -1)
      [ -n "$win" ] && break; sleep 0.1
    done
    [ -n "$win" ] || { echo "no window" >&2; exit 1; }
    # A renderer that tried OpenGL first may have made its window again.
    sleep 1; win=$(xdotool search --onlyvisible --name Hollowmere 2>/dev/null | tail -1)
    if [ "$size" = full ]; then
      # Xvfb has no window manager to honour a full-screen request: the window is given
      # the whole 1920x1080 screen instead, which the game fills the same way (the picture
      # 1440x1080 with bars at the sides).
      xdotool windowmove "$win" 0 0 windowsize "$win" 1920 1080; sleep 1
      xdotool mousemove 1140 540 click 1; sleep 0.1; xdotool mousemove 5 5
    else
      xdotool mousemove --window "$win" 500 300 click 1; sleep 0.1; xdotool mousemove --window "$win" 5 5
    fi
    ;;
esac
sleep 4
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
ticks() { local s; s=$(cat "/proc/$pid/stat" 2>/dev/null) || { echo 0; return; }; s=${s##*) }; set -- $s; echo $(( ${12} + ${13} )); }
t0=$(ticks); s0=$(date +%s.%N)
sleep "$secs"
t1=$(ticks); s1=$(date +%s.%N)
hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
hz=$(getconf CLK_TCK)
renderer=$(sed -n 's/.*renderer: *//p' "$work/err" | head -1)
awk -v a="$t0" -v b="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" -v m="$hwm" -v r="${renderer:-?}" \
  'BEGIN { printf "cpu_%%=%.1f peak_MiB=%.1f renderer=%s\n", (b - a) / hz / (s1 - s0) * 100, m / 1024, r }'
