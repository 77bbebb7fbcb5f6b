#!/usr/bin/env bash
# Builds Hollowmere for the web into dist/web/: index.html, the game's .js and
# .wasm, the replay program's page and the demo story's data, ready for any
# static file server; and the engine's web folder (build-web/engine) that
# `hollowmere-script package STORY --web --engine build-web/engine` makes an
# author's story's page from:
#
#     scripts/build-web.sh
#     cd dist/web && python3 -m http.server 8000    # then open http://localhost:8000/
#
# Everything comes from Debian 12: the emscripten package, and SDL2, SDL2_image,
# SDL2_ttf, SDL2_mixer and the libraries they need (zlib, libpng, FreeType,
# mpg123) built from Debian's source packages with `apt-get source`. (Emscripten's
# own "ports" download from the internet; they are never used.) The libraries
# are built once into build-web/deps and reused; the demo story's data comes from
# a native build in build-web/native.
#
#   BUILD_WEB=DIR        build folder (default build-web)
#   WEB_DEPS=DIR         where the libraries are built and installed (default BUILD_WEB/deps)
#   DIST=DIR             output folder (default dist/web)
#   scripts/build-web.sh --deps   builds the libraries only
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_WEB="$(realpath -m "${BUILD_WEB:-$ROOT/build-web}")"
DEPS="$(realpath -m "${WEB_DEPS:-$BUILD_WEB/deps}")"
DIST="$(realpath -m "${DIST:-$ROOT/dist/web}")"
PREFIX="$DEPS/prefix"
JOBS="${JOBS:-2}"
DEPS_ONLY=0
[ "${1:-}" = "--deps" ] && DEPS_ONLY=1

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# --- Debian packages: the native build's, the toolchain, and source access ---
"$ROOT/scripts/setup-debian.sh"
web_packages=(emscripten dpkg-dev cmake xz-utils bzip2 optipng python3-fonttools strace)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# `apt-get source` needs deb-src entries; a fresh Debian 12 has only deb ones.
enable_deb_src() {
  if grep -Rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ ||
    grep -qs '^deb-src ' /etc/apt/sources.list; then
    return
  fi
  echo "Enabling deb-src in the apt sources"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
  done
  if [ -f /etc/apt/sources.list ] && grep -qs '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee -a /etc/apt/sources.list >/dev/null
  fi
  $SUDO apt-get update -q
}

# Unpacks a Debian source package (with Debian's patches) into $DEPS/src/NAME.
# A mirror can list a newer revision than it holds (security updates move
# quickly), so each listed version is tried, newest first.
fetch_source() {
  local pkg="$1" dir="$DEPS/src/$1"
  [ -f "$dir/.unpacked" ] && return
  enable_deb_src
  mkdir -p "$DEPS/download/$pkg"
  rm -rf "$dir"
  local v dsc=""
  for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq | head -n 8); do
    # A missing upstream signature (.asc) fails the download but not the unpacking.
    (cd "$DEPS/download/$pkg" && apt-get source --download-only "$pkg=$v" >/dev/null 2>&1) || true
    dsc="$(ls "$DEPS/download/$pkg"/*_"${v#*:}".dsc 2>/dev/null | head -n 1 || true)"
    if [ -n "$dsc" ] && dpkg-source --no-check -x "$dsc" "$dir" >/dev/null 2>&1; then
      break
    fi
    rm -rf "$dir"
    dsc=""
  done
  if [ -z "$dsc" ]; then
    echo "build-web: could not download the source package $pkg" >&2
    exit 1
  fi
  touch "$dir/.unpacked"
}

export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig"
export PKG_CONFIG_PATH=""
export EM_PKG_CONFIG_LIBDIR="$PKG_CONFIG_LIBDIR"
EM_CMAKE_ARGS=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_PREFIX_PATH="$PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$PREFIX"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)

