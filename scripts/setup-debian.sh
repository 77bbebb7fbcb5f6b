#!/usr/bin/env bash
# Installs everything Hollowmere needs to build, run, test and make its demo
# story's data, from Debian 12 packages. Run as root, or with sudo available.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libmpg123-dev zlib1g-dev
  libvorbis-dev libopusfile-dev opus-tools
  fonts-ipaexfont-gothic fonts-vlgothic fonts-ipafont-gothic fontconfig
  fonts-sil-gentium-basic fonts-nanum
  libgtest-dev libgmock-dev
  librsvg2-bin sox libsox-fmt-all lame espeak-ng python3 graphviz
  xvfb xauth xdotool x11-utils imagemagick procps time
  clang libclang-rt-14-dev
  appstream dpkg-dev lintian unzip file
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
