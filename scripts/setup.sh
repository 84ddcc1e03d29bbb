#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing bonefield need.
# Idempotent: prints nothing and changes nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libstb-dev
  libgl-dev libegl-dev
  libbullet-dev librecast-dev
  nlohmann-json3-dev libfmt-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri mesa-utils
)
# The save loader's fuzz target (scripts/fuzz.sh): clang with its libFuzzer and sanitizer
# runtimes. Only when asked for; the normal build uses g++.
if [ -n "${BF_FUZZ:-}" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi
# The browser build (scripts/web-setup.sh): Emscripten, Chromium, and what fetches and unpacks
# the libraries' sources. Only when asked for.
if [ -n "${BF_WEB:-}" ]; then
  PACKAGES+=(emscripten chromium dpkg-dev xz-utils nodejs)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" \
  >/dev/null
echo "setup: done"
