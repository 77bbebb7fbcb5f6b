#!/usr/bin/env bash
# Installs what the build needs, builds everything (game, replay program,
# tools, demo story data) and runs every test.
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup-debian.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ "${1:-}" = "--sanitize" ]; then
  build="${HOLLOWMERE_BUILD:-$root/build-asan}"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHOLLOWMERE_SANITIZE=ON -DHOLLOWMERE_STORY=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
else
  build="${HOLLOWMERE_BUILD:-$root/build}"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)"
cd "$build"
status=0
# Every test but the real-window ones runs once: a failure is a failure. The
# normal build runs its unit tests (label "unit") below instead, all in a few
# processes and in a shuffled order; the sanitizer build runs each in its own.
if [ "${1:-}" = "--sanitize" ]; then
  ctest --output-on-failure -j"$(nproc)" --timeout 300 -LE window || status=1
else
  ctest --output-on-failure -j"$(nproc)" --timeout 300 -LE 'window|unit' || status=1
fi
# Real-window tests (label "window") open windows under Xvfb one at a time;
# they wait for each state of the window they look at, with a deadline.
ctest --output-on-failure --timeout 300 -L window || status=1
# The normal build's unit tests in a shuffled order, so a test that leans on
# what an earlier one left behind is found. The run is split into one shard per
# core, run side by side (each shard is shuffled on its own, and stopped if it
# hangs); the seed and the shard are printed to replay an order.
[ "${1:-}" = "--sanitize" ] && exit "$status"
seed=$((RANDOM % 100000 + 1))
shards="$(nproc)"
echo "unit tests shuffled with seed $seed in $shards shards (rerun one:" \
  "GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=N hollowmere_tests --gtest_shuffle --gtest_random_seed=$seed)"
pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
    timeout 1800 "$build/hollowmere_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
    >"$build/shuffled-$i.log" 2>&1 &
  pids+=("$!")
done
for ((i = 0; i < shards; i++)); do
  if wait "${pids[$i]}"; then
    grep -E '^\[(==========|  PASSED  )\]' "$build/shuffled-$i.log" | tail -n 2 || true
  else
    echo "shuffled shard $i failed:"
    cat "$build/shuffled-$i.log"
    status=1
  fi
done
exit "$status"
