/*
 * Rounds to whole numbers with halves going to the even neighbour: 2.5 gives 2, 3.5 gives 4.
 */
#include "core/print/PrintUnits.h"

#include <cmath>

namespace gvia {

int roundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return int(floor) + 1;
  if (diff < 0.5) return int(floor);
  return std::fmod(floor, 2.0) == 0.0 ? int(floor) : int(floor) + 1;
}

}  // namespace gvia
