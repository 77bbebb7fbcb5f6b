#!/bin/bash
# Hollowmere's performance beside ONScripter's and Ren'Py's, in one table.
#
#   bench/run.sh            # installs what it needs, builds, measures, prints the table
#
# Measures, in one run:
#   - the peer benchmark (the same scene in each engine: a background, one typed line, a
#     click wait; medians of RUNS runs): time to the first non-black frame, peak memory,
#     CPU while idle at the click wait — through ../shared/bench/peers/run-peers.sh. For
#     Hollowmere, the game players run (`hollowmere`, started by bench/game_start.sh, which
#     clicks the title's start button as a player does), and the replay program beside it;
#   - peak memory on the demo story's title (5 s in a real window, the game) and after an
#     hour of play (a generated log replayed headless);
#   - the demo story's opening snow scene (animated every frame): CPU and peak memory of the
#     game and of the replay program in a window of 800x600 and covering a 1920x1080 screen
#     (bench/snow_scene.sh), beside the floor: the headless replay's CPU per frame of the
#     same scene x 60, with every picture composed (--compose) and without;
#   - pacing in a real window: how long 600 frames take and how many frames were presented
#     more than 2 ms after their due moment (--pacing-report);
#   - headless replay speed of the demo story (--timedemo, software renderer);
#   - the web page's start (bench/web.sh, WEB=0 leaves it out): time and bytes on the wire
#     to the title and to the first story page, local and throttled to 10 Mbit/s, 40 ms.
#
# Environment: BUILD (build folder, default build-bench in the repository), PEERS (the peer
# benchmark folder), RUNS (default 3), ENGINES (default "onscripter renpy"),
# HOUR_FRAMES (frames of "an hour of play", default 216000), WORK (scratch folder).
# HOLLOWMERE_RENDERER passes through to the game (software|accelerated: compare the two).
# Benchmarks, not tests: nothing here fails a build; figures are printed, not judged.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$repo/build-bench}
PEERS=${PEERS:-$repo/../shared/bench/peers}
WORK=${WORK:-/tmp/hollowmere-bench}
RUNS=${RUNS:-3}
ENGINES=${ENGINES:-onscripter renpy}
HOUR_FRAMES=${HOUR_FRAMES:-216000}
WEB=${WEB:-1}
export LANG=C.UTF-8

