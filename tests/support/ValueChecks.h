// Checks of computed values where NaN and the infinities are answers too.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelkor::test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN expects NaN, an infinity itself, any other value within 1e-9.
inline void ExpectValue(double actual, double expected) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << "gave " << actual;
  else if (std::isinf(expected))
    EXPECT_EQ(actual, expected);
  else
    EXPECT_NEAR(actual, expected, 1e-9);
}

} // namespace zelkor::test
