#!/usr/bin/env bash
# The long fuzzing run, outside CI: every libFuzzer target at once for a set
# time at the lowest CPU priority, then each corpus minimised into
# fuzz/corpus/<target>, the seeds CI starts from.
#   scripts/fuzz-long.sh [SECONDS]     default 3600 seconds (all targets together)
# Uses the build and seeds of scripts/fuzz.sh (run `scripts/fuzz.sh 1` first).
# Each target's last statistics line and final stats go to
# build-fuzz/findings/<target>-long.log; crashes to build-fuzz/findings/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-3600}"
build="${HOLLOWMERE_FUZZ_BUILD:-$root/build-fuzz}"
targets=(fuzz_script fuzz_save fuzz_input_log fuzz_text fuzz_media)

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
mkdir -p "$build/findings"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  # -fork=1 keeps a target going after a finding (each is kept as an artifact).
  nice -n 19 "$build/fuzz/$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "$build/seeds/$t" $([ -d "$root/fuzz/corpus/$t" ] && echo "$root/fuzz/corpus/$t") \
    >"$build/findings/$t-long.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

# Minimised corpora: the fewest inputs that keep the coverage reached, by the
# run and by the corpus committed before it.
for t in "${targets[@]}"; do
  merged="$build/merged/$t"
  rm -rf "$merged" && mkdir -p "$merged"
  if nice -n 19 "$build/fuzz/$t" -merge=1 -timeout=30 -rss_limit_mb=2048 -max_len=8192 \
    "$merged" "$build/corpus/$t" "$build/seeds/$t" \
    $([ -d "$root/fuzz/corpus/$t" ] && echo "$root/fuzz/corpus/$t") \
    >"$build/findings/$t-merge.log" 2>&1; then
    rm -rf "$root/fuzz/corpus/$t" && mv "$merged" "$root/fuzz/corpus/$t"
  else
    status=1
  fi
  echo "$t: $(grep -E '^#[0-9]+' "$build/findings/$t-long.log" | tail -1)"
  echo "$t: minimised corpus $(ls "$root/fuzz/corpus/$t" | wc -l) files," \
    "$(du -sh "$root/fuzz/corpus/$t" | cut -f1)"
done
exit "$status"
