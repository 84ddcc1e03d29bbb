#!/usr/bin/env bash
# Configures and builds bonefield in build/ (warnings are errors when CI is set).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
WERROR=OFF
[ -n "${CI:-}" ] && WERROR=ON
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBF_WERROR=$WERROR >/dev/null
else
  cmake -S . -B "$BUILD_DIR" -DBF_WERROR=$WERROR >/dev/null
fi
cmake --build "$BUILD_DIR" -j"${BUILD_JOBS:-$(nproc)}" "$@"
