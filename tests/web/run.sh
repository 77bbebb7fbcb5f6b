#!/usr/bin/env bash
# ctest's entry to the browser test (label "web"): skipped (77) unless the web
# build (dist/web, from scripts/build-web.sh), Node, Chromium and the test's
# npm packages (scripts/test-web.sh installs them) are all present.
#   run.sh NATIVE_REPLAY GAME_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
dist="${HOLLOWMERE_WEB_DIST:-$root/dist/web}"
modules="${HOLLOWMERE_WEB_TEST_MODULES:-$root/build-web/test-node/node_modules}"
chromium="${CHROMIUM:-/usr/bin/chromium}"
for need in "$dist/index.html" "$modules/puppeteer-core" "$chromium"; do
  if [ ! -e "$need" ]; then
    echo "skipped: $need is missing (scripts/test-web.sh builds and runs this test)"
    exit 77
  fi
done
command -v node >/dev/null || { echo "skipped: no node"; exit 77; }
NODE_PATH="$modules" exec node "$here/browser_test.mjs" --dist "$dist" --replay "$1" --game "$2" \
  --logs "$root/story/logs" --chromium "$chromium"
