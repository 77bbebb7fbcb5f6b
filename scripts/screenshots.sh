#!/usr/bin/env bash
# Remakes the README's screenshots with the replay program from the
# committed input log story/logs/screenshots.log (on a copy of the game
# folder, since the log saves into slot 0).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOLLOWMERE_BUILD:-$root/build}"
cmake --build "$build" --target story_data hollowmere-replay -j"$(nproc)"
# The story's map, when Graphviz is installed (the build draws it then).
if cmake --build "$build" --target story_map -j"$(nproc)" 2>/dev/null; then
  cp "$build/docs/story-map.svg" "$root/docs/story-map.svg"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh copy of the game folder as installed (no saves) to play one log in.
fresh() {
  rm -rf "$work"
  mkdir -p "$work/savedata"
  cp -r "$build/game/resource" "$work/"
  rm -f "$work/resource/img/save/"*
}
# play LOG [FRAME NAME]...: plays LOG with pictures taken at the frames named, besides
# the log's own, and keeps the pictures named screenshot-*.png.
play() {
  local log="$1" extra=""
  shift
  while [ $# -gt 0 ]; do
    extra+="$1 shot $2"$'\n'
    shift 2
  done
  fresh
  (cd "$work" && { cat "$log"; printf '%s' "$extra"; } | SDL_VIDEODRIVER=dummy \
     SDL_AUDIODRIVER=dummy "$build/hollowmere-replay" -)
  cp "$work"/screenshot-*.png "$root/docs/screenshots/"
}
mkdir -p "$root/docs/screenshots"
# Every screen in both languages: the Japanese log, then its English twin in logs/en/
# (the story shown in English), whose pictures are named screenshot-NAME-en.png. The
# screens the screenshot log does not reach are taken on the committed walks: the
# backlog, the name entry and ending 2 on the showcase, endings 3 and 4 on their logs,
# the staff roll on the demo path.
logs="$root/story/logs"
for lang in "" en; do
  dir="$logs${lang:+/$lang}"
  sfx="${lang:+-$lang}"
  play "$dir/screenshots.log"
  play "$dir/showcase.log" 362 "screenshot-backlog$sfx.png" 3390 "screenshot-name-entry$sfx.png" \
    6616 "screenshot-ending-2$sfx.png"
  play "$dir/end3.log" 2860 "screenshot-ending-3$sfx.png"
  play "$dir/end4.log" 16530 "screenshot-ending-4$sfx.png"
  play "$dir/demo_path.log" 4700 "screenshot-staff-roll$sfx.png"
done

# The accessibility pictures: the same page with each of three preferences, in both
# languages.
for lang in "" en; do
  sfx="${lang:+-$lang}"
  for look in "largest-text:text-size largest" "high-contrast:high-contrast on" \
    "reduced-motion:reduced-motion on"; do
    name="${look%%:*}"
    fresh && mkdir -p "$work/config"
    printf '%s\n' "${look#*:}" >"$work/config/preferences"
    (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/hollowmere-replay" \
       --config "$work/config" "$logs${lang:+/$lang}/accessibility-shots.log")
    mv "$work/screenshot-accessibility$sfx.png" "$root/docs/screenshots/screenshot-$name$sfx.png"
  done
done