# Builds one CMake project from source package PKG with extra arguments.
cmake_dep() {
  local pkg="$1"
  shift
  [ -f "$DEPS/stamp/$pkg" ] && return
  fetch_source "$pkg"
  echo "== $pkg"
  rm -rf "$DEPS/obj/$pkg"
  emcmake cmake -S "$DEPS/src/$pkg" -B "$DEPS/obj/$pkg" "${EM_CMAKE_ARGS[@]}" "$@" >"$DEPS/log-$pkg.txt" 2>&1 ||
    { tail -n 40 "$DEPS/log-$pkg.txt"; exit 1; }
  cmake --build "$DEPS/obj/$pkg" -j"$JOBS" >>"$DEPS/log-$pkg.txt" 2>&1 || { tail -n 40 "$DEPS/log-$pkg.txt"; exit 1; }
  cmake --install "$DEPS/obj/$pkg" >>"$DEPS/log-$pkg.txt" 2>&1 || { tail -n 40 "$DEPS/log-$pkg.txt"; exit 1; }
  mkdir -p "$DEPS/stamp"
  touch "$DEPS/stamp/$pkg"
}

build_deps() {
  mkdir -p "$DEPS/src" "$PREFIX"
  # zlib's own configure script (its CMake project wants Windows files that
  # Debian's source leaves out).
  if [ ! -f "$DEPS/stamp/zlib" ]; then
    fetch_source zlib
    echo "== zlib"
    (cd "$DEPS/src/zlib" && emconfigure ./configure --static --prefix="$PREFIX" &&
      emmake make -j"$JOBS" libz.a && emmake make install) >"$DEPS/log-zlib.txt" 2>&1 ||
      { tail -n 40 "$DEPS/log-zlib.txt"; exit 1; }
    mkdir -p "$DEPS/stamp"
    touch "$DEPS/stamp/zlib"
  fi
  cmake_dep libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON
  # FreeType's gzip support uses the zlib built above (its own copy would
  # clash with it when the game links both).
  cmake_dep freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

  # mpg123 builds with its configure script: the decoder library only, plain C.
  if [ ! -f "$DEPS/stamp/mpg123" ]; then
    fetch_source mpg123
    echo "== mpg123"
    rm -rf "$DEPS/obj/mpg123"
    mkdir -p "$DEPS/obj/mpg123"
    # (Debian 12's config.sub does not know "emscripten" as a system.)
    (cd "$DEPS/obj/mpg123" &&
      emconfigure "$DEPS/src/mpg123/configure" --prefix="$PREFIX" --host=wasm32-unknown-linux-gnu \
        --disable-shared --enable-static --with-cpu=generic_fpu --disable-modules \
        --disable-largefile --disable-network --disable-fifo --with-audio=dummy \
        --with-default-audio=dummy &&
      emmake make -j"$JOBS" src/libmpg123/libmpg123.la &&
      mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include" &&
      cp src/libmpg123/.libs/libmpg123.a "$PREFIX/lib/" &&
      cp src/libmpg123/mpg123.h "$DEPS/src/mpg123/src/libmpg123/fmt123.h" "$PREFIX/include/" &&
      cp libmpg123.pc "$PREFIX/lib/pkgconfig/") >"$DEPS/log-mpg123.txt" 2>&1 ||
      { tail -n 40 "$DEPS/log-mpg123.txt"; exit 1; }
    mkdir -p "$DEPS/stamp"
    touch "$DEPS/stamp/mpg123"
  fi

  cmake_dep libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  # Emscripten's sysroot carries a CMake package "SDL2" for its own ports:
  # the companions are pointed at the SDL2 built here instead.
  local sdl2="-DSDL2_DIR=$PREFIX/lib/cmake/SDL2"
  cmake_dep libsdl2-image "$sdl2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
  cmake_dep libsdl2-ttf "$sdl2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  cmake_dep libsdl2-mixer "$sdl2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3_DRMP3=OFF \
    -DSDL2MIXER_MP3_MPG123=ON -DSDL2MIXER_MP3_MPG123_SHARED=OFF \
    -DMPG123_INCLUDE_PATH="$PREFIX/include" -DMPG123_LIBRARY="$PREFIX/lib/libmpg123.a"
}

build_deps
[ "$DEPS_ONLY" = 1 ] && exit 0

