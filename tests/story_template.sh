#!/usr/bin/env bash
# `hollowmere-script new` as a new author runs it: the story it makes passes check and
# walk, and the game plays it from the title's start button through the choice to the
# staff roll.
#   story_template.sh TOOL REPLAY
set -u
tool="$1"
replay="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

if ! "$tool" new "$work/mine" > "$work/new.out" 2>&1; then
  echo "FAIL: new: $(cat "$work/new.out")"
  exit 1
fi
# The folder holds what the reference promises: both start scripts, sources and data.
for f in scripts/text0.txt scripts/text1.txt game/resource/text/text0.txt \
  game/resource/text/text1.txt game/resource/img/system/textwindow0.png \
  game/resource/img/bg/bgpath.png game/resource/vo/VOguide01.mp3 game/savedata \
  game/resource/font/ipaexg.ttf game/resource/font/ipaexg-license.txt; do
  if [ ! -e "$work/mine/$f" ]; then
    echo "FAIL: new made no $f"
    fail=1
  fi
done
# A second new into the same folder is refused.
if "$tool" new "$work/mine" > /dev/null 2>&1; then
  echo "FAIL: new wrote over an existing story"
  fail=1
fi

# Every command that new printed works as printed (the game itself is left out).
grep -E '^  .*hollowmere-script (build|check|walk) ' "$work/new.out" | while read -r c; do
  if ! (bash -c "$c") > "$work/cmd.out" 2>&1; then
    echo "FAIL: $c"
    cat "$work/cmd.out"
    exit 1
  fi
  if grep -q ': \(error\|warning\): ' "$work/cmd.out"; then
    echo "FAIL: $c reports:"
    grep ': \(error\|warning\): ' "$work/cmd.out"
    exit 1
  fi
done || fail=1

# Play: start, click through every page and take answer 0, to the staff roll.
{
  echo "20 click 500 300"
  for k in $(seq 120 40 2400); do echo "$k press enter"; done
} > "$work/play.log"
(cd "$work/mine/game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$replay" --frames 2600 --trace "$work/trace.txt" "$work/play.log") > "$work/replay.out" 2>&1
for want in 'LoadImage resource/img/bg/bgpath.png ok' 'LoadImage resource/img/chara/chguide.png ok' \
  'LoadSound resource/vo/VOguide01.mp3 ok' '"Walk with the guide."' \
  '"You take the lantern, and the two of you walk on."' '"The end."' \
  'LoadImage resource/img/system/roll1.png ok'; do
  if ! grep -qF "$want" "$work/trace.txt"; then
    echo "FAIL: the played story shows no: $want"
    fail=1
  fi
done
if grep -q ' fail$' "$work/trace.txt"; then
  echo "FAIL: the played story misses files:"
  grep ' fail$' "$work/trace.txt" | sort -u | head
  fail=1
fi

# Its scripts take every language's letters: a line with accents and an inverted
# question mark builds as written.
printf '%s\n' "Café au lait, s'il vous plaît — ¿qué tal?#w" >> "$work/mine/scripts/end.txt"
if ! "$tool" build "$work/mine/scripts/end.txt" -o "$work/mine/game/resource/text" > "$work/accents.out" 2>&1 ||
  ! grep -qF "Café au lait, s'il vous plaît — ¿qué tal?" "$work/mine/game/resource/text/end.txt"; then
  echo "FAIL: a new story does not take accented letters:"
  cat "$work/accents.out"
  fail=1
fi
exit $fail
