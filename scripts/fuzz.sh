#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a set time.
#   scripts/fuzz.sh [SECONDS]     default 60 seconds a target
# The build and the growing corpora live in build-fuzz/ (or $HOLLOWMERE_FUZZ_BUILD).
# Starting corpora come from the demo story's scripts and fixed fixtures
# (fuzz/make_seeds.py), and from the corpora of a long run kept in the
# repository (fuzz/corpus/<target>, minimised). A crash, hang or sanitizer
# report fails the run; its input is kept as build-fuzz/findings/<target>-crash-*
# for reproduction:
#   build-fuzz/fuzz/<target> build-fuzz/findings/<target>-crash-...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="${HOLLOWMERE_FUZZ_BUILD:-$root/build-fuzz}"
targets=(fuzz_script fuzz_save fuzz_input_log fuzz_text fuzz_media)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHOLLOWMERE_FUZZ=ON -DHOLLOWMERE_TESTS=OFF -DHOLLOWMERE_STORY=OFF >/dev/null
cmake --build "$build" --target fuzz -j"$(nproc)"

# The demo story's scripts as the game reads them: Shift-JIS with CR LF, made
# by hollowmere-script from the normal build when there is one (CI builds it
# first), else by iconv.
compiled="$build/story-scripts"
rm -rf "$compiled" && mkdir -p "$compiled"
tool="${HOLLOWMERE_SCRIPT_TOOL:-$root/build/hollowmere-script}"
sources=("$root"/story/scripts/*.txt)
if [ ! -e "${sources[0]}" ]; then
  sources=()
elif [ -x "$tool" ] && "$tool" build "${sources[@]}" -o "$compiled" >/dev/null; then
  sources=()
fi
for src in "${sources[@]}"; do
  iconv -f UTF-8 -t CP932 "$src" | sed 's/$/\r/' >"$compiled/$(basename "$src")" ||
    echo "fuzz.sh: $src is not convertible to Shift-JIS; left out of the seeds" >&2
done
python3 "$root/fuzz/make_seeds.py" "$compiled" "$build/seeds" "$root/build/game/resource"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
mkdir -p "$build/findings"
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  log="$build/findings/$t.log"
  # The targets work in a folder of their own: every path given must be absolute.
  if "$build/fuzz/$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "$build/seeds/$t" $([ -d "$root/fuzz/corpus/$t" ] && echo "$root/fuzz/corpus/$t") \
    >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "$t: $result, ${seconds}s, ${runs:-?} executions, corpus $(ls "$build/corpus/$t" | wc -l)"
  if [ "$result" = FAILED ]; then
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|fuzz_' "$log" | head -20 >&2
  fi
done
exit "$failed"
