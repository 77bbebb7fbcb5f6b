#!/usr/bin/env bash
# Runs every story-tool command of the README exactly as written, from a folder laid out
# like a fresh clone with its build in build/: the repository's story/ and docs/ are linked
# in, and build/ holds the programs and a copy of the game folder, so nothing in the source
# or build tree is written while other tests read it.
#   readme_commands.sh SOURCE_DIR BUILD_DIR
set -u
src="$1"
bin="$(cd "$2" && pwd)"
if [ ! -d "$bin/game/resource/text" ]; then
  echo "no demo story in $bin/game: skipped"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$src/story" "$work/story"
ln -s "$src/docs" "$work/docs"
mkdir "$work/build"
for p in hollowmere hollowmere-replay hollowmere-script; do
  if [ -e "$bin/$p" ]; then ln -s "$bin/$p" "$work/build/$p"; fi
done
cp -r "$bin/game" "$work/build/game"

# The commands: indented README lines that run the story tool from the repository's top.
mapfile -t commands < <(grep -E '^    build/hollowmere-script ' "$src/README.md" | sed 's/^    //')
if [ "${#commands[@]}" -lt 3 ]; then
  echo "FAIL: the README lists ${#commands[@]} story-tool commands; expected build, check and walk"
  exit 1
fi
# The README's package step asks for the author's address, in story.ini or these.
export DEBFULLNAME="README Reader" DEBEMAIL="reader@example.org"
fail=0
for c in "${commands[@]}"; do
  (cd "$work" && bash -c "$c") > "$work/.out" 2>&1
  rc=$?
  if [ $rc != 0 ]; then
    echo "FAIL (exit $rc): $c"
    cat "$work/.out"
    fail=1
  else
    echo "ok: $c"
  fi
done
exit $fail
