#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless: the unit and scene tests, then the
# bot's long run to the fourth site, then the bounded run of the save loader's fuzz target
# (clang build in build-fuzz/), then the suite and headless games under the address and
# undefined-behaviour sanitizers (build-asan/), then the browser build played in headless
# Chromium (build-web/).
# Arguments go to ctest and skip the fuzz and sanitizer runs (for example:
# bash scripts/test.sh -R Save).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"${TEST_JOBS:-$(nproc)}" "$@"
if [ $# -eq 0 ]; then
  # The bot's long run from a new game onto the fourth site (about a minute of one core): here,
  # not in every landing's suite, where it skips.
  BF_AUTOPLAY_LONG=1 ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -R '^Autoplay\.Long'
  bash scripts/fuzz.sh
  bash scripts/sanitize.sh
  bash scripts/web-test.sh
fi
