#!/usr/bin/env bash
# Cross builds Hollowmere for 64-bit Windows with Debian's mingw-w64 toolchain
# and packs dist/hollowmere-windows-x64.zip: the game, the replay program, the
# story tool, the DLLs they need, the demo story's data folder, the font and
# the licences.
#
#   scripts/build-windows.sh            build (or bring up to date) and pack
#   scripts/build-windows.sh --deps     only the libraries
# The Wine test (ctest -L wine in build-windows/host) then compares it with the
# Linux build.
#
# SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and the libraries they use (libpng,
# FreeType, HarfBuzz, mpg123) are built from Debian's source packages, at the
# very versions the Linux build links (those of the installed -dev packages, or
# the versions below on a machine without them). Sources and builds are kept in
# build-windows/deps/, so a second run only builds the game. zlib comes from
# Debian's libz-mingw-w64-dev.
#
# Folders (HOLLOWMERE_WINDOWS_BUILD moves them all):
#   build-windows/deps/    sources, library builds and their install prefix
#   build-windows/host/    a Linux build that makes the demo story's data
#   build-windows/game/    the cross build of the programs
#   dist/                  the zip
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOLLOWMERE_WINDOWS_BUILD:-$root/build-windows}"
jobs="${HOLLOWMERE_JOBS:-$(nproc)}"
triple=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
deps="$build/deps"
prefix="$deps/prefix"

# Source package, -dev package whose version the Linux build uses, version
# used when that package is not installed.
PINS=(
  "libpng1.6 libpng-dev 1.6.39-2+deb12u4"
  "freetype libfreetype-dev 2.12.1+dfsg-5+deb12u4"
  "harfbuzz libharfbuzz-dev 6.0.0+dfsg-3"
  "mpg123 libmpg123-dev 1.31.2-1+deb12u1"
  "libsdl2 libsdl2-dev 2.26.5+dfsg-1"
  "libsdl2-image libsdl2-image-dev 2.6.3+dfsg-1"
  "libsdl2-mixer libsdl2-mixer-dev 2.6.2+dfsg-2"
  "libsdl2-ttf libsdl2-ttf-dev 2.20.1+dfsg-2"
)

