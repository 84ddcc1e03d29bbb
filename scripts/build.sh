#!/usr/bin/env bash
# Configures and builds bonefield in build/ (warnings are errors when CI is set).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
WERROR=OFF
[ -n "${CI:-}" ] && WERROR=ON
# BUILD_DEBUG_INFO=-g1 (.ci/run sets it) keeps only line tables and function names: a third
# less compile time for a build that is made once and thrown away.
options=(-DBF_WERROR=$WERROR)
if [ -n "${BUILD_DEBUG_INFO:-}" ]; then
  options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $BUILD_DEBUG_INFO -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 $BUILD_DEBUG_INFO -DNDEBUG")
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
else
  cmake -S . -B "$BUILD_DIR" "${options[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"${BUILD_JOBS:-$(nproc)}" "$@"
