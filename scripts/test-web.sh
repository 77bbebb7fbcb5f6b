#!/usr/bin/env bash
# Builds the web version (scripts/build-web.sh) and the native one, installs
# the browser test's npm packages and runs the tests labelled "web": the web
# build in headless Chromium against the native replay program.
# Not part of scripts/test.sh: building SDL and its companions for the web
# from Debian's sources takes longer than CI's budget on a fresh machine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build-web.sh"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ -x /usr/bin/chromium ] || missing+=(chromium)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
modules="$root/build-web/test-node"
mkdir -p "$modules"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
(cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
build="${HOLLOWMERE_BUILD:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The native pictures the browser is compared with need the font the game carries.
cmake --build "$build" -j2 --target hollowmere-replay story_data bundled_font
cd "$build"
ctest --output-on-failure -L web
