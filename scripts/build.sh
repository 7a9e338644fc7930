#!/usr/bin/env bash
# Configures and builds Gvia into build/ (Ninja, ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
# Paths inside the checkout reach ccache relative to it, so another clone of the
# same sources (a worktree, a CI clone) reuses what was compiled before.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
# GVIA_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DGVIA_WERROR="${GVIA_WERROR:-OFF}" >/dev/null
# JOBS lets several builds share one machine.
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