# ---- what the measurements need -------------------------------------------------------
need=(onscripter renpy xvfb x11-utils xdotool imagemagick procps time fonts-ipafont-gothic gcc
      libx11-dev libxext-dev libxtst-dev libxdamage-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
"$repo/scripts/setup-debian.sh"

# ---- the game, built for speed, with the demo story's data ------------------------------
cmake -S "$repo" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$BUILD" -j2 --target hollowmere hollowmere-replay story_data > "$BUILD/bench-build.log" 2>&1 ||
  { tail -30 "$BUILD/bench-build.log"; exit 1; }
REPLAY=$BUILD/hollowmere-replay
GAME_BIN=$BUILD/hollowmere
GAME=$BUILD/game
[ -x "$GAME_BIN" ] && [ -x "$REPLAY" ] && [ -d "$GAME/resource" ] || { echo "no replay program or demo data in $BUILD" >&2; exit 1; }

rm -rf "$WORK"; mkdir -p "$WORK"
# The peer scripts write their games beside themselves: run a writable copy.
cp -r "$PEERS" "$WORK/peers"; chmod -R u+w "$WORK/peers"
demo=$WORK/demo; cp -a "$GAME" "$demo"

# ---- peers and Hollowmere, side by side ---------------------------------------------------
export RUN_DIR=$WORK/peers-run RUNS
HOLLOWMERE_REPLAY=$REPLAY "$WORK/peers/run-peers.sh" $ENGINES hollowmere | tee "$WORK/peers.txt"
# The game itself on the same scene, started as a player starts it.
rm -rf "$RUN_DIR/hollowmere-game"; cp -a "$WORK/peers/hollowmere-game" "$RUN_DIR/"
( cd "$RUN_DIR/hollowmere-game" && LABEL=hollowmere-game WIN_NAME=Hollowmere \
    "$WORK/peers/measure.sh" "$repo/bench/game_start.sh" "$GAME_BIN" ) | tee -a "$WORK/peers.txt"

median() {  # median FIGURE LABEL: the median column of a peer summary, or "-"
  local f=/tmp/peers-measure/$2/summary.txt
  [ -f "$f" ] && awk -v k="$1" '$1 == k { print $3; found = 1 } END { if (!found) print "-" }' "$f" || echo -
}

# ---- the demo story: title, an hour of play, pacing, headless speed --------------------------
xrun() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
# The title: the game, 5 s in a window, then closed as by its close button.
( cd "$demo" && rm -rf savedata/* && SDL_AUDIODRIVER=dummy xrun sh -c \
    '/usr/bin/time -f %M -o "$1" "$2" & sleep 5; xdotool search --name Hollowmere windowclose 2>/dev/null ||
     pkill -TERM -f "^$2\$"; wait' sh "$WORK/title.rss" "$GAME_BIN" > /dev/null 2>&1 ) || true
title_mib=$(awk 'END { printf "%.1f", $1 / 1024 }' "$WORK/title.rss" 2>/dev/null || echo -)

# The opening snow scene, animated every frame: the game and the replay program in a window
# and covering a 1920x1080 screen; the floor is the headless replay's CPU per frame x 60.
snow() { "$repo/bench/snow_scene.sh" "$1" "$GAME" "$2" 10 2>/dev/null || echo "cpu_%=- peak_MiB=- renderer=-"; }
snow_game_w=$(snow "$GAME_BIN" window); snow_game_f=$(snow "$GAME_BIN" full)
snow_rep_w=$(snow "$REPLAY" window); snow_rep_f=$(snow "$REPLAY" full)
printf '30 click 500 300\n31 move 5 5\n3630 close\n' > "$WORK/snow.log"
floor() {  # floor [--compose]: CPU % of one core for 60 frames a second of the headless replay
  ( cd "$demo" && rm -rf savedata/* && /usr/bin/time -f '%U %S' -o "$WORK/floor.time" \
      "$REPLAY" "$@" --timedemo "$WORK/snow.log" > "$WORK/floor.out" 2>&1 ) || true
  awk -F'[ =]' 'FNR == NR { cpu = $1 + $2; next } /frames=/ { if ($2 > 0) printf "%.1f", cpu / $2 * 60 * 100 }' \
    "$WORK/floor.time" "$WORK/floor.out" 2>/dev/null || echo -
}
floor_composed=$(floor --compose); floor_bare=$(floor)
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<< "$2"; }

"$repo/bench/long_play_log.sh" "$HOUR_FRAMES" > "$WORK/hour.log"
( cd "$demo" && rm -rf savedata/* && /usr/bin/time -f '%M' -o "$WORK/hour.rss" \
    "$REPLAY" --timedemo "$WORK/hour.log" > "$WORK/hour.out" 2>&1 ) || true
hour_mib=$(awk 'END { printf "%.1f", $1 / 1024 }' "$WORK/hour.rss" 2>/dev/null || echo -)
hour_frames=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' "$WORK/hour.out")

# Pacing: 660 frames of the demo story in a real window, the first 60 left out (start-up).
"$repo/bench/long_play_log.sh" 700 > "$WORK/pace.log"
( cd "$demo" && rm -rf savedata/* && SDL_AUDIODRIVER=dummy xrun "$REPLAY" --window --frames 661 \
    --pacing-report "$WORK/pacing.txt" "$WORK/pace.log" > /dev/null 2>&1 ) || true
# Frames that load a file (a picture, a sound, a script) do that work inside the frame;
# a headless trace of the same log names them, so their lateness (and the next frame's)
# is told apart from the pacing's own.
( cd "$demo" && rm -rf savedata/* && "$REPLAY" --frames 661 --trace "$WORK/pace.trace" "$WORK/pace.log" \
    > /dev/null 2>&1 ) || true
awk '$2 ~ /^Load/ { print $1 }' "$WORK/pace.trace" 2>/dev/null | sort -un > "$WORK/pace.loads" || true
read -r pace_s late late_own late_list <<< "$(awk '
  FNR == NR { loads[$1] = 1; next }
  !/^#/ { t[$1] = $2 }
  END {
    first = 0
    for (k = 61; k <= 661 && !first; k++) if (k in t) first = k
    if (!first || !(661 in t)) { print "- - - -"; exit }
    late = 0; own = 0; list = ""
    for (k = first; k <= 661; k++) {
      if (!(k in t)) continue            # a frame that repeated the picture was not presented
      due = t[first] + (k - first) * 1000000 / 60
      if (t[k] - due <= 2000) continue
      late++
      if ((k in loads) || ((k - 1) in loads)) own++
      list = list sprintf("%s%d:%.1f", list == "" ? "" : ",", k, (t[k] - due) / 1000)
    }
    printf "%.4f %d %d %s\n", (t[661] - t[first]) / 1e6, late, own, list == "" ? "none" : list
  }' "$WORK/pace.loads" "$WORK/pacing.txt" 2>/dev/null || echo "- - - -")"

# Headless speed: the demo story's committed log when there is one, else 20000 frames of play.
timelog=$repo/story/logs/demo_path.log
if [ ! -f "$timelog" ]; then timelog=$WORK/timedemo.log; "$repo/bench/long_play_log.sh" 20000 > "$timelog"; fi
fps=$( cd "$demo" && rm -rf savedata/* && "$REPLAY" --timedemo "$timelog" 2>/dev/null |
       sed -n 's/.*fps=\([0-9.]*\).*/\1/p' )

# The web page: built for the web, in headless Chromium.
: > "$WORK/web.txt"
if [ "$WEB" = 1 ]; then RUNS=$RUNS "$repo/bench/web.sh" > "$WORK/web.txt" 2> "$WORK/web.err" || true; fi
web() {  # web WHERE FIGURE: the median of one web figure, or "-"
  awk -v w="$1" -v k="$2" '$2 == w && $3 == k { print $4; found = 1 } END { if (!found) print "-" }' "$WORK/web.txt"
}
kb() { awk -v b="$1" 'BEGIN { if (b == "-") print "-"; else printf "%.0f kB", b / 1000 }'; }

# ---- the table ----------------------------------------------------------------------------
hm_c=$(median content_s hollowmere-game); on_c=$(median content_s onscripter); rp_c=$(median content_s renpy)
hm_m=$(median peak_rss_MiB hollowmere-game); on_m=$(median peak_rss_MiB onscripter); rp_m=$(median peak_rss_MiB renpy)
hm_i=$(median idle_cpu_% hollowmere-game); on_i=$(median idle_cpu_% onscripter); rp_i=$(median idle_cpu_% renpy)
hr_c=$(median content_s hollowmere); hr_m=$(median peak_rss_MiB hollowmere); hr_i=$(median idle_cpu_% hollowmere)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }
{
  echo
  echo "Hollowmere beside its peers ($(date -Iminutes), $(nproc) cores, medians of $RUNS runs)"
  printf '%-34s %12s %12s %12s %10s %10s\n' figure hollowmere onscripter renpy "hm/ons" "hm/renpy"
  printf '%-34s %12s %12s %12s %10s %10s\n' "first non-black frame (s)" "$hm_c" "$on_c" "$rp_c" "$(ratio "$hm_c" "$on_c")" "$(ratio "$hm_c" "$rp_c")"
  printf '%-34s %12s %12s %12s %10s %10s\n' "peak memory, bench scene (MiB)" "$hm_m" "$on_m" "$rp_m" "$(ratio "$hm_m" "$on_m")" "$(ratio "$hm_m" "$rp_m")"
  printf '%-34s %12s %12s %12s %10s %10s\n' "idle CPU at the click wait (%)" "$hm_i" "$on_i" "$rp_i" "$(ratio "$hm_i" "$on_i")" "$(ratio "$hm_i" "$rp_i")"
  printf '%-34s %12s   (the replay program, software renderer: %s s, %s MiB, %s %%)\n' \
    "  same scene, replay program" "" "$hr_c" "$hr_m" "$hr_i"
  printf '%-34s %12s %12s %12s %10s %10s\n' "peak memory, demo title (MiB)" "$title_mib" "$on_m" "" "$(ratio "$title_mib" "$on_m")" ""
  printf '%-34s %12s %12s %12s %10s %10s\n' "peak memory, an hour of play (MiB)" "$hour_mib" "$on_m" "" "$(ratio "$hour_mib" "$on_m")" ""
  printf '%-34s %12s   (target 10.0000 +- 0.0100)\n' "600 frames in a window (s)" "$pace_s"
  printf '%-34s %12s   (target 0 but frames loading a file: %s of them; frame:ms %s)\n' \
    "frames presented > 2 ms late" "$late" "$late_own" "$late_list"
  printf '%-34s %12s   (target >= 1000; %s)\n' "headless replay (fps)" "${fps:--}" "$(basename "$timelog")"
  echo "Opening snow scene, animated every frame (CPU % of one core; peak memory MiB):"
  printf '  %-32s %8s %8s   %s\n' "" "CPU %" "MiB" "renderer"
  for row in "game, 800x600 window|$snow_game_w" "game, 1920x1080 screen|$snow_game_f" \
             "replay, 800x600 window|$snow_rep_w" "replay, 1920x1080 screen|$snow_rep_f"; do
    printf '  %-32s %8s %8s   %s\n' "${row%%|*}" "$(field 'cpu_%' "${row#*|}")" \
      "$(field peak_MiB "${row#*|}")" "$(sed -n 's/.*renderer=//p' <<< "${row#*|}")"
  done
  printf '  %-32s %8s   (every picture composed, not shown; %s without composing)\n' \
    "floor: headless x 60" "$floor_composed" "$floor_bare"
  echo "The web page (headless Chromium; the server gzips as a web host does; first story page: start clicked 1 s after the title):"
  printf '  %-32s %12s %12s %14s %14s\n' "" "to title ms" "title wire" "click->story ms" "story wire"
  for where in local 10Mbit/40ms; do
    printf '  %-32s %12s %12s %14s %14s\n' "$where" "$(web "$where" titleMs)" "$(kb "$(web "$where" titleWire)")" \
      "$(web "$where" storyAfterClickMs)" "$(kb "$(web "$where" storyWire)")"
  done
  echo "(an hour of play ran ${hour_frames:-?} frames; peer details in /tmp/peers-measure/, scratch in $WORK)"
} | tee "$WORK/table.txt"
