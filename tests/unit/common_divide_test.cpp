/*
 * Checks DivideU64 against the built-in 64-bit / and % operators, over zero, one, the largest
 * value, divisors close to the largest value and to 2^63, and a multiple of 0xFFFFFFFF, comparing
 * both quotient and remainder.
 */
#include <gtest/gtest.h>

#include "common/divide.h"

namespace {

TEST(DivideU64, AgreesWithTheCompilersDivision) {
  const u64 kMax = ~(u64)0;
  struct Case {
    u64 numerator, divisor;
  } cases[] = {
      {0, 1},          {7, 1},           {kMax, 1},        {kMax, 10},  {kMax, kMax},
      {kMax - 1, kMax}, {kMax, kMax - 1}, {1ull << 63, 3},  {12345, 10}, {9, 10},
      {kMax, 1ull << 63}, {(1ull << 63) + 5, (1ull << 63) + 1}, {0xFFFFFFFFull * 7, 0xFFFFFFFFull},
  };
  for (const Case& c : cases) {
    // The remainder starts at 99, so a call that never writes it fails the check.
    u64 remainder = 99;
    EXPECT_EQ(DivideU64(c.numerator, c.divisor, &remainder), c.numerator / c.divisor) << c.numerator << " / " << c.divisor;
    EXPECT_EQ(remainder, c.numerator % c.divisor) << c.numerator << " % " << c.divisor;
  }
}

}  // namespace