# --- The demo story's data, made by a native build (its tools run here) -------
# (The native build finds this machine's libraries, not the ones built above.)
unset PKG_CONFIG_LIBDIR PKG_CONFIG_PATH EM_PKG_CONFIG_LIBDIR
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
NATIVE="$BUILD_WEB/native"
cmake -S "$ROOT" -B "$NATIVE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLLOWMERE_TESTS=OFF \
  "${launcher[@]}" >/dev/null
data_targets=(story_data hollowmere-replay)
[ -f "$ROOT/cmake/font.cmake" ] && data_targets+=(bundled_font)
cmake --build "$NATIVE" -j"$JOBS" --target "${data_targets[@]}"

# --- The game and the replay program for the web ------------------------------
# Emscripten's JavaScript tools need Debian's node-acorn; a Node.js not from
# Debian does not look in Debian's module folder by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
GAME="$BUILD_WEB/game"
emcmake cmake -S "$ROOT" -B "$GAME" -DCMAKE_BUILD_TYPE=Release \
  -DHOLLOWMERE_WEB_PREFIX="$PREFIX" >/dev/null
cmake --build "$GAME" -j"$JOBS"

# --- The engine's web folder: what an author's story's page is made from ------
# (hollowmere-script package STORY --web --engine build-web/engine): the game's
# program and page, and what makes the fonts' subsets, with the characters of
# the engine's own texts listed here, where the engine's code is.
ENGINE="$BUILD_WEB/engine"
rm -rf "$ENGINE"
mkdir -p "$ENGINE"
cp "$GAME/hollowmere.js" "$GAME/hollowmere.wasm" "$ENGINE/"
for f in index.html page.js page.css progress.js; do
  cp "$ROOT/src/platform/web/$f" "$ENGINE/"
done
cp "$ROOT/scripts/web-font-subset.py" "$ENGINE/"
/usr/bin/python3 "$ROOT/scripts/web-font-subset.py" --characters "$ROOT/src" >"$ENGINE/engine-characters.txt"

