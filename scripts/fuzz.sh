#!/usr/bin/env bash
# Builds the save loader's fuzz target with clang (libFuzzer, address and undefined-behaviour
# sanitizers) in build-fuzz/ and runs it.
#   bash scripts/fuzz.sh              the bounded run of the fuzz test suite
#   bash scripts/fuzz.sh -max_total_time=600   a longer run with libFuzzer's own options
set -euo pipefail
cd "$(dirname "$0")/.."
BF_FUZZ=1 bash scripts/setup.sh
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBF_FUZZ=ON -DBF_BUILD_TESTS=OFF -DBF_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$FUZZ_DIR" -j"${BUILD_JOBS:-$(nproc)}" --target save_load_fuzz
if [ $# -eq 0 ]; then
  ctest --test-dir "$FUZZ_DIR" -L fuzz --output-on-failure
else
  mkdir -p "$FUZZ_DIR/fuzz/corpus"
  "$FUZZ_DIR/fuzz/save_load_fuzz" -dict=fuzz/save_load.dict "$@" "$FUZZ_DIR/fuzz/corpus" fuzz/corpus/save_load
fi