# ---------------------------------------------------------------- set-up
setup() {
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  bash "$root/scripts/setup-debian.sh"
  local packages=(gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
                  libz-mingw-w64-dev dpkg-dev zip wine64 ninja-build fonts-ipaexfont-gothic)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # apt-get source needs deb-src lines; add them beside the binary ones.
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
    else
      grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $sudo tee /etc/apt/sources.list.d/hollowmere-deb-src.list >/dev/null
    fi
    missing+=(dpkg-dev)
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# The version to build: that of the package the Linux build links, else the pin.
wanted_version() {
  local dev="$1" fallback="$2" v
  v="$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)"
  echo "${v:-$fallback}"
}

# Source versions to try, best first: the wanted one, then the other Debian
# revisions of the same upstream version, newest first (a security update may
# have replaced the wanted revision in the archive).
candidates() {
  local name="$1" want="$2" available
  available="$(apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)"
  grep -qxF "$want" <<<"$available" && echo "$want"
  for v in $available; do
    [ "${v%-*}" = "${want%-*}" ] && [ "$v" != "$want" ] && echo "$v"
  done | sort -r -V
}

# Fetches and unpacks one source package (Debian's patches applied) into
# deps/src/NAME-VERSION and prints that folder.
fetch() {
  local name="$1" want="$2" version dir
  for version in $(candidates "$name" "$want"); do
    dir="$deps/src/$name-$version"
    if [ ! -f "$dir/.unpacked" ]; then
      rm -rf "$dir" && mkdir -p "$dir"
      # apt checks what it downloads against the archive's index. A mirror
      # may lack an upstream signature (.asc) that apt then insists on; the
      # package unpacks without it.
      if ! (cd "$dir" && apt-get source -q "$name=$version" >fetch.log 2>&1) &&
         ! (cd "$dir" && ls ./*.dsc >/dev/null 2>&1 &&
            dpkg-source --no-check -x ./*.dsc >>fetch.log 2>&1); then
        echo "apt-get source $name=$version failed, trying another revision" >&2
        rm -rf "$dir"
        continue
      fi
      touch "$dir/.unpacked"
    fi
    echo "== $name $version" >&2
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
    return
  done
  echo "no source of $name ${want%-*} could be fetched (apt-get update?)" >&2
  exit 1
}

# Configures, builds and installs a CMake project into the prefix.
cmake_dep() {
  local name="$1" src="$2"
  shift 2
  local work="$deps/build/$name"
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >"$deps/log/$name.configure.log" 2>&1 ||
    { tail -n 40 "$deps/log/$name.configure.log" >&2; exit 1; }
  cmake --build "$work" -j"$jobs" >"$deps/log/$name.build.log" 2>&1 ||
    { tail -n 40 "$deps/log/$name.build.log" >&2; exit 1; }
  cmake --install "$work" >>"$deps/log/$name.build.log" 2>&1
}

zlib_flags=(-DZLIB_INCLUDE_DIR=/usr/$triple/include -DZLIB_LIBRARY=/usr/$triple/lib/libz.a)

build_one() {
  local name="$1" src="$2"
  case "$name" in
    libpng1.6)
      cmake_dep libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF "${zlib_flags[@]}" ;;
    freetype)
      cmake_dep freetype "$src" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_HARFBUZZ=ON "${zlib_flags[@]}" ;;
    harfbuzz)
      cmake_dep harfbuzz "$src" -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=ON \
        -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF ;;
    mpg123)
      # A DLL of its own, linked by SDL_mixer and by the game (which decodes
      # music itself as it plays). It is built with 64-bit file offsets and
      # exports only the "_64" names, so its users define _FILE_OFFSET_BITS=64.
      cmake_dep mpg123 "$src/ports/cmake" -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF \
        -DBUILD_LIBOUT123=OFF ;;
    libsdl2)
      cmake_dep sdl2 "$src" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF ;;
    libsdl2-image)
      # Its libraries are linked in, not loaded by name at run time.
      cmake_dep sdl2_image "$src" -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        "${zlib_flags[@]}" ;;
    libsdl2-mixer)
      cmake_dep sdl2_mixer "$src" -DCMAKE_C_FLAGS=-D_FILE_OFFSET_BITS=64 -DBUILD_SHARED_LIBS=ON \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MPG123=ON \
        -DSDL2MIXER_MP3_MPG123_SHARED=OFF -DSDL2MIXER_MP3_DRMP3=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON ;;
    libsdl2-ttf)
      local winlibs="-lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid"
      winlibs+=" -lcomdlg32 -ladvapi32"
      # FreeType and HarfBuzz are static libraries: what they use (zlib, the C++
      # runtime and threads, linked in statically) goes last on the link line.
      cmake_dep sdl2_ttf "$src" "-DCMAKE_C_STANDARD_LIBRARIES=-lz -Wl,-Bstatic -lstdc++ -lwinpthread -Wl,-Bdynamic $winlibs" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON "${zlib_flags[@]}" ;;
  esac
}

build_deps() {
  mkdir -p "$deps/src" "$deps/build" "$deps/log" "$prefix"
  # The libraries' builds keep the toolchain file's path: a copy of their own
  # stays put while the source tree changes branches.
  cmp -s "$root/cmake/mingw-w64-x86_64.cmake" "$deps/toolchain.cmake" ||
    cp "$root/cmake/mingw-w64-x86_64.cmake" "$deps/toolchain.cmake"
  local toolchain="$deps/toolchain.cmake"
  # In build order; once one library is built again, those after it (which
  # may link it) are built again too.
  local row name dev fallback version src stamp again=0
  for row in "${PINS[@]}"; do
    read -r name dev fallback <<<"$row"
    version="$(wanted_version "$dev" "$fallback")"
    stamp="$prefix/.built-$name-$version"
    if [ "$again" = 0 ] && [ -f "$stamp" ]; then continue; fi
    again=1
    src="$(fetch "$name" "$version")"
    build_one "$name" "$src"
    rm -f "$prefix/.built-$name-"*
    touch "$stamp"
  done
}

# ---------------------------------------------------------------- the game
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The demo story's data is made on Linux (its art, sound and script tools are
# Linux programs); the Windows programs read the very same files.
build_story() {
  cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLLOWMERE_TESTS=OFF \
    "${launcher[@]}" >"$build/host.configure.log" 2>&1 ||
    { tail -n 40 "$build/host.configure.log" >&2; exit 1; }
  cmake --build "$build/host" -j"$jobs" --target story_data story_template
}

build_game() {
  cmake -S "$root" -B "$build/game" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DHOLLOWMERE_TESTS=OFF \
    -DHOLLOWMERE_STORY=OFF "${launcher[@]}" >"$build/game.configure.log" 2>&1 ||
    { tail -n 40 "$build/game.configure.log" >&2; exit 1; }
  cmake --build "$build/game" -j"$jobs"
}

# The folder that goes into the zip: the programs and DLLs beside the game's
# data, as an unpacked zip is started (the game finds resource/ beside itself).
stage() {
  local out="$build/stage/Hollowmere"
  rm -rf "$build/stage" && mkdir -p "$out/savedata" "$out/licenses"
  cp "$build/game/hollowmere.exe" "$build/game/hollowmere-replay.exe" \
     "$build/game/hollowmere-script.exe" "$out/"
  cp "$prefix"/bin/SDL2.dll "$prefix"/bin/SDL2_image.dll "$prefix"/bin/SDL2_mixer.dll \
     "$prefix"/bin/SDL2_ttf.dll "$prefix"/bin/libmpg123*.dll "$out/"
  ${triple}-strip "$out"/*.exe "$out"/*.dll
  cp -r "$build/host/game/resource" "$out/"
  rm -f "$out"/resource/img/save/SS*.png
  if [ ! -f "$out/resource/font/ipaexg.ttf" ]; then
    mkdir -p "$out/resource/font"
    cp /usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf "$out/resource/font/"
  fi
  # What `hollowmere-script.exe new` copies (found beside the program), and the script
  # language's reference that it points to.
  cp -r "$build/host/template" "$out/template"
  rm -f "$out"/template/game/resource/img/save/SS*.png
  mkdir -p "$out/doc"
  cp "$root/docs/script-language.md" "$out/doc/"
  licenses "$out/licenses"
  cp "$root/LICENSE" "$out/LICENSE.txt"
}

# The project's licence and those of everything the zip carries.
licenses() {
  local to="$1" row name dev fallback src
  cp "$root"/licenses/* "$to/" 2>/dev/null || true
  for row in "${PINS[@]}"; do
    read -r name dev fallback <<<"$row"
    src="$(find "$deps/src" -mindepth 2 -maxdepth 2 -type d -path "*/$name-*" | sort | tail -n 1)"
    [ -n "$src" ] && [ -f "$src/debian/copyright" ] && cp "$src/debian/copyright" "$to/$name.copyright.txt"
  done
  cp /usr/share/doc/libz-mingw-w64-dev/copyright "$to/zlib.copyright.txt" 2>/dev/null || true
  cp /usr/share/doc/fonts-ipaexfont-gothic/copyright "$to/fonts-ipaexfont-gothic.copyright.txt" 2>/dev/null || true
}

pack() {
  mkdir -p "$root/dist"
  local zip="$root/dist/hollowmere-windows-x64.zip"
  rm -f "$zip"
  (cd "$build/stage" && zip -q -r -9 "$zip" Hollowmere)
  echo "$zip: $(du -k "$zip" | cut -f1) KiB"
}

setup
build_deps
if [ "${1:-}" = "--deps" ]; then exit 0; fi
build_story
build_game
stage
pack
