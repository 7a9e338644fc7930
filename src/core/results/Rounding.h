#pragma once

namespace gvia {

// How a value that stands exactly halfway between two results is rounded.
enum class RoundMode {
  HalfEven,          // to the even neighbour: 2.345 -> 2.34, 2.355 -> 2.36 (the revaluation's cents)
  HalfAwayFromZero,  // away from zero: 2.345 -> 2.35, -2.345 -> -2.35 (printed formats)
};

// The one rounding of money and rates. The value is first taken to 15 significant digits, so a
// sum that the binary double holds as 2.34499999... but was meant as 2.345 counts as a half.
double RoundTo(double value, int decimals, RoundMode mode);

// Cents: RoundTo(value, 2, mode).
inline double RoundCents(double value, RoundMode mode = RoundMode::HalfEven) {
  return RoundTo(value, 2, mode);
}

// A whole number (as a double) by the mode.
inline double RoundWhole(double value, RoundMode mode) { return RoundTo(value, 0, mode); }

}  // namespace gvia
