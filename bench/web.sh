#!/usr/bin/env bash
# The web page's start in headless Chromium (bench/web.mjs): time and bytes to
# the title and to the first story page, on a local server and throttled to
# 10 Mbit/s with 40 ms of latency, medians of RUNS runs.
#
#   bench/web.sh [DIST...]     # default: builds dist/web with scripts/build-web.sh
#
# Each DIST (a built web page folder, e.g. an older build kept for comparison)
# is measured in turn and labelled with its folder's name. Environment: RUNS
# (default 3), GZIP (default 1: the server compresses as a web host does).
# A benchmark, not a test: figures are printed, never judged.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-3}
GZIP=${GZIP:-1}
if [ $# -eq 0 ]; then
  nice -n 10 "$repo/scripts/build-web.sh" >/dev/null
  set -- "$repo/dist/web"
fi
missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ -x /usr/bin/chromium ] || missing+=(chromium)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
modules="$repo/build-web/test-node"
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  mkdir -p "$modules"
  cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
for dist in "$@"; do
  NODE_PATH="$modules/node_modules" node "$repo/bench/web.mjs" --dist "$dist" --runs "$RUNS" \
    --gzip "$GZIP" --label "$(basename "$dist")"
done
