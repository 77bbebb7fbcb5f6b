#!/bin/sh
# The Windows build under Wine against the Linux build: hollowmere-replay.exe
# plays the demo story's committed log and must write a trace byte-identical to
# the Linux replay program's; hollowmere-script.exe check and walk must report
# exactly what the Linux tool reports (line ends aside: Windows writes CR LF to
# a console). Headless: SDL's dummy video and audio drivers.
# Usage: wine_compare.sh LINUX-REPLAY LINUX-SCRIPT WINDOWS-FOLDER LOG WORK
#   WINDOWS-FOLDER  the unpacked zip of scripts/build-windows.sh (its programs
#                   and data folder); the Linux programs run in a copy of it too
# Exit 77 (skipped) without Wine or without the Windows folder.
set -u

replay=${1:?usage: wine_compare.sh LINUX-REPLAY LINUX-SCRIPT WINDOWS-FOLDER LOG WORK}
script=$2
windows=$3
log=$4
work=$5

. "$(dirname "$0")/find_wine.sh"
if [ -z "$wine" ]; then
  echo "SKIP: Wine is not installed"
  exit 77
fi
if [ ! -f "$windows/hollowmere-replay.exe" ]; then
  echo "SKIP: no Windows build in $windows (scripts/build-windows.sh)"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

# One Wine prefix for all runs, kept in the build folder: making it takes most
# of a minute, and its server stays up between the runs below.
export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$work"
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
"$wineserver" -p 60 2>/dev/null || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT

# Each program plays in its own fresh copy of the data (the log may save).
rm -rf "$work/linux" "$work/windows"
cp -r "$windows" "$work/windows" || fail "cannot copy $windows"
cp -r "$windows" "$work/linux" || fail "cannot copy $windows"
cp "$log" "$work/demo.log" || fail "cannot read $log"

(cd "$work/linux" && "$replay" --trace ../linux-trace.txt ../demo.log) ||
  fail "the Linux replay failed"
(cd "$work/windows" && "$wine" ./hollowmere-replay.exe --trace ../windows-trace.txt ../demo.log) ||
  fail "hollowmere-replay.exe failed under Wine"
[ -s "$work/linux-trace.txt" ] || fail "the Linux trace is empty"
if ! cmp "$work/linux-trace.txt" "$work/windows-trace.txt"; then
  diff "$work/linux-trace.txt" "$work/windows-trace.txt" | head -n 20
  fail "the traces differ"
fi
echo "traces identical: $(wc -l <"$work/linux-trace.txt") lines"

# check and walk of the same data folder, named the same way on both.
rm -rf "$work/data" && mkdir -p "$work/data"
cp -r "$windows/resource" "$work/data/" && mkdir -p "$work/data/savedata"
for command in check walk; do
  (cd "$work" && "$script" "$command" data) >"$work/linux-$command.txt" 2>&1
  linux_rc=$?
  (cd "$work" && "$wine" "$work/windows/hollowmere-script.exe" "$command" data) \
    >"$work/windows-$command.raw" 2>&1
  windows_rc=$?
  tr -d '\r' <"$work/windows-$command.raw" >"$work/windows-$command.txt"
  [ "$linux_rc" = "$windows_rc" ] || fail "$command exits $linux_rc on Linux, $windows_rc under Wine"
  if ! cmp -s "$work/linux-$command.txt" "$work/windows-$command.txt"; then
    diff "$work/linux-$command.txt" "$work/windows-$command.txt" | head -n 20
    fail "the $command reports differ"
  fi
  echo "$command reports identical: $(wc -l <"$work/linux-$command.txt") lines"
done

# new makes a story from the template the zip carries, and that story checks clean.
rm -rf "$work/mine"
(cd "$work" && "$wine" "$work/windows/hollowmere-script.exe" new mine) >"$work/new.txt" 2>&1 ||
  { cat "$work/new.txt"; fail "hollowmere-script.exe new fails"; }
[ -f "$work/mine/game/resource/text/text0.txt" ] && [ -f "$work/mine/game/resource/font/ipaexg.ttf" ] ||
  fail "hollowmere-script.exe new made no playable story"
(cd "$work" && "$wine" "$work/windows/hollowmere-script.exe" check mine/game) >"$work/new-check.txt" 2>&1 ||
  { cat "$work/new-check.txt"; fail "the new story does not check clean"; }
echo "new under Wine: a story that checks clean"
echo "PASS"
