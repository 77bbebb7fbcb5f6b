#!/usr/bin/env bash
# Compiles the game's own sources (src/) for the two other platforms, Windows
# (Debian's mingw-w64) and the web (Debian's emscripten), without building or
# linking anything: every file is checked with -fsyntax-only and the project's
# warning flags, so the code behind `#ifdef _WIN32` and `#ifdef __EMSCRIPTEN__`
# is compiled on every run. The full builds are scripts/build-windows.sh and
# scripts/build-web.sh.
#
# The libraries' public headers are the Linux -dev packages' (SDL2, SDL2_image,
# SDL2_mixer, SDL2_ttf, mpg123, zlib), copied into the build folder with SDL's
# configuration header replaced by one that names only the C library headers
# every target has: the functions and types the game uses are declared the
# same on every platform.
#
#   scripts/compile-platforms.sh             both targets
#   scripts/compile-platforms.sh windows     one of them (windows or web)
#   COMPILE_PLATFORMS_BUILD=DIR              the folder for the headers (default build-platforms)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${COMPILE_PLATFORMS_BUILD:-$root/build-platforms}")"
jobs="${HOLLOWMERE_JOBS:-$(nproc)}"
if [ $# -eq 0 ]; then set -- windows web; fi
targets=("$@")

# JavaScript written inside the C++ (EM_ASM, EM_JS) is only parsed when the
# page is linked: an operator split by a formatter ("== =") is caught here.
if grep -rlzP '(==|!=)\s+=[^=]' "$root/src"; then
  echo "compile-platforms: a split === or !== in the JavaScript of the files above (keep clang-format off there)" >&2
  exit 1
fi

# ---------------------------------------------------------------- set-up
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
bash "$root/scripts/setup-debian.sh"
packages=(g++-mingw-w64-x86-64 emscripten)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ---------------------------------------------------------------- headers
headers="$build/include"
rm -rf "$headers"
mkdir -p "$headers/SDL2"
cp /usr/include/SDL2/*.h "$headers/SDL2/"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
cp "/usr/include/$multiarch/mpg123.h" "/usr/include/$multiarch/fmt123.h" "$headers/"
cp /usr/include/zlib.h /usr/include/zconf.h "$headers/"
cat >"$headers/SDL2/SDL_config.h" <<'EOF'
/* SDL's configuration for checking the game's sources on any target: the C
   library headers that every target has, nothing of SDL's own build. */
#ifndef SDL_config_h_
#define SDL_config_h_
#include "SDL_platform.h"
#define HAVE_LIBC 1
#define STDC_HEADERS 1
#define HAVE_STDARG_H 1
#define HAVE_STDDEF_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDIO_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_CTYPE_H 1
#define HAVE_MATH_H 1
#define HAVE_LIMITS_H 1
#define HAVE_FLOAT_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_WCHAR_H 1
#endif
EOF

# ---------------------------------------------------------------- compile
mapfile -t sources < <(cd "$root" && find src -name '*.cpp' | sort)
common=(-std=c++17 -fsyntax-only -Wall -Wextra -Werror -Wno-missing-field-initializers
        -I"$root/src" -I"$headers" -I"$headers/SDL2")

check() {
  local name="$1"
  shift
  echo "== $name: ${#sources[@]} files"
  local log="$build/$name.log"
  # A compiler per eight files (em++ takes most of a second just to start),
  # $jobs at a time; every failure is printed, and any fails the script.
  if ! (cd "$root" && printf '%s\0' "${sources[@]}" |
        xargs -0 -n 8 -P "$jobs" sh -c '"$@" || {
          printf "FAILED in one of:"; for a; do case "$a" in *.cpp) printf " %s" "$a" ;; esac; done
          echo; exit 1; }' _ "$@") \
        >"$log" 2>&1; then
    cat "$log"
    echo "$name: the game's sources do not compile" >&2
    return 1
  fi
  echo "   ok"
}

status=0
for target in "${targets[@]}"; do
  case "$target" in
    windows)
      # As the Windows cross build compiles them (CMakeLists.txt, WIN32).
      check windows x86_64-w64-mingw32-g++ "${common[@]}" \
        -D__USE_MINGW_ANSI_STDIO=1 -D_FILE_OFFSET_BITS=64 || status=1
      ;;
    web)
      # Debian's emscripten brings its C library's headers in its own cache.
      check web em++ "${common[@]}" || status=1
      ;;
    *)
      echo "unknown target $target (windows or web)" >&2
      exit 2
      ;;
  esac
done
exit $status
