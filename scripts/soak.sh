#!/usr/bin/env bash
# A long headless run of the demo story on a random input log: clicks, keys,
# Ctrl skipping, the menu, saves and loads, typed names and comments, and the
# blackjack table's keys, all from a fixed seed.
#   scripts/soak.sh [BUILD_DIR] [FRAMES] [SEED]    defaults: build 1000000 1
# Plays a copy of BUILD_DIR/game (the demo story's data folder), or, before the
# story is built, a small fixture folder. In the copy, the story's one way of
# quitting the game (the "#;" line) returns to the title instead, so a single
# process plays the whole run.
# Reports the peak resident memory (/usr/bin/time -v), the memory sampled
# every 2 s, and the caches (the replay program's --cache-report lines: image
# cache rows and reference counts, sound cache slots, live image and sound
# handles, cached texts) every SAMPLE frames and whenever the title is entered.
# Fails when the run crashes, hangs (no report for HANG_SECONDS, default 300),
# ends early, the caches or the process memory grow after warm-up (memory is
# judged only on 20 samples or more, about 45 s of run), or the caches differ
# between visits of the title.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
frames="${2:-1000000}"
seed="${3:-1}"
sample=$((frames / 50 > 0 ? frames / 50 : 1))
replay="$build/hollowmere-replay"
work="$(mktemp -d /tmp/hm-soak-XXXXXX)"
[ -n "${SOAK_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

if [ -f "$build/game/resource/text/text0.txt" ]; then
  cp -r "$build/game" "$work/game"
  echo "soak: the demo story ($build/game)"
else
  echo "soak: no demo story in $build/game; using a fixture folder"
  mkdir -p "$work/game/resource/text" "$work/game/savedata"
  printf '#b,1,01,30\r\n#c,a,0,5\r\nline one#w\r\n#S,2\r\n@1yes\r\n@2no\r\n#s,1\r\n#I,1\r\n%%1#w\r\n#m,2\r\n#s,2\r\n#;\r\n' \
    >"$work/game/resource/text/text0.txt"
  for n in text1 text2 end2 end3 end4; do
    printf 'end#w\r\n#m,3\r\n' >"$work/game/resource/text/$n.txt"
  done
fi
sed -i 's/^#;\r$/#m,0\r/' "$work/game/resource/text/"*.txt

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

# Only the cache reports are kept from the trace as it streams by; each one
# also marks progress for the hang check.
mkfifo "$work/trace.fifo"
(grep -F --line-buffered CacheReport <"$work/trace.fifo" |
  while IFS= read -r line; do
    echo "$line"
    touch "$work/progress"
  done) >"$work/reports.txt" &
reader=$!
# Resident memory of the replay, sampled every 2 s; a run whose reports stop
# coming is a hang and is ended.
hang="${HANG_SECONDS:-300}"
touch "$work/progress"
(
  while sleep 2; do
    pid=$(pgrep -n -f "^$replay .*$work/soak.log" || true)
    [ -n "$pid" ] && awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null
    if [ -n "$pid" ] && [ $(($(date +%s) - $(stat -c %Y "$work/progress"))) -gt "$hang" ]; then
      echo "soak: HANG: no cache report for $hang s" >&2
      kill "$pid"
    fi
  done
) >"$work/rss.txt" &
sampler=$!

cd "$work/game"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$work/time.txt" \
  "$replay" --frames "$frames" --no-quit --timedemo --cache-report "$sample" --trace "$work/trace.fifo" \
  "$work/soak.log" >"$work/timedemo.txt" 2>"$work/stderr.txt" || status=$?
wait "$reader" || true
kill "$sampler" 2>/dev/null || true

echo "soak: exit status $status"
cat "$work/timedemo.txt"
grep -E 'Maximum resident|Elapsed' "$work/time.txt" || true
head -5 "$work/stderr.txt"
ran=$(sed -n 's/^frames=\([0-9]*\).*/\1/p' "$work/timedemo.txt")
[ "$status" -eq 0 ] || { echo "soak: FAILED (exit $status)"; exit 1; }
[ "${ran:-0}" -ge "$frames" ] || { echo "soak: FAILED: the game ended by itself at frame ${ran:-?}"; exit 1; }
python3 - "$work/reports.txt" "$work/rss.txt" <<'PY'
import sys
reports = []
for line in open(sys.argv[1]):
    f = line.split()
    fields = dict(x.split("=") for x in f[2:])
    reports.append((int(f[0]), {k: (v if k == "at" else int(v)) for k, v in fields.items()}))
rss = [int(l) for l in open(sys.argv[2]) if l.strip()]
bad = []
if not reports:
    print("soak: FAILED: no cache reports"); sys.exit(1)
# Warm-up: the first tenth of the run. After it, a count grows when even its
# lowest value in the second half is above its highest in the first half.
last = reports[-1][0]
warm = [r for f, r in reports if f >= last // 10]
half = len(warm) // 2
print("soak: %d cache reports; after warm-up:" % len(reports))
for k in ("imageRows", "imageRefs", "soundSlots", "images", "sounds", "texts"):
    vals = [r[k] for r in warm]
    first, second = vals[:half] or vals, vals[half:] or vals
    print("  %-10s %5d..%-5d first half max %5d, second half max %5d" % (
        k, min(vals), max(vals), max(first), max(second)))
    # The rendered-text cache fills up to its limit of 512 and stays there.
    if k == "texts":
        if max(vals) > 512:
            bad.append("more than 512 cached texts")
    elif min(second) > max(first):
        bad.append(k + " grew")
# Entering the title: every cache holds what the title and the system
# resources hold, whatever was played before.
entries = {}
for f, r in reports:
    if r["at"] == "title":
        key = (r["imageRows"], r["imageRefs"], r["soundSlots"], r["images"], r["sounds"])
        entries.setdefault(key, []).append(f)
print("soak: the caches at the title (image rows, image references, sound slots, images, sounds):")
for k, v in sorted(entries.items()):
    print("  %s: %d times, first at frame %d" % (k, len(v), v[0]))
if len(entries) > 1:
    bad.append("the caches differ between visits of the title")
# Memory is judged only on enough samples (one every 2 s) to tell a leak from
# the allocator settling: a short run reports it and does not judge.
MIN_SAMPLES = 20
if rss:
    w = rss[len(rss) // 10:] or rss
    print("soak: resident memory: start %.1f MB, after warm-up %.1f MB, end %.1f MB, peak %.1f MB (%d samples)" % (
        rss[0] / 1024, w[0] / 1024, rss[-1] / 1024, max(rss) / 1024, len(rss)))
    if len(w) < MIN_SAMPLES:
        print("soak: memory not judged: %d samples after warm-up, %d needed" % (len(w), MIN_SAMPLES))
    # Sustained growth: even the lowest sample of the last quarter is above
    # the first quarter's peak, by more than allocator noise (2 MB).
    elif min(w[-(len(w) // 4):]) > max(w[:len(w) // 4]) + 2048:
        bad.append("resident memory grew from %.1f to %.1f MB" % (
            max(w[:len(w) // 4]) / 1024, min(w[-(len(w) // 4):]) / 1024))
if bad:
    print("soak: FAILED:", ", ".join(bad)); sys.exit(1)
print("soak: ok")
PY
