#!/usr/bin/env bash
# Builds, then runs every benchmark of bench/ and prints its figures: each measure repeated,
# its minimum beside its median, and its baseline measured in the same run. Arguments go to
# every benchmark program (for example --benchmark_filter=Keystroke).
#
# The growth benchmarks (bench_large_*: offices of 99,999 and 999,999 files, made once and kept
# under GVIA_LARGE_OFFICE_DIR, and files taken in at two sizes ten times apart) run only when
# asked: with --large as the first argument or GVIA_BENCH_LARGE=1, and then alone.
# GVIA_LARGE_SIZES sets the offices' sizes, GVIA_LARGE_BACKUP_SIZES those of the backups.
set -euo pipefail
cd "$(dirname "$0")/.."
large="${GVIA_BENCH_LARGE:-0}"
if [ "${1:-}" = "--large" ]; then
  large=1
  shift
fi
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for bench in "${BUILD_DIR:-build}"/bench/bench_*; do
  # Only the programs: the build keeps a folder of generated sources beside each.
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  if [[ "$(basename "$bench")" == bench_large_* ]]; then
    [ "$large" = 1 ] || continue
  elif [ "$large" = 1 ]; then
    continue
  fi
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
