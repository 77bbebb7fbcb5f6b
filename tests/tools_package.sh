#!/usr/bin/env bash
# An author's story packaged as the author does it: new, build, check, then package --deb
# and --zip and --web. The .deb carries the story (not the demo) under the story's own names, passes
# lintian without errors and its metainfo passes appstreamcli; the game it installs starts
# from its own folder and keeps the player's files in the story's folders. The zip is made
# from a stand-in of the engine's Windows folder (the real one comes from the Windows build).
#   tools_package.sh TOOL GAME REPLAY
set -u
tool="$1"
game="$2"
replay="$3"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
# The result comes first: it is read before the message's $(...) runs and sets $? anew.
expect() {  # expect RESULT WHAT
  if [ "$1" != 0 ]; then
    echo "FAIL: $2"
    fail=1
  fi
}
for program in dpkg-deb dpkg-shlibdeps strip unzip; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

story="$work/Snow Walk"
"$tool" new "$story" > "$work/out" 2>&1
expect $? "new: $(cat "$work/out")"
grep -q '^id = org.example.SnowWalk$' "$story/game/story.ini" &&
  grep -q '^title = SnowWalk$' "$story/game/story.ini"
expect $? "new names the story after its folder: $(cat "$story/game/story.ini")"

# Without a maintainer's address the .deb is refused with the line to write.
env -u DEBEMAIL -u DEBFULLNAME "$tool" package "$story" --deb -o "$work/out1" > "$work/out" 2>&1
rc=$?
test $rc = 1 && grep -q "author = Your Name <you@example.org>" "$work/out" &&
  ! ls "$work/out1"/*.deb > /dev/null 2>&1
expect $? "a story without an author's address is refused (exit $rc): $(cat "$work/out")"

# The author's identity, an edit, build and check.
sed -i '/^title = /d; /^version = /d' "$story/game/story.ini"
cat >> "$story/game/story.ini" <<'EOF'
title = Snow & Lanterns
version = 1.2
author = Ann Author <ann@snow-walk.example.org>
summary = A walk through the snow with a lantern
license = CC-BY-4.0
EOF
sed -i 's/^Walk with the guide\./Walk with the lantern guide./' "$story/scripts/text1.txt"
"$tool" build "$story"/scripts/*.txt -o "$story/game/resource/text" > "$work/out" 2>&1 &&
  "$tool" check --source "$story/scripts" "$story/game" >> "$work/out" 2>&1
expect $? "build and check: $(cat "$work/out")"
# A thumbnail the author's own play left behind stays out of the package.
: > "$story/game/resource/img/save/SS01.png"
: > "$story/game/savedata/save01.dat"

env -u DEBEMAIL -u DEBFULLNAME SOURCE_DATE_EPOCH=1765843200 \
  "$tool" package "$story" --deb -o "$work/dist" --engine "$game" > "$work/out" 2>&1
expect $? "package --deb: $(cat "$work/out")"
deb="$work/dist/snowwalk_1.2_$(dpkg --print-architecture).deb"
test -f "$deb" && test "$(cat "$work/out")" = "$deb"
expect $? "package --deb wrote $deb and named it: $(cat "$work/out")"
[ -f "$deb" ] || exit 1

dpkg-deb -f "$deb" Package Version Maintainer Section > "$work/fields"
printf 'Package: snowwalk\nVersion: 1.2\nMaintainer: Ann Author <ann@snow-walk.example.org>\nSection: games\n' |
  diff - "$work/fields"
expect $? "the control fields name the story and its author"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-mixer'
expect $? "the package depends on the libraries the game links: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -c "$deb" | awk '{print $6 $7 $8}' | sed 's,^\./,/,' > "$work/files"
for want in '/usr/games/snowwalk->../lib/games/snowwalk/snowwalk' /usr/lib/games/snowwalk/snowwalk \
  '/usr/lib/games/snowwalk/game->../../../share/games/snowwalk' /usr/share/games/snowwalk/story.ini \
  /usr/share/games/snowwalk/resource/text/text1.txt /usr/share/games/snowwalk/resource/font/ipaexg.ttf \
  /usr/share/applications/org.example.snowwalk.desktop \
  /usr/share/metainfo/org.example.snowwalk.metainfo.xml /usr/share/man/man6/snowwalk.6.gz \
  /usr/share/doc/snowwalk/copyright /usr/share/doc/snowwalk/changelog.gz; do
  grep -qxF -- "$want" "$work/files"
  expect $? "the package holds $want"
done
grep -qE '/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/org.example.snowwalk.png|/usr/share/pixmaps/org.example.snowwalk.png' "$work/files"
expect $? "the package holds the story's icon"
! grep -qE 'SS01.png|savedata|/usr/bin/|hollowmere-replay|hollowmere-script|BGM01|/usr/share/hollowmere' "$work/files"
expect $? "the package holds neither the player's files nor the demo's: $(grep -E 'SS01|savedata|/usr/bin|hollowmere|BGM01' "$work/files")"

mkdir -p "$work/root"
dpkg-deb -x "$deb" "$work/root"
file -L "$work/root/usr/games/snowwalk" | grep -q ', stripped'
expect $? "the game program is stripped"
grep -qx 'Name=Snow & Lanterns' "$work/root/usr/share/applications/org.example.snowwalk.desktop" &&
  grep -qx 'Exec=snowwalk' "$work/root/usr/share/applications/org.example.snowwalk.desktop"
expect $? "the desktop entry starts the story under its title"
grep -q '<name>Snow &amp; Lanterns</name>' "$work/root/usr/share/metainfo/org.example.snowwalk.metainfo.xml"
expect $? "the metainfo names the story"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic \
    "$work/root/usr/share/metainfo/org.example.snowwalk.metainfo.xml" > "$work/out" 2>&1
  expect $? "appstreamcli validate --pedantic: $(cat "$work/out")"
  ! grep -qE '^[EWIP]: ' "$work/out"
  expect $? "appstreamcli has nothing to say, even pedantically: $(cat "$work/out")"
fi
if command -v lintian > /dev/null; then
  lintian --fail-on error --suppress-tags bad-distribution-in-changes-file "$deb" > "$work/lintian" 2>&1
  rc=$?
  cat "$work/lintian"
  expect $rc "lintian reports errors (exit $rc)"
else
  echo "lintian is not installed: its check was not run"
fi

# The installed game starts in its own folder, read-only as under /usr, and keeps the
# player's files in the story's folders.
# Root writes anywhere, so as root the game runs as nobody, as a player would.
chmod -R a-w "$work/root/usr"
mkdir -p "$work/home" "$work/elsewhere"
as_player=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$work"
  chown nobody "$work/home"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
(cd "$work/elsewhere" && env HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${as_player[@]}" \
  timeout 4 "$work/root/usr/games/snowwalk") > "$work/run" 2>&1
rc=$?
test $rc = 124
expect $? "the installed game kept running (exit $rc): $(cat "$work/run")"
test -d "$work/home/.local/share/org.example.SnowWalk/savedata" &&
  test -L "$work/home/.local/share/org.example.SnowWalk/resource/text"
expect $? "the player's folder is the story's own: $(ls -R "$work/home" | head -20)"
! test -e "$work/home/.local/share/hollowmere"
expect $? "nothing went to Hollowmere's own folder"

# The zip, from a stand-in of the engine's Windows folder.
engine="$work/engine"
mkdir -p "$engine/licenses" "$engine/template" "$engine/resource"
printf 'MZ game' > "$engine/hollowmere.exe"
printf 'MZ replay' > "$engine/hollowmere-replay.exe"
printf 'MZ sdl' > "$engine/SDL2.dll"
printf 'engine licence\n' > "$engine/LICENSE.txt"
printf 'font licence\n' > "$engine/licenses/ipaexfont.copyright.txt"
"$tool" package "$story" --zip -o "$work/dist" > "$work/out" 2>&1
rc=$?
test $rc = 1 && grep -q -- "--engine" "$work/out"
expect $? "--zip without the engine's folder says to give it (exit $rc): $(cat "$work/out")"
"$tool" package "$story" --zip -o "$work/dist" --engine "$engine" > "$work/out" 2>&1
expect $? "package --zip: $(cat "$work/out")"
zip="$work/dist/snowwalk-1.2-windows.zip"
unzip -tq "$zip" > "$work/out" 2>&1
expect $? "unzip tests the zip: $(cat "$work/out")"
unzip -Z1 "$zip" > "$work/entries"
for want in snowwalk/snowwalk.exe snowwalk/SDL2.dll snowwalk/story.ini snowwalk/savedata/ \
  snowwalk/resource/text/text1.txt snowwalk/resource/font/ipaexg.ttf snowwalk/LICENSE.txt \
  snowwalk/licenses/ipaexfont.copyright.txt; do
  grep -qxF "$want" "$work/entries"
  expect $? "the zip holds $want"
done
! grep -qE 'replay|template|SS01|save01' "$work/entries"
expect $? "the zip holds neither the engine's tools nor the player's files"
test "$(unzip -p "$zip" snowwalk/snowwalk.exe)" = "MZ game" &&
  cmp -s <(unzip -p "$zip" snowwalk/resource/text/text1.txt) "$story/game/resource/text/text1.txt"
expect $? "the zip's files are the engine's and the story's"
# The web page, from a stand-in of the engine's web folder (the real one comes from
# scripts/build-web.sh): the title's files in the first download, the rest on their own.
web="$work/web-engine"
mkdir -p "$web"
printf '<!doctype html><title>Hollowmere</title>\n' > "$web/index.html"
for f in hollowmere.js page.js page.css progress.js; do printf '// %s\n' "$f" > "$web/$f"; done
printf '\0asm' > "$web/hollowmere.wasm"
"$tool" package "$story" --web -o "$work/dist" > "$work/out" 2>&1
rc=$?
test $rc = 1 && grep -q -- "--engine" "$work/out"
expect $? "--web without the engine's web folder says to give it (exit $rc): $(cat "$work/out")"
"$tool" package "$story" --web -o "$work/dist" --engine "$web" --replay "$replay" > "$work/out" 2>&1
expect $? "package --web: $(cat "$work/out")"
page="$work/dist/snowwalk-1.2-web"
grep -q '<title>Snow &amp; Lanterns</title>' "$page/index.html"
expect $? "the page is titled by the story: $(cat "$page/index.html")"
for f in hollowmere.js hollowmere.wasm page.js page.css progress.js game.data game-data.js game-files.js; do
  test -f "$page/$f"
  expect $? "the page holds $f"
done
# game-files.js read as the page reads it: every file of the game folder once, the
# title's in game.data with the bytes of the story's file, the rest on their own.
python3 - "$page" "$story/game" > "$work/out" 2>&1 <<'PY'
import json, os, re, sys
page, game = sys.argv[1], sys.argv[2]
text = open(os.path.join(page, "game-files.js"), encoding="utf-8").read()
loader = open(os.path.join(page, "game-data.js"), encoding="utf-8").read()
first = json.loads(re.search(r"loadPackage\((\{.*?\})\);?\s*\}", loader, re.S).group(1))
later = json.loads(re.search(r"Module\.webFileList = (\[.*\]);", text).group(1))
data = open(os.path.join(page, "game.data"), "rb").read()
problems = []
packed = {f["filename"][len("/game/"):]: data[f["start"]:f["end"]] for f in first["files"]}
apart = {item[0]: item for item in later}
shipped = set()
for folder, subfolders, names in os.walk(game):
    subfolders[:] = [d for d in subfolders if not d.startswith(".")]
    for n in names:
        rel = os.path.relpath(os.path.join(folder, n), game)
        if rel.startswith("savedata/") or rel.startswith("resource/img/save/"):
            continue
        shipped.add(rel)
        where = (rel in packed) + (rel in apart)
        if where != 1:
            problems.append(f"{rel} is in {where} of the two downloads")
for extra in (set(packed) | set(apart)) - shipped:
    problems.append(f"{extra} is listed but not the story's")
# The title's picture and music, the font, the story's scripts and settings come first.
for want in ("story.ini", "resource/font/ipaexg.ttf", "resource/img/system/titlebg.png", "resource/bgm/system.mp3",
             "resource/text/text0.txt", "resource/text/text1.txt"):
    if want not in packed:
        problems.append(f"{want} is not in the first download")
for name in ("story.ini", "resource/text/text1.txt"):
    if name in packed and packed[name] != open(os.path.join(game, name), "rb").read():
        problems.append(f"{name} in game.data differs from the story's")
for name, item in apart.items():
    path = os.path.join(page, "game", name)
    if not os.path.isfile(path) or os.path.getsize(path) != item[1]:
        problems.append(f"game/{name} is missing or not {item[1]} bytes")
# The first scene's background comes on its own, asked for while the title shows.
starts = [n for n, item in apart.items() if len(item) > 2 and item[2] == 1]
if not any(n.startswith("resource/img/bg/") for n in starts):
    problems.append(f"no background among the story's start files: {starts}")
if not any(n.startswith("resource/img/bg/") for n in apart):
    problems.append("every background is in the first download")
print("\n".join(problems) if problems else
      f"{len(packed)} files first ({len(data)} bytes), {len(apart)} on their own, {len(starts)} at the start")
sys.exit(1 if problems else 0)
PY
expect $? "the page's downloads: $(cat "$work/out")"
exit $fail
