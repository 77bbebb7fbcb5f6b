#!/usr/bin/env bash
# hollowmere-script as an author runs it: build into a folder that does not exist yet,
# a source with an error writes nothing, check on an uncompiled source says to compile it,
# --source points diagnostics at the UTF-8 source with lines counted from 1, build never
# writes over a source, and every program has --help, --version and refuses an option
# without its value.
#   tools_script_cli.sh TOOL GAME REPLAY
set -u
tool="$1"
game="$2"
replay="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
expect() {  # expect WHAT CONDITION-RESULT (the result read before WHAT is expanded)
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
ok=$?; expect "build into a new folder exits 0: $(cat "$work/out")" "$ok"
test -f "$work/game/resource/text/text0.txt"
expect "build made the folder and wrote text0.txt" $?

# An output folder that cannot be made says why.
: > "$work/plainfile"
"$tool" build "$work/src/text0.txt" -o "$work/plainfile/text" > "$work/out" 2>&1
rc=$?
test $rc = 1 && grep -q "cannot create the output folder: " "$work/out"
ok=$?; expect "a folder under a file is refused with a reason: $(cat "$work/out")" "$ok"

# A source with an error writes no file (and removes an earlier one), exit code 1.
printf 'old\r\n' > "$work/game/resource/text/bad.txt"
"$tool" build "$work/src/bad.txt" -o "$work/game/resource/text" > "$work/out" 2>&1
rc=$?
test $rc = 1 && ! test -e "$work/game/resource/text/bad.txt" &&
  grep -q "bad.txt:2:2: error: .*no Shift-JIS form" "$work/out"
ok=$?; expect "a source with an error writes nothing (exit $rc): $(cat "$work/out")" "$ok"

# check on an uncompiled source: one error, on line 1, that says to compile it.
"$tool" check "$work/src/text0.txt" > "$work/out" 2>&1
rc=$?
test $rc = 1 && test "$(wc -l < "$work/out")" = 1 &&
  grep -q "text0.txt:1:1: error: this is a UTF-8 source" "$work/out"
ok=$?; expect "check names an uncompiled source once: $(cat "$work/out")" "$ok"

# With --source, check and walk name the source and its line (from 1).
printf '#W,0,0\n雪。\n#w\n#Z\n#m,0\n' > "$work/src/text0.txt"
"$tool" build "$work/src/text0.txt" -o "$work/game/resource/text" > /dev/null 2>&1
"$tool" check --source "$work/src" "$work/game" > "$work/out" 2>&1
grep -q "^$work/src/text0.txt:4:2: error: 'Z' names no command" "$work/out"
ok=$?; expect "check --source names the source line: $(cat "$work/out")" "$ok"
printf '#W,0,0\n雪。\n#w\n#S,1\n@1はい\n' > "$work/src/text0.txt"
"$tool" build "$work/src/text0.txt" -o "$work/game/resource/text" > /dev/null 2>&1
"$tool" walk --source "$work/src" "$work/game" > "$work/out" 2>&1
grep -q "choice@text0:4=0" "$work/out" &&
  grep -q "^$work/src/text0.txt:4:1: error: answer 0 finds no label line" "$work/out"
ok=$?; expect "walk --source names the source line: $(cat "$work/out")" "$ok"

# build -o into the sources' own folder, or over another source, writes nothing.
mkdir -p "$work/own"
printf 'Snow.#w\n#m,0\n' > "$work/own/text0.txt"
printf 'Other.#w\n#m,0\n' > "$work/own/text1.txt"
cp "$work/own/text1.txt" "$work/other.txt"
cp "$work/own/text0.txt" "$work/own.before"
"$tool" build "$work/own/text0.txt" -o "$work/own" > "$work/out" 2>&1
rc=$?
test $rc = 1 && cmp -s "$work/own/text0.txt" "$work/own.before" &&
  grep -q "text0.txt: is the source itself" "$work/out"
ok=$?; expect "build -o the sources' folder refuses (exit $rc): $(cat "$work/out")" "$ok"
mkdir -p "$work/elsewhere"
cp "$work/other.txt" "$work/elsewhere/text1.txt"
"$tool" build "$work/own/text0.txt" "$work/own/text1.txt" -o "$work/elsewhere" > "$work/out" 2>&1
rc=$?
test $rc = 1 && cmp -s "$work/elsewhere/text1.txt" "$work/other.txt" &&
  ! test -e "$work/elsewhere/text0.txt" && grep -q "text1.txt: holds a UTF-8 source" "$work/out"
ok=$?; expect "build over another source refuses and writes nothing (exit $rc): $(cat "$work/out")" "$ok"

# An ASCII source (an English story) is taken for what it is.
"$tool" check "$work/own/text0.txt" > "$work/out" 2>&1
grep -q "error: this is a UTF-8 source" "$work/out" && ! grep -q "without CR" "$work/out"
ok=$?; expect "check on an ASCII source says to compile it: $(cat "$work/out")" "$ok"

# Every program: --help on standard output with exit 0, --version, a missing value refused.
for cmd in "$tool --help" "$tool check --help" "$tool build --help" "$tool new --help" \
  "$game --help" "$replay --help"; do
  $cmd > "$work/out" 2> "$work/err"
  rc=$?
  test $rc = 0 && grep -q '^usage: ' "$work/out" && grep -q -- '--help' "$work/out" &&
    ! test -s "$work/err"
  expect "$cmd exits 0 with its usage (exit $rc): $(cat "$work/out" "$work/err")" $?
done
for cmd in "$tool" "$game" "$replay"; do
  out="$($cmd --version 2>&1)"
  echo "$out" | grep -Eq '^hollowmere(-script|-replay)? [0-9]+\.[0-9]+\.[0-9]+$'
  expect "$cmd --version prints its name and version: $out" $?
done
while IFS='|' read -r what want; do
  # shellcheck disable=SC2086
  $what > "$work/out" 2>&1
  rc=$?
  test $rc = 2 && grep -qF -- "$want" "$work/out" && ! grep -q "no such file" "$work/out"
  expect "$what is refused with exit 2 and \"$want\" (exit $rc): $(head -3 "$work/out")" $?
done <<EOF
$tool check --source|--source needs a value (SRC_DIR)
$tool check --source --data $work/game|--source needs a value (SRC_DIR)
$tool walk --source|--source needs a value (SRC_DIR)
$tool build $work/src/text0.txt -o|-o needs a value (DIR)
$tool graph $work/game -o|-o needs a value (FILE)
$tool check --bogus $work/game|unknown option --bogus
$tool check --source $work/nothere $work/game|$work/nothere: no such folder
$game --start|--start needs a value (SCRIPT:LINE)
$game --start text1:0|--start needs SCRIPT:LINE
$replay --trace|--trace needs a value (FILE)
EOF

exit $fail
