#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Nine Chests needs.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format
  # libraries the game is built on
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libboost-dev libfontconfig-dev
  libcurl4-openssl-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fonts for the fourteen languages
  fonts-noto-core fonts-noto-cjk fontconfig
  # a virtual display for window tests and screenshots; sound generation for the asset tools
  xvfb xauth sox libsox-fmt-all
  # the art generators, whose up-to-date checks run with the tests
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
