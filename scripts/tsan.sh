#!/usr/bin/env bash
# Builds the game and the advert tests with the thread sanitizer in build-tsan/ (cmake
# -DBF_TSAN=ON) and runs them: the simulated ad network and the ads manager fed from other
# threads, then a headless game that watches a rewarded advert at the ads station. Any data race
# fails the run. scripts/sanitize.sh ends with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
TSAN_DIR=${TSAN_DIR:-build-tsan}
if [ ! -f "$TSAN_DIR/build.ninja" ]; then
  # Light optimisation and line tables only: quick to build, fast enough to run, and reports
  # still name files and lines.
  cmake -S . -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DBF_TSAN=ON \
    -DBF_BUILD_BENCH=OFF -DBF_PCH="${BF_PCH:-OFF}" >/dev/null
fi
cmake --build "$TSAN_DIR" -j"${BUILD_JOBS:-$(nproc)}" --target bf_ads_tests bonefield

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
start=$(date +%s)
"$TSAN_DIR/tests/bf_ads_tests" --gtest_brief=1
echo "tsan: the advert tests and the advert game passed in $(($(date +%s) - start)) s"
