#!/bin/bash
# Frame pacing of the demo story in a real window (under Xvfb), run several times, with the
# idle CPU of the title beside it.
#
#   bench/pacing.sh REPLAY GAME_FOLDER [RUNS]
#
# REPLAY: hollowmere-replay; GAME_FOLDER: the demo story's game folder (build/game).
# Each run plays frames 1 to 661 of bench/long_play_log.sh's input with --window and
# --pacing-report, and takes frames 61 to 661 (the first second is start-up). A frame is late
# when it was presented more than 2 ms after its due moment: frame 61's moment plus 1/60 s a
# frame. A late frame "loads a file" when the headless trace of the same input shows a Load
# line in that frame or the one before (the frame after a load catches up with the group).
# Prints one line a run and the medians:
#   run=N span_s=... late=... late_loading=... worst_ms=... worst_other_ms=... idle_cpu_%=...
#   late_frames=frame:ms,... (the first 30; L: the frame loads a file)
# idle_cpu_% is the share of one core the replay program takes over 8 s on the demo's title
# (a still picture), after 3 s to settle. Benchmarks, not tests: nothing fails on a figure.
# On a machine shared with other work the scheduler decides most of the lateness:
# PRIORITY=realtime (as root: chrt -f 10) or PRIORITY=nice (nice -n -10) runs Xvfb and the
# replay program ahead of that work, to see the game's own pacing; say so beside the figures.
set -u
replay=$(readlink -f "${1:?usage: pacing.sh REPLAY GAME_FOLDER [RUNS]}")
game=$(readlink -f "${2:?game folder}")
runs=${3:-5}
repo=$(cd "$(dirname "$0")/.." && pwd)
export LANG=C.UTF-8 SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
work=$(mktemp -d)
xpid=""
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
cp -a "$game" "$work/game"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

for n in $(seq 120 250); do [ -e "/tmp/.X$n-lock" ] || { disp=$n; break; }; done
case ${PRIORITY:-} in
  realtime) run=(chrt -f 10) ;;
  nice) run=(nice -n -10) ;;
  *) run=() ;;
esac
"${run[@]}" Xvfb ":$disp" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 & xpid=$!
export DISPLAY=":$disp"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

"$repo/bench/long_play_log.sh" 700 > "$work/pace.log"
cd "$work/game" || exit 1
rm -rf savedata/*
"$replay" --frames 661 --trace "$work/pace.trace" "$work/pace.log" > /dev/null 2>&1
awk '$2 ~ /^Load/ { print $1 }' "$work/pace.trace" | sort -un > "$work/pace.loads"

idle() {  # CPU % of one core on the title, a still picture
  printf '1200 close\n' > "$work/idle.log"
  rm -rf savedata/*
  "${run[@]}" "$replay" --window "$work/idle.log" > /dev/null 2>&1 & local pid=$!
  sleep 3
  ticks() { local s; s=$(cat "/proc/$pid/stat" 2>/dev/null) || { echo 0; return; }; s=${s##*) }; set -- $s; echo $(( ${12} + ${13} )); }
  local t0 s0 t1 s1
  t0=$(ticks); s0=$(date +%s.%N); sleep 8; t1=$(ticks); s1=$(date +%s.%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  awk -v a="$t0" -v b="$t1" -v s0="$s0" -v s1="$s1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f", (b - a) / hz / (s1 - s0) * 100 }'
}

for r in $(seq "$runs"); do
  rm -rf savedata/* "$work/pacing.txt"
  "${run[@]}" "$replay" --window --frames 661 --pacing-report "$work/pacing.txt" "$work/pace.log" > /dev/null 2>&1
  figures=$(awk '
    FNR == NR { loads[$1] = 1; next }
    !/^#/ { t[$1] = $2 }
    END {
      first = 0
      for (k = 61; k <= 661 && !first; k++) if (k in t) first = k
      if (!first || !(661 in t)) { print "span_s=- late=- late_loading=- worst_ms=- worst_other_ms=-"; exit }
      late = 0; own = 0; worst = 0; other = 0; list = ""
      for (k = first; k <= 661; k++) {
        if (!(k in t)) continue            # a frame that repeated the picture was not presented
        ms = (t[k] - (t[first] + (k - first) * 1000000 / 60)) / 1000
        if (ms > worst) worst = ms
        loading = (k in loads) || ((k - 1) in loads)
        if (!loading && ms > other) other = ms
        if (ms <= 2) continue
        late++
        if (loading) own++
        if (late <= 30) list = list sprintf("%s%d:%.1f%s", list == "" ? "" : ",", k, ms, loading ? "L" : "")
      }
      printf "span_s=%.4f late=%d late_loading=%d worst_ms=%.1f worst_other_ms=%.1f late_frames=%s\n",
        (t[661] - t[first]) / 1e6, late, own, worst, other, list == "" ? "none" : list
    }' "$work/pace.loads" "$work/pacing.txt")
  echo "run=$r $figures idle_cpu_%=$(idle) load=$(cut -d' ' -f1 /proc/loadavg)"
done | tee "$work/runs.txt"
awk '{
    for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] != "late_frames") v[kv[1], NR] = kv[2]; names[kv[1]] = i }
  }
  END {
    line = "median"
    for (i = 2; i <= NF; i++) {
      split($i, kv, "="); k = kv[1]; if (k == "late_frames") continue
      n = 0; for (r = 1; r <= NR; r++) if (v[k, r] != "-") a[++n] = v[k, r] + 0
      for (x = 1; x <= n; x++) for (y = x + 1; y <= n; y++) if (a[y] < a[x]) { s = a[x]; a[x] = a[y]; a[y] = s }
      m = n == 0 ? "-" : (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2)
      line = line " " k "=" m
    }
    print line
  }' "$work/runs.txt"
