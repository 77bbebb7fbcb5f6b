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
# Real-window tests are timed by the wall clock; one that loses a race with a
# loaded machine gets one more try.
ctest --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:2
