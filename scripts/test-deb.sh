#!/usr/bin/env bash
# Installs a Debian package of the game on a fresh Debian 12 system and removes it again
# (the demo's, or an author's story made by `hollowmere-script package --deb`):
# a minimal Debian 12 is made with debootstrap in build-deb/bookworm (kept for
# the next run), the package is installed there with apt (which brings what it
# depends on), the game is started by its menu entry's command and by name from
# another folder as an ordinary user, and `dpkg -r` must leave none of its
# files behind. Where the host has Xvfb, xdotool and ImageMagick's import, the
# game is also shown in a real window on an X server of the host: its title
# must be the desktop entry's Name (the story's title), and a picture of it is
# kept in build-deb/window.png. Needs root (debootstrap, chroot) and Debian's
# mirror.
#   scripts/test-deb.sh [PACKAGE.deb]    default: build/hollowmere_*_amd64.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${HOLLOWMERE_DEB_TEST:-$root/build-deb}"
system="$work/bookworm"
package="${1:-$(ls "$root"/build/hollowmere_*_amd64.deb 2>/dev/null | tail -n 1)}"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "run as root (debootstrap and chroot need it)"
[ -f "$package" ] || fail "no package: cmake --build build --target package"
command -v debootstrap >/dev/null ||
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends debootstrap

if [ ! -x "$system/usr/bin/apt-get" ]; then
  rm -rf "$system" && mkdir -p "$work"
  debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian >"$work/debootstrap.log"
fi
mount -t proc proc "$system/proc"
xserver=""
cleanup() {
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null
  umount "$system/tmp/.X11-unix" 2>/dev/null || true
  umount "$system/proc" 2>/dev/null || true
}
trap cleanup EXIT
in_system() {
  chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"
}

name="$(dpkg-deb -f "$package" Package)"
desktop="$(dpkg-deb -c "$package" | grep -o '/usr/share/applications/[^ ]*\.desktop' | head -n 1)"
[ -n "$desktop" ] || fail "the package has no desktop entry"
cp "$package" "$system/tmp/package.deb"
in_system apt-get update -q >/dev/null
in_system apt-get install -y -q --no-install-recommends /tmp/package.deb >"$work/install.log" ||
  fail "apt could not install the package (see $work/install.log)"
in_system dpkg -L "$name" >"$work/files.txt"
echo "installed: $(grep -c . "$work/files.txt") paths"

# An ordinary player, as the menu would start the game for them.
in_system id player >/dev/null 2>&1 || in_system useradd -m player
rm -rf "$system/home/player/.local/share"
command=$(sed -n 's/^Exec=//p' "$system$desktop" | head -n 1)
[ -n "$command" ] || fail "the desktop entry has no Exec line"
run_as_player() {  # FOLDER COMMAND...: runs for 5 s; 124 (stopped by timeout) means it kept running
  local folder="$1"
  shift
  set +e
  chroot "$system" setpriv --reuid=player --regid=player --init-groups env -i \
    PATH=/usr/games:/usr/bin:/bin HOME=/home/player SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    sh -c "cd $folder && exec timeout 5 $*" >"$work/run.log" 2>&1
  local rc=$?
  set -e
  [ "$rc" = 124 ] || { cat "$work/run.log" >&2; fail "'$*' in $folder ended with $rc"; }
  if grep -v "no audio device" "$work/run.log" | grep -q "hollowmere:"; then
    cat "$work/run.log" >&2
    fail "'$*' in $folder reported a problem"
  fi
}
run_as_player /home/player "$command"
run_as_player /tmp "${command%% *}"
# The window, on an X server of the host whose socket the system sees.
title="$(sed -n 's/^Name=//p' "$system$desktop" | head -n 1)"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
  number=$((200 + $$ % 500))
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
  xserver=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.2; done
  mkdir -p "$system/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$system/tmp/.X11-unix"
  chroot "$system" setpriv --reuid=player --regid=player --init-groups env -i \
    PATH=/usr/games:/usr/bin:/bin HOME=/home/player DISPLAY=":$number" SDL_AUDIODRIVER=dummy \
    sh -c "cd /home/player && exec timeout 30 $command" >"$work/window.log" 2>&1 &
  game=$!
  shown=""
  for _ in $(seq 100); do
    window="$(DISPLAY=":$number" xdotool search --onlyvisible --name . 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && { shown="$(DISPLAY=":$number" xdotool getwindowname "$window")"; break; }
    sleep 0.2
  done
  sleep 3  # the title screen fades in
  [ -z "$shown" ] || DISPLAY=":$number" import -window "$window" "$work/window.png" 2>/dev/null || true
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  kill "$xserver" 2>/dev/null || true
  xserver=""
  umount "$system/tmp/.X11-unix"
  [ -n "$shown" ] || { cat "$work/window.log" >&2; fail "no window appeared"; }
  [ "$shown" = "$title" ] || fail "the window is titled '$shown', not the story's '$title'"
  echo "window titled '$shown' (the desktop entry's Name); picture in $work/window.png"
else
  echo "window not looked at: the host lacks Xvfb, xdotool or import"
fi
# The player's own folder: hollowmere's for the demo, the story's id for an author's.
saves="$(cd "$system/home/player/.local/share" 2>/dev/null && ls -d */savedata 2>/dev/null)"
[ -n "$saves" ] || fail "the player's save folder was not made"
echo "started by the menu entry ($command) and from /tmp: running after 5 s; saves in ~/.local/share/$saves"

in_system dpkg -r "$name" >/dev/null
left=0
while read -r path; do
  [ -n "$path" ] || continue
  if [ -f "$system$path" ] || [ -L "$system$path" ]; then
    echo "left behind: $path" >&2
    left=1
  fi
done <"$work/files.txt"
for folder in "/usr/share/$name" "/usr/share/games/$name" "/usr/lib/games/$name"; do
  [ -d "$system$folder" ] && { echo "left behind: $folder" >&2; left=1; }
done
[ "$left" = 0 ] || fail "dpkg -r left files behind"
echo "removed: none of its files left"
echo "PASS"
