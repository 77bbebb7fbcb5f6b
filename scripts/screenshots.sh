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
cp -r "$build/game/." "$work/"
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
   "$build/hollowmere-replay" "$root/story/logs/screenshots.log")
mkdir -p "$root/docs/screenshots"
cp "$work"/screenshot-*.png "$root/docs/screenshots/"

# The accessibility pictures: the same page with each of three preferences.
for look in "largest-text:text-size largest" "high-contrast:high-contrast on" \
  "reduced-motion:reduced-motion on"; do
  name="${look%%:*}"
  rm -rf "$work/savedata" "$work/config" && mkdir -p "$work/savedata" "$work/config"
  printf '%s\n' "${look#*:}" >"$work/config/preferences"
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     "$build/hollowmere-replay" --config "$work/config" "$root/story/logs/accessibility-shots.log")
  mv "$work/screenshot-accessibility.png" "$root/docs/screenshots/screenshot-$name.png"
done
