#!/usr/bin/env bash
# Installs what the game needs, builds it with the demo story's data, and
# starts it in the data folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOLLOWMERE_BUILD:-$root/build}"
bash "$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLLOWMERE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
cd "$build/game"
exec "$build/hollowmere"
