#!/usr/bin/env bash
# Runs the simulated office longer than CI does: COUNT sequences of up to STEPS steps (50 unless
# given) from SEED. Prints each run's seed, a failure's shrunk sequence in the office's words with
# the first figure that differs, and how many sequences and steps passed.
# Usage: scripts/simulate.sh SEED COUNT [STEPS]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: scripts/simulate.sh SEED COUNT [STEPS]" >&2
  exit 2
fi
BUILD="${BUILD_DIR:-build}"
PROGRAM="${SIMULATION:-$BUILD/tests/test_simulation}"
if [ ! -x "$PROGRAM" ]; then
  cmake --build "$BUILD" --target test_simulation
fi
export QT_QPA_PLATFORM=offscreen GVIA_SIM_SEED="$1" GVIA_SIM_COUNT="$2" GVIA_SIM_STEPS="${3:-50}"
exec "$PROGRAM" --gtest_filter='OfficeSimulation.SequencesOfTheOfficesOperationsKeepItsDataAndFigures'
