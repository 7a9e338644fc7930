#!/usr/bin/env bash
# Builds, then runs every benchmark of bench/ and prints its figures: each measure repeated,
# its minimum beside its median, and its baseline measured in the same run. Arguments go to
# every benchmark program (for example --benchmark_filter=Keystroke).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for bench in "${BUILD_DIR:-build}"/bench/bench_*; do
  # Only the programs: the build keeps a folder of generated sources beside each.
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
