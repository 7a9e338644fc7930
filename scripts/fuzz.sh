#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs each for FUZZ_SECONDS (default 600: the long run).
# CI runs it with a few seconds a target. Any crash fails the run; libFuzzer leaves the input
# that crashed as crash-* in the current folder: add it to the reader's ordinary tests.
# usage: [FUZZ_SECONDS=n] bash scripts/fuzz.sh [target name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-600}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/deps.sh installs it); nothing fuzzed"
  exit 0
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGVIA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGVIA_FUZZ_SECONDS="$SECONDS_EACH" >/dev/null
# JOBS lets the fuzz build share one machine, as in build.sh.
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
filter="^fuzz_"
if [ $# -gt 0 ]; then filter="^fuzz_($(IFS='|'; echo "$*"))\$"; fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -R "$filter" --timeout $((SECONDS_EACH * 3 + 120))
