#!/usr/bin/env bash
# hollowmere-script as an author runs it: build into a folder that does not exist yet,
# a source with an error writes nothing, check on an uncompiled source says to compile it,
# and --source points diagnostics at the UTF-8 source with lines counted from 1.
#   tools_script_cli.sh TOOL
set -u
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
expect() {  # expect WHAT CONDITION-RESULT
  if [ "$2" != 0 ]; then
    echo "FAIL: $1"
    fail=1
  fi
}

mkdir -p "$work/src"
printf '#W,0,0\n雪の町。\n#w\n#m,0\n' > "$work/src/text0.txt"
printf '#m,0\n' > "$work/src/text1.txt"
printf 'a\n雪\xc2\xa6\n' > "$work/src/bad.txt"

# A missing output folder is made, however deep.
"$tool" build "$work/src/text0.txt" "$work/src/text1.txt" -o "$work/game/resource/text" \
  > "$work/out" 2>&1
expect "build into a new folder exits 0: $(cat "$work/out")" $?
test -f "$work/game/resource/text/text0.txt"
expect "build made the folder and wrote text0.txt" $?

# An output folder that cannot be made says why.
: > "$work/plainfile"
"$tool" build "$work/src/text0.txt" -o "$work/plainfile/text" > "$work/out" 2>&1
rc=$?
test $rc = 1 && grep -q "cannot create the output folder: " "$work/out"
expect "a folder under a file is refused with a reason: $(cat "$work/out")" $?

# A source with an error writes no file (and removes an earlier one), exit code 1.
printf 'old\r\n' > "$work/game/resource/text/bad.txt"
"$tool" build "$work/src/bad.txt" -o "$work/game/resource/text" > "$work/out" 2>&1
rc=$?
test $rc = 1 && ! test -e "$work/game/resource/text/bad.txt" &&
  grep -q "bad.txt:2:2: error: .*no Shift-JIS form" "$work/out"
expect "a source with an error writes nothing (exit $rc): $(cat "$work/out")" $?

# check on an uncompiled source: one error, on line 1, that says to compile it.
"$tool" check "$work/src/text0.txt" > "$work/out" 2>&1
rc=$?
test $rc = 1 && test "$(wc -l < "$work/out")" = 1 &&
  grep -q "text0.txt:1:1: error: this is a UTF-8 source" "$work/out"
expect "check names an uncompiled source once: $(cat "$work/out")" $?

# With --source, check and walk name the source and its line (from 1).
printf '#W,0,0\n雪。\n#w\n#Z\n#m,0\n' > "$work/src/text0.txt"
"$tool" build "$work/src/text0.txt" -o "$work/game/resource/text" > /dev/null 2>&1
"$tool" check --source "$work/src" "$work/game" > "$work/out" 2>&1
grep -q "^$work/src/text0.txt:4:2: error: 'Z' names no command" "$work/out"
expect "check --source names the source line: $(cat "$work/out")" $?
printf '#W,0,0\n雪。\n#w\n#S,1\n@1はい\n' > "$work/src/text0.txt"
"$tool" build "$work/src/text0.txt" -o "$work/game/resource/text" > /dev/null 2>&1
"$tool" walk --source "$work/src" "$work/game" > "$work/out" 2>&1
grep -q "choice@text0:4=0" "$work/out" &&
  grep -q "^$work/src/text0.txt:4:1: error: answer 0 finds no label line" "$work/out"
expect "walk --source names the source line: $(cat "$work/out")" $?

exit $fail
