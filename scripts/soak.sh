#!/usr/bin/env bash
# A long headless run of the demo story on a random input log: clicks, keys,
# Ctrl skipping, the menu, saves and loads, typed names and comments, and the
# blackjack table's keys, all from a fixed seed.
#   scripts/soak.sh [BUILD_DIR] [FRAMES] [SEED]    defaults: build 1000000 1
# Plays a copy of BUILD_DIR/game (the demo story's data folder), or, before the
# story is built, a small fixture folder. Reports the peak resident memory
# (/usr/bin/time -v), the memory sampled at the start and at the end of the
# run, and the live image and sound handles (loads minus deletes, read from the
# trace as it streams by) every SAMPLE frames and whenever the title shows.
# Fails when the run crashes, hangs (no frame finishes for HANG_SECONDS,
# default 300), or the handles grow after warm-up. A million frames take about
# an hour of one core's time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
frames="${2:-1000000}"
seed="${3:-1}"
sample=$((frames / 20 > 0 ? frames / 20 : 1))
replay="$build/hollowmere-replay"
work="$(mktemp -d /tmp/hm-soak-XXXXXX)"
trap 'rm -rf "$work"' EXIT

if [ -f "$build/game/resource/text/text0.txt" ]; then
  cp -r "$build/game" "$work/game"
  echo "soak: the demo story ($build/game)"
else
  echo "soak: no demo story in $build/game; using a fixture folder"
  mkdir -p "$work/game/resource/text" "$work/game/savedata"
  printf '#b,1,01,30\r\n#c,a,0,5\r\nline one#w\r\n#S,2\r\n@1yes\r\n@2no\r\n#s,1\r\n#I,1\r\n%%1#w\r\n#m,2\r\n#s,2\r\n#m,0\r\n' \
    >"$work/game/resource/text/text0.txt"
  for n in text1 text2 end2 end3 end4; do
    printf 'end#w\r\n#m,3\r\n' >"$work/game/resource/text/$n.txt"
  done
fi

python3 - "$frames" "$seed" >"$work/soak.log" <<'PY'
import random, sys
frames, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
out = ["seed %d" % seed]
names = ["ミオ", "ソラ", "", "abc", "　", "あいうえおかきくけこ", "%1"]
f = 2
while f < frames - 10:
    r = rng.random()
    if r < 0.30:    # a click on the text, a choice row or a title button
        x, y = rng.choice([(rng.randrange(800), rng.randrange(600)), (500, 300), (680, 440),
                           (400, 250), (400, 310), (400, 370)])
        out.append("%d click %d %d" % (f, x, y))
    elif r < 0.45:
        out.append("%d press enter" % f)
    elif r < 0.50:  # skipping with Ctrl held
        out.append("%d down lctrl" % f)
        out.append("%d up lctrl" % (f + rng.randrange(1, 300)))
    elif r < 0.53:
        out.append("%d press space" % f)
    elif r < 0.60:  # the menu: open, move, choose save or load, close
        out.append("%d press esc" % f if rng.random() < 0.5 else "%d click 400 300 right" % f)
    elif r < 0.72:
        out.append("%d press %s" % (f, rng.choice(["up", "down", "left", "right"])))
    elif r < 0.90:  # the blackjack table's keys
        out.append("%d press %s" % (f, rng.choice(["w", "s", "q", "a", "d", "space", "enter"])))
    elif r < 0.95:  # a name or a save comment for the next text entry
        out.append(("%d type %s" % (f, rng.choice(names))).rstrip())
    else:
        out.append("%d wheel %d" % (f, rng.choice([-2, -1, 1, 2])))
    f += rng.choice([2, 3, 5, 8, 13, 30, 60])
print("\n".join(out))
PY
echo "soak: $(grep -c . "$work/soak.log") log lines over $frames frames, seed $seed"

