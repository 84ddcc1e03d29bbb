#!/usr/bin/env bash
# Builds the browser build in build-web/ (after scripts/web-setup.sh): build-web/app/ then holds
# bonefield.html with its .js, .wasm and .data files, a page any static server can serve.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh
WEB_DIR=${WEB_DIR:-build-web}
if [ ! -f "$WEB_DIR/build.ninja" ]; then
  emcmake cmake -S . -B "$WEB_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBF_BUILD_TESTS=OFF \
    -DBF_BUILD_BENCH=OFF -DBF_PCH="${BF_PCH:-OFF}" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" >/dev/null
fi
cmake --build "$WEB_DIR" -j"${BUILD_JOBS:-$(nproc)}" --target bonefield
ls -l "$WEB_DIR"/app/bonefield.{html,js,wasm,data} | awk '{print "web-build: " $5 " bytes " $9}'
