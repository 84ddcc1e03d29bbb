#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless: the unit and scene tests, the bot's
# long run onto the fourth site, then the suite and headless games under the address and
# undefined-behaviour sanitizers (build-asan/). Alongside them, in a second lane, the bounded run
# of the save loader's fuzz target (clang build in build-fuzz/), the browser build played in
# headless Chromium (build-web/) and the adverts under the thread sanitizer (build-tsan/): each
# lane leaves a core idle at times (a configure running its checks one by one, a fuzz run, a
# game played on one thread) that the other fills. The second lane's output goes to
# build/alongside.log and is printed when it ends.
# Arguments go to ctest and skip the fuzz, sanitizer and browser runs (for example:
# bash scripts/test.sh -R Save).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
stage() { echo "test: $1 ($(date -u +%H:%M:%S), $((SECONDS / 60)) min $((SECONDS % 60)) s in)"; }
if [ $# -gt 0 ]; then
  bash scripts/setup.sh
else
  # Everything is installed first, in one go: the lanes below must not wait on each other's apt.
  stage "setting up"
  BF_FUZZ=1 BF_WEB=1 bash scripts/setup.sh
fi

alongside=""
log=$BUILD_DIR/alongside.log
if [ $# -eq 0 ]; then
  mkdir -p "$BUILD_DIR"
  stage "the fuzz run, the browser test, then the thread sanitizer start alongside (output: $log)"
  # In the same process group, so that an interrupt or a kill of the run reaches it too; when
  # the main lane below fails, this one is stopped with every process under it.
  bash -c 'set -e; echo "alongside: the fuzz run ($(date -u +%T))"; bash scripts/fuzz.sh
    echo "alongside: the browser build and test ($(date -u +%T))"; bash scripts/web-test.sh
    echo "alongside: the thread sanitizer ($(date -u +%T))"; bash scripts/tsan.sh
    echo "alongside: done ($(date -u +%T))"' >"$log" 2>&1 </dev/null &
  alongside=$!
  stop_tree() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do stop_tree "$child"; done
    kill "$1" 2>/dev/null || true
  }
  trap '[ -z "$alongside" ] || stop_tree "$alongside"' EXIT
fi

stage "building"
bash scripts/build.sh
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
stage "running the test suite"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${TEST_JOBS:-$(nproc)}" "$@"
[ $# -eq 0 ] || exit 0

# The bot's long run from a new game onto the fourth site (about a minute of one core): here,
# not in every landing's suite, where it skips.
stage "the bot's long run onto the fourth site"
BF_AUTOPLAY_LONG=1 ctest --test-dir "$BUILD_DIR" --output-on-failure -R '^Autoplay\.Long'

stage "the sanitized build, its suite and games"
BF_TSAN_ALONGSIDE=1 bash scripts/sanitize.sh
stage "waiting for the fuzz run, the browser test and the thread sanitizer ($log)"
status=0
wait "$alongside" || status=$?
alongside=""
cat "$log"
if [ $status -ne 0 ]; then
  echo "test: the fuzz run, the browser test or the thread sanitizer failed (exit $status;" \
    "output above, in $log)"
  exit 1
fi
stage "passed"