# Streams the trace, counting live image and sound handles; prints a line
# every $sample frames and whenever the title's background is drawn after a
# change of the counts.
cat >"$work/count.awk" <<'AWK'
function report(kind) {
  printf "%s frame=%d images=%d sounds=%d\n", kind, frame, images, sounds
}
{
  frame = $1 + 0
  if (frame >= next_sample) { report("sample"); next_sample += sample }
  if (frame >= next_progress) { print frame > progress; fflush(progress); close(progress); next_progress += 100 }
  op = $2
  if (op == "LoadImage" && $4 == "ok") { images++; kind[$3] = "i" }
  else if (op == "LoadImageDivided" && $5 == "ok") { images += $4 }
  else if (op == "CreateImage") { images++ }
  else if (op == "LoadSound" && $4 == "ok") { sounds++ }
  else if (op == "DeleteHandle") {
    if ($3 ~ /\.(mp3|wav|ogg)$/) sounds--; else images--
  }
  else if (op == "DrawImage" && $3 ~ /titlebg\.png$/) {
    key = images " " sounds
    if (key != last_title) { report("title"); last_title = key }
  }
}
END { report("end") }
AWK

mkfifo "$work/trace.fifo"
awk -v sample="$sample" -v next_sample=0 -v next_progress=0 -v progress="$work/progress" -f "$work/count.awk" <"$work/trace.fifo" >"$work/counts.txt" &
counter=$!
# Resident memory of the replay, sampled every few seconds; a run whose
# frames stop advancing is a hang and is ended.
hang="${HANG_SECONDS:-300}"
echo 0 >"$work/progress"
(
  while sleep 2; do
    pid=$(pgrep -n -f "^$replay .*$work/soak.log" || true)
    [ -n "$pid" ] && awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null
    if [ -n "$pid" ] && [ $(($(date +%s) - $(stat -c %Y "$work/progress"))) -gt "$hang" ]; then
      echo "soak: HANG: no frame finished for $hang s after frame $(cat "$work/progress")" >&2
      kill "$pid"
    fi
  done
) >"$work/rss.txt" &
sampler=$!

cd "$work/game"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$work/time.txt" \
  "$replay" --frames "$frames" --timedemo --trace "$work/trace.fifo" "$work/soak.log" \
  >"$work/timedemo.txt" 2>"$work/stderr.txt" || status=$?
wait "$counter" || true
kill "$sampler" 2>/dev/null || true

echo "soak: exit status $status"
cat "$work/timedemo.txt"
grep -E 'Maximum resident|Elapsed' "$work/time.txt" || true
echo "soak: resident memory (KB) sampled every 2 s: first $(head -1 "$work/rss.txt"), after warm-up $(sed -n "$(($(wc -l <"$work/rss.txt") / 10 + 1))p" "$work/rss.txt"), last $(tail -1 "$work/rss.txt"), samples $(wc -l <"$work/rss.txt")"
cat "$work/counts.txt"
head -5 "$work/stderr.txt"
ran=$(sed -n 's/^frames=\([0-9]*\).*/\1/p' "$work/timedemo.txt")
[ "$status" -eq 0 ] || { echo "soak: FAILED (exit $status)"; exit 1; }
[ "${ran:-0}" -ge "$frames" ] || echo "soak: note: the game ended by itself at frame ${ran:-?}"
# After warm-up (the first sample past frame 0) the handles must not grow.
python3 - "$work/counts.txt" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1])]
def val(r, k): return int(next(f for f in r if f.startswith(k + "=")).split("=")[1])
samples = [r for r in rows if r[0] in ("sample", "end") and val(r, "frame") > 0]
titles = [r for r in rows if r[0] == "title"]
bad = []
if samples:
    base = samples[0]
    peak_i = max(val(r, "images") for r in samples)
    peak_s = max(val(r, "sounds") for r in samples)
    print("soak: live handles after warm-up: images %d..%d, sounds %d..%d" % (
        min(val(r, "images") for r in samples), peak_i,
        min(val(r, "sounds") for r in samples), peak_s))
    # Growth: the second half's lowest count above the first half's highest.
    half = len(samples) // 2
    if half:
        for k in ("images", "sounds"):
            if min(val(r, k) for r in samples[half:]) > max(val(r, k) for r in samples[:half]):
                bad.append(k + " grow")
if titles:
    counts = sorted(set((val(r, "images"), val(r, "sounds")) for r in titles))
    print("soak: handles whenever the title showed (images, sounds):", counts)
    if len(set(c[0] for c in counts)) > 2:
        bad.append("the title's image handles differ between visits")
if bad:
    print("soak: FAILED:", ", ".join(bad)); sys.exit(1)
print("soak: ok")
PY