# --- dist/web -------------------------------------------------------------------
rm -rf "$DIST"
mkdir -p "$DIST/logs" "$DIST/game"
# The game folder's resource/ (without save thumbnails made while playing the
# native build), as the page downloads it.
STAGE="$BUILD_WEB/data"
rm -rf "$STAGE"
mkdir -p "$STAGE/game"
cp -a "$NATIVE/game/resource" "$STAGE/game/"
rm -f "$STAGE"/game/resource/img/save/*
# Smaller files, the same pictures: each PNG's compressed data made again
# (optipng; no change of colour type, bit depth or palette, so the game
# decodes every picture to the same pixels in the same format).
find "$STAGE/game/resource" -name '*.png' -print0 |
  xargs -0 -r -n 8 -P "$JOBS" optipng -quiet -o2 -nx -preserve
# Beside each font, a subset with the glyphs of every text the game carries:
# the game draws with it and opens the whole font only for another character.
/usr/bin/python3 "$ROOT/scripts/web-font-subset.py" "$STAGE/game" "$ROOT/src"

# The title's files, in the first download: the files the native replay
# program opens (watched with strace) while it shows the title in the staged
# folder, in the story's own language and in each translation's. And the
# files the story's start opens (the title's start button clicked): the page
# downloads them after the title's, while the player looks at the title.
TITLE_RUN="$BUILD_WEB/title-run"
first_list="$BUILD_WEB/first-files.txt"
start_list="$BUILD_WEB/start-files.txt"
# opened LOG LANGUAGE: the game folder's files the native replay of LOG opens.
opened() {
  rm -rf "$TITLE_RUN"
  cp -a "$STAGE/game" "$TITLE_RUN"
  mkdir -p "$TITLE_RUN/savedata"
  {
    echo "seed 1"
    if [ -n "$2" ]; then echo "language $2"; fi
    printf '%b' "$1"
  } >"$TITLE_RUN/run.log"
  (cd "$TITLE_RUN" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    strace -f -qq -e trace=open,openat -o "$BUILD_WEB/opens.txt" \
    "$NATIVE/hollowmere-replay" run.log >/dev/null)
  # Each file opened for reading that the game folder holds, relative to it.
  grep -v -e ENOENT -e O_WRONLY -e O_RDWR -e O_DIRECTORY "$BUILD_WEB/opens.txt" |
    sed -n 's/.*open[a-z]*([^"]*"\([^"]*\)".*/\1/p' |
    sed -e "s#^$TITLE_RUN/##" -e 's#^\./##' | grep '^resource/' |
    while read -r f; do if [ -f "$STAGE/game/$f" ]; then echo "$f"; fi; done
}
languages=("")
for d in "$STAGE"/game/resource/lang/*/; do
  if [ -d "$d" ]; then languages+=("$(basename "$d")"); fi
done
: >"$first_list"
: >"$start_list"
for language in "${languages[@]}"; do
  opened '180 close\n' "$language" >>"$first_list"
  opened '60 click 500 300\n240 close\n' "$language" >>"$start_list"
done
# And the story's scripts (a few kilobytes): without them the story cannot go
# on, whatever else a broken connection leaves missing.
(cd "$STAGE/game" && find resource -path '*/text/*' -type f) >>"$first_list"
sort -u -o "$first_list" "$first_list"
sort -u "$start_list" | grep -vxF -f "$first_list" >"$start_list.new" || true
mv "$start_list.new" "$start_list"
echo "The first download: $(wc -l <"$first_list") files; the story's start: $(wc -l <"$start_list")"

# The first package: the title's files, loaded into /game before the game starts.
FIRST="$BUILD_WEB/first"
rm -rf "$FIRST"
mkdir -p "$FIRST/game/resource/img/save"
while read -r f; do
  mkdir -p "$FIRST/game/$(dirname "$f")"
  cp -a "$STAGE/game/$f" "$FIRST/game/$f"
done <"$first_list"
python3 /usr/share/emscripten/tools/file_packager.py "$DIST/game.data" \
  --preload "$FIRST/game@/game" --js-output="$DIST/game-data.js" >/dev/null
# Every other file on its own, fetched as the game comes to it; game-files.js
# lists them with their sizes (and a 1 for the story's start's), and the
# programs' sizes for the progress bar.
(cd "$STAGE/game" && find resource -type f | sort) | grep -vxF -f "$first_list" |
  while read -r f; do
    mkdir -p "$DIST/game/$(dirname "$f")"
    cp -a "$STAGE/game/$f" "$DIST/game/$f"
  done
/usr/bin/python3 - "$DIST" "$GAME" "$start_list" <<'PY'
import json, os, sys
dist, game = sys.argv[1], sys.argv[2]
start = set(open(sys.argv[3]).read().split())
files = []
for folder, _, names in os.walk(os.path.join(dist, "game")):
    for n in names:
        p = os.path.join(folder, n)
        name = os.path.relpath(p, os.path.join(dist, "game"))
        files.append([name, os.path.getsize(p)] + ([1] if name in start else []))
files.sort()
programs = {n: os.path.getsize(os.path.join(game, n))
            for n in ("hollowmere.wasm", "hollowmere-replay.wasm")}
with open(os.path.join(dist, "game-files.js"), "w") as out:
    out.write("// The game folder's files downloaded as the game comes to them:\n")
    out.write("// path, bytes, and 1 for those the story's start opens.\n")
    out.write("var Module = typeof Module !== 'undefined' ? Module : {};\n")
    out.write("Module.webFileList = " + json.dumps(files, separators=(",", ":")) + ";\n")
    out.write("Module.webProgramSizes = " + json.dumps(programs) + ";\n")
PY
for f in hollowmere.js hollowmere.wasm hollowmere-replay.js hollowmere-replay.wasm; do
  cp "$GAME/$f" "$DIST/"
done
for f in index.html replay.html page.js page.css progress.js; do
  cp "$ROOT/src/platform/web/$f" "$DIST/"
done
cp "$ROOT"/story/logs/*.log "$DIST/logs/"
for f in "$STAGE"/game/resource/font/*-license.txt; do
  if [ -f "$f" ]; then cp "$f" "$DIST/"; fi
done

total=$(find "$DIST" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
gzipped=$(find "$DIST" -type f -exec sh -c 'gzip -9 -c "$1" | wc -c' _ {} \; | awk '{s += $1} END {print s}')
echo "dist/web: $total bytes, $gzipped bytes gzip'd"
echo "Serve it: cd $DIST && python3 -m http.server 8000"
