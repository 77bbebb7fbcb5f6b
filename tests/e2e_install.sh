#!/bin/sh
# Installs the build into a fresh prefix and starts the game the way a desktop
# menu does, from a folder that holds no game data, under Xvfb:
# - the install holds the programs, the data, the icon and the desktop entry;
# - the game started from elsewhere finds its data and shows its title (the
#   window's picture is not black), both from the build tree and installed;
# - an installed game folder that is not writable is left alone: the game
#   runs in the player's folder under $XDG_DATA_HOME, whose saves folders are
#   real and whose data are links to the install; saves the install's own
#   folders hold (another account's, when the install is that account's
#   ~/.local) never show in the player's folder, and links an earlier version
#   left in the player's save folders are removed.
# Usage: e2e_install.sh BUILD-FOLDER. Exit 77 (skipped) without Xvfb or
# without the demo story's data.
set -u

build=${1:?usage: e2e_install.sh BUILD-FOLDER}
for tool in xvfb-run xdotool import identify; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
if [ ! -f "$build/game/resource/img/system/titlebg.png" ]; then
  echo "SKIP: the demo story is not built in $build"
  exit 77
fi

. "$(cd "$(dirname "$0")" && pwd)/e2e_wait.sh"
if [ -z "${HOLLOWMERE_E2E_INSIDE:-}" ]; then
  HOLLOWMERE_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { echo "FAIL: cmake --install: $(cat "$work/install.log")"; exit 1; }

for f in bin/hollowmere bin/hollowmere-replay bin/hollowmere-script \
  share/hollowmere/resource/img/system/titlebg.png share/hollowmere/resource/text \
  share/icons/hicolor/64x64/apps/hollowmere.png share/applications/hollowmere.desktop; do
  [ -e "$prefix/$f" ] || fail "the install has no $f"
done
entry=$prefix/share/applications/hollowmere.desktop
for line in "Exec=hollowmere" "Icon=hollowmere" "Name=Hollowmere" "Type=Application"; do
  grep -qx "$line" "$entry" 2>/dev/null || fail "the desktop entry has no line $line"
done
grep -q '^Categories=Game;' "$entry" 2>/dev/null || fail "the desktop entry is not in the Game category"

# The visible window of process $1, in $window; fails while there is none (or
# the process has ended).
window_of() {
  kill -0 "$1" 2>/dev/null || return 1
  window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}

# A picture of $window whose mean brightness (in $mean, thousandths) shows the
# title rather than black.
title_shown() {
  import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  mean=$(identify -format '%[fx:int(mean*1000)]' "$work/shot.png" 2>/dev/null)
  [ -n "$mean" ] && [ "$mean" -gt 20 ]
}

# Starts GAME from an empty folder, waits for its window, and checks that the
# window shows a picture that is not black. Leaves the game ended.
show_title() {
  label=$1 game=$2
  elsewhere=$(mktemp -d "$work/cwd.XXXXXX")
  chmod 755 "$elsewhere"
  (cd "$elsewhere" && exec $as_player "$game") >"$work/out" 2>&1 &
  pid=$!
  window=""
  if ! wait_for 30 window_of "$pid"; then
    fail "$label: no window appeared: $(cat "$work/out")"
    kill "$pid" 2>/dev/null
    return
  fi
  # The title fades in: pictures of the window until one is no longer black.
  mean=""
  wait_for 30 title_shown
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$mean" ] || { fail "$label: the window could not be screenshotted"; return; }
  [ "$mean" -gt 20 ] || fail "$label: the window stays black (mean $mean/1000): no data found"
  [ -s "$work/out" ] && fail "$label: the game printed: $(cat "$work/out")"
  [ -e "$elsewhere/savedata" ] && fail "$label: the game wrote into the folder it was started from"
}

as_player=""
show_title "build tree" "$build/hollowmere"

# Installed, with the data folder read-only, as under /usr. Root may write
# anywhere, so as root the installed game runs as the user nobody.
# The installing account's saves, as when it installed into its own ~/.local
# and played there.
printf 'saved by another account' >"$prefix/share/hollowmere/savedata/data0.dat"
printf 'index of another account' >"$prefix/share/hollowmere/savedata/indexdata.dat"
mkdir -p "$prefix/share/hollowmere/resource/img/save"
cp "$build/game/resource/img/system/titlebg.png" "$prefix/share/hollowmere/resource/img/save/SS0.png"
chmod -R a-w "$prefix/share/hollowmere"
export XDG_DATA_HOME=$work/xdg
mkdir -p "$XDG_DATA_HOME"
export XDG_CONFIG_HOME=$work/config  # the player's preferences: the test's own
# A link an earlier version made in the player's own save folder.
mkdir -p "$XDG_DATA_HOME/hollowmere/savedata"
ln -s "$prefix/share/hollowmere/savedata/data0.dat" "$XDG_DATA_HOME/hollowmere/savedata/data1.dat"
chmod -R a+rwX "$XDG_DATA_HOME/hollowmere"
checked=yes
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null 2>&1; then
    as_player="setpriv --reuid=65534 --regid=65534 --clear-groups"
    chmod 755 "$work"
    chmod 777 "$XDG_DATA_HOME"
    if [ -n "${XAUTHORITY:-}" ]; then
      cp "$XAUTHORITY" "$work/xauth" && chmod 644 "$work/xauth" && export XAUTHORITY=$work/xauth
    fi
  else
    checked=no
  fi
fi
show_title "installed" "$prefix/bin/hollowmere"
if [ "$checked" = yes ]; then
  user=$XDG_DATA_HOME/hollowmere
  [ -d "$user/savedata" ] && [ ! -L "$user/savedata" ] || fail "no savedata folder in $user"
  [ -d "$user/resource/img/save" ] && [ ! -L "$user/resource/img/save" ] ||
    fail "no folder for save thumbnails in $user"
  [ -L "$user/resource/img/system" ] || fail "$user/resource/img/system is not a link to the data"
  [ -L "$user/resource/text" ] || fail "$user/resource/text is not a link to the data"
  links=$(find "$user/savedata" "$user/resource/img/save" -type l 2>/dev/null)
  [ -z "$links" ] || fail "links in the player's save folders: $links"
  for f in savedata/data0.dat savedata/indexdata.dat resource/img/save/SS0.png; do
    [ -e "$user/$f" ] && fail "the player's folder shows another account's $f"
  done
else
  echo "note: as root without setpriv every folder is writable; the per-user folder is not checked"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS: installed files in place; the game finds its data from another folder, built and installed"
exit 0
