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

// 10 to the power 0 to 22: each exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = int(sizeof kPowersOfTen / sizeof kPowersOfTen[0]);

}  // namespace

double RoundTo(double value, int decimals, RoundMode mode) {
  if (!std::isfinite(value)) return value;
  const bool exactScale = decimals >= 0 && decimals < kExactPowers;
  const double scale = exactScale ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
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
  if (result == 0.0) return 0.0;
  // A whole number of at most 15 digits over an exact power of ten is a decimal of at most 15
  // significant digits, and the division gives the double nearest it: that double is its own
  // 15-digit text already.
  if (exactScale && rounded < 1e15) return result;
  return significant15(result);
}

}  // namespace gvia
