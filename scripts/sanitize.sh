#!/usr/bin/env bash
# Builds the whole tree with the address and undefined-behaviour sanitizers (g++, BF_SANITIZE)
# in build-asan/ and runs there the whole test suite, then the headless game for 60 s idle, for
# 60 s digging in the pit and once more from that game's save, and the game in a window on a
# virtual display, and then scripts/tsan.sh (the adverts' threads under the thread sanitizer).
# Any report fails the run, leaks included.
#   bash scripts/sanitize.sh            everything (scripts/test.sh ends with this)
#   bash scripts/sanitize.sh -R Dig     only these tests (arguments go to ctest), no games
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ASAN_DIR=${ASAN_DIR:-build-asan}
# Light optimisation and line tables only: the instrumented build at -O2 with full debug
# information takes about twice as long to compile (and runs the tests hardly faster), and
# reports still name files and lines.
# Asserts stay off as in the normal build.
asan_flags="-O1 -g1 -DNDEBUG"
cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBF_SANITIZE=ON \
  -DBF_BUILD_BENCH=OFF -DBF_PCH="${BF_PCH:-OFF}" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$asan_flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$asan_flags" >/dev/null
cmake --build "$ASAN_DIR" -j"${BUILD_JOBS:-$(nproc)}"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks of the system's libraries only; ours are never suppressed.
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0"
# SDL unloads the GL libraries when its video goes, and Mesa's driver with them: what they keep
# for the life of the process then looks leaked from code without a name. Loaded from the start
# they stay to the end and their memory stays theirs. The sanitizer's runtime must come first.
preload=("$(g++ -print-file-name=libasan.so)")
libs=/usr/lib/$(gcc -print-multiarch)
for lib in "$libs/libglapi.so.0" "$libs/libEGL_mesa.so.0" "$libs/dri/swrast_dri.so"; do
  if [ -e "$lib" ]; then preload+=("$lib"); fi
done
sanitized() { LD_PRELOAD="${preload[*]}" "$@"; }

start=$(date +%s)
sanitized ctest --test-dir "$ASAN_DIR" --output-on-failure -j"${TEST_JOBS:-$(nproc)}" "$@"
echo "sanitize: the test suite passed in $(($(date +%s) - start)) s"
[ $# -eq 0 ] || exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bonefield=$ASAN_DIR/app/bonefield
play() {  # play <name> <data folder> <command...>: one game, its data folder given last
  local name=$1 data=$work/$2
  shift 2
  mkdir -p "$data"
  if ! "$@" --data-dir "$data" >"$work/$name.out" 2>"$work/$name.err"; then
    cat "$work/$name.err"
    echo "sanitize: the game '$name' failed"
    exit 1
  fi
  echo "sanitize: game '$name': $(tail -n 1 "$work/$name.out")"
}
play idle idle sanitized "$bonefield" --headless --seconds 60

# Into the pit, up and down its rows breaking blocks, onto the ladder and out, round the rim and
# back in, the stick let go and taken again.
{
  echo "4.5 stick 0 1"
  echo "5.6 stick 1 0"
  t=69  # tenths of a second
  row=0
  while [ $t -lt 400 ]; do
    echo "$((t / 10)).$((t % 10)) stick 0 1"
    t=$((t + 3))
    echo "$((t / 10)).$((t % 10)) stick $((row % 2 == 0 ? -1 : 1)) 0"
    t=$((t + 25))
    row=$((row + 1))
  done
  echo "40 stick -1 0"
  echo "40.4 stick 0 1"
  echo "43 stick 0 0"
  echo "44 stick 0 -1"
  echo "46 stick 0.7 -0.7"
  echo "50 stick -0.7 0.7"
  echo "54 stick 0 0"
  echo "55 stick 1 1"
} >"$work/dig.txt"
play dig dig sanitized "$bonefield" --headless --seconds 60 --input "$work/dig.txt"
# From a save holding every count at the largest value a save may hold, digging: the game's
# arithmetic on those values must not wrap round.
mkdir -p "$work/bounds"
cp fuzz/corpus/save_load/at_the_bounds "$work/bounds/PlayerSave"
play bounds bounds sanitized "$bonefield" --headless --seconds 20 --input "$work/dig.txt"
# The same game again from its save, then in a window on a virtual display (the X11 and GLX
# paths, the variable frame time).
play resume dig sanitized "$bonefield" --headless --seconds 20 --input "$work/dig.txt"
play window window xvfb-run -a -s "-screen 0 1280x1400x24" \
  env -u SDL_VIDEODRIVER LD_PRELOAD="${preload[*]}" "$bonefield" --seconds 10 --input "$work/dig.txt"
echo "sanitize: passed in $(($(date +%s) - start)) s"
# The adverts' threads under the thread sanitizer (scripts/test.sh runs it in its second lane).
[ -n "${BF_TSAN_ALONGSIDE:-}" ] || bash scripts/tsan.sh
