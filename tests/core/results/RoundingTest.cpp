/*
 * Checks RoundTo in both its modes, first on a table of chosen values and then on a large random
 * sweep. Results are compared exactly, without a tolerance, because a rounded amount must be the
 * very double that its decimal text gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/results/Rounding.h"

namespace gvia {
namespace {

// One value with the result expected in each mode; the two differ only when the value lies on a
// half.
struct RoundCase {
  const char* name;
  double value;
  int decimals;
  double halfEven;
  double halfAway;
};

class RoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTest, RoundsByMode) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(RoundTo(c.value, c.decimals, RoundMode::HalfEven), c.halfEven);
  EXPECT_EQ(RoundTo(c.value, c.decimals, RoundMode::HalfAwayFromZero), c.halfAway);
}

// Halves are judged by the decimal text, not by the stored bits. The double nearest 1.005 lies
// slightly below it, yet it must count as a half: 1.0 to even, 1.01 away from zero.
INSTANTIATE_TEST_SUITE_P(Cases, RoundingTest,
                         ::testing::Values(RoundCase{"half_cent_goes_to_even_below", 2.345, 2, 2.34, 2.35},
                                           RoundCase{"half_cent_goes_to_even_above", 2.355, 2, 2.36, 2.36},
                                           RoundCase{"negative_half_cent", -2.345, 2, -2.34, -2.35},
                                           RoundCase{"binary_noise_still_a_half", 1.005, 2, 1.0, 1.01},
                                           RoundCase{"more_than_half", 1234.5678, 2, 1234.57, 1234.57},
                                           RoundCase{"whole_half_to_even", 2.5, 0, 2.0, 3.0},
                                           RoundCase{"whole_three_and_a_half", 3.5, 0, 4.0, 4.0},
                                           RoundCase{"already_round", 12.5, 2, 12.5, 12.5},
                                           RoundCase{"tiny_negative_is_zero", -0.001, 2, 0.0, 0.0}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name must be unique.
                           return std::string(info.param.name);
                         });

// Every result is the double of its own 15-digit text, as a typed amount would be: whatever the
// value's size, sign, decimals and mode.
TEST(RoundingTest, ResultIsItsOwnFifteenDigitText) {
  // A fixed seed repeats the same values on each run.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-6, 16);
  std::uniform_int_distribution<int> decimals(0, 6);
  for (int i = 0; i < 200000; ++i) {
    const double value = mantissa(rng) * std::pow(10.0, exponent(rng));
    const int d = decimals(rng);
    for (const RoundMode mode : {RoundMode::HalfEven, RoundMode::HalfAwayFromZero}) {
      const double r = RoundTo(value, d, mode);
      char text[40];
      std::snprintf(text, sizeof text, "%.15g", r);
      // Stops at the first mismatch instead of reporting thousands.
      ASSERT_EQ(std::strtod(text, nullptr), r) << value << " to " << d << " decimals";
    }
  }
}

}  // namespace
}  // namespace gvia
