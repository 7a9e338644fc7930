#include "core/results/Rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gvia {

namespace {

// The value with 15 significant digits, as the decimal text a person would have typed.
double significant15(double value) {
  if (!std::isfinite(value) || value == 0.0) return value;
  // A whole number of at most 15 digits is its own text: nothing to print and read back.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) return value;
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return std::strtod(text, nullptr);
}

}  // namespace

double RoundTo(double value, int decimals, RoundMode mode) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  const double scaled = significant15(value * scale);
  const double magnitude = std::fabs(scaled);
  const double whole = std::floor(magnitude);
  const double fraction = significant15(magnitude - whole);
  double rounded = whole;
  if (fraction > 0.5) {
    rounded = whole + 1;
  } else if (fraction == 0.5) {
    if (mode == RoundMode::HalfAwayFromZero || std::fmod(whole, 2.0) != 0.0) rounded = whole + 1;
  }
  const double result = std::copysign(rounded, scaled) / scale;
  return result == 0.0 ? 0.0 : significant15(result);
}

}  // namespace gvia
