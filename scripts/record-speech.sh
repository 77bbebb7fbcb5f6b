#!/usr/bin/env bash
# Records what self-voicing says over the first minute of the demo story, as
# a player who reads each page for four seconds hears it: the replay program
# plays the demo with self-voicing on, each line its trace says (a "Speak"
# line) is spoken by espeak-ng, and the utterances are laid on one timeline
# at the frame they were said: texts said on the same frame are queued one
# after the other, and a text said later cuts off what is still being said
# (a new page or a moved cursor does so in the game). The recording is then checked to hold speech: long
# enough, and loud enough (sox's RMS amplitude).
#   scripts/record-speech.sh [BUILD_DIR] [OUT.wav]
#       defaults: build, BUILD_DIR/speech/first-minute.wav (the texts beside it, .txt)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$(realpath -m "${2:-$build/speech/first-minute.wav}")"
replay="$build/hollowmere-replay"
fail() { echo "record-speech: FAIL: $*" >&2; exit 1; }
[ -x "$replay" ] || fail "no $replay: build first"
[ -f "$build/game/resource/text/text0.txt" ] || fail "no demo story in $build/game"
command -v espeak-ng >/dev/null || fail "espeak-ng is not installed"
command -v sox >/dev/null || fail "sox is not installed"

work="$(mktemp -d /tmp/hm-speech-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$out")" "$work/config"
cp -r "$build/game" "$work/game"
rm -rf "$work/game/savedata"
printf 'self-voicing on\n' >"$work/config/preferences"

# The first minute: the title's start button, then Enter every four seconds.
{
  echo "seed 1"
  echo "1 type ソラ"
  echo "40 move 500 300"
  echo "60 click 500 300"
  echo "64 move 796 4"
  for ((f = 300; f < 3600; f += 240)); do echo "$f press enter"; done
} >"$work/minute.log"
(cd "$work/game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$replay" --config "$work/config" --frames 3600 --trace "$work/minute.trace" "$work/minute.log" \
  >/dev/null 2>"$work/replay.err") || fail "the replay did not finish (see its errors below)
$(cat "$work/replay.err")"

python3 - "$work" "$out" <<'PY'
import re, subprocess, sys, wave
work, out = sys.argv[1], sys.argv[2]
said = []
for line in open(work + "/minute.trace", encoding="utf-8", errors="replace"):
    m = re.match(r'^(\d+) Speak "(.*)"$', line.rstrip("\n"))
    if m:
        said.append((int(m.group(1)), m.group(2)))
if not said:
    sys.exit("record-speech: FAIL: self-voicing said nothing in the first minute")
rate = None
timeline = bytearray()
for i, (frame, text) in enumerate(said):
    path = "%s/u%03d.wav" % (work, i)
    subprocess.run(["espeak-ng", "-v", "ja", "-w", path, text], check=True)
    with wave.open(path) as w:
        if rate is None:
            rate, width, channels = w.getframerate(), w.getsampwidth(), w.getnchannels()
        samples = w.readframes(w.getnframes())
    start = int(frame / 60 * rate) * width * channels
    if i > 0 and frame != said[i - 1][0]:
        del timeline[start:]  # cut off: said later
    if len(timeline) < start:
        timeline += bytes(start - len(timeline))
    timeline += samples
with wave.open(out, "wb") as w:
    w.setnchannels(channels)
    w.setsampwidth(width)
    w.setframerate(rate)
    w.writeframes(bytes(timeline))
with open(out[:-4] + ".txt", "w", encoding="utf-8") as f:
    for frame, text in said:
        f.write("%7.2f s  %s\n" % (frame / 60, text))
print("record-speech: %d utterances, written to %s" % (len(said), out))
PY

stats="$(sox "$out" -n stat 2>&1)"
length="$(awk '/^Length \(seconds\)/ {print $3}' <<<"$stats")"
rms="$(awk '/^RMS +amplitude/ {print $3}' <<<"$stats")"
echo "record-speech: $length s, RMS amplitude $rms"
awk -v l="$length" 'BEGIN { exit !(l >= 30) }' || fail "only $length s of speech and silence"
awk -v r="$rms" 'BEGIN { exit !(r >= 0.01) }' || fail "RMS amplitude $rms: no audible speech"
echo "record-speech: ok"
