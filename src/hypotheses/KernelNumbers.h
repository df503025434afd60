// Number helpers of the statistics kernel: the undefined value and the tolerant
// comparisons the measures rely on. Kept local to the kernel until the shared
// number helpers of the core land; the rules are the same.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zelkor::kernel {

// The system's undefined value: a NaN with a fixed bit pattern.
inline double UndefinedValue() { return std::bit_cast<double>(0x7FF0000000000001ULL); }

inline bool IsNaN(double x) { return std::isnan(x); }

// Equal within 0.001 and after rounding to the decimals the larger magnitude
// allows (five below 1e7 down to none from 1e11 on). Two NaNs are equal.
inline bool DoublesEqual(double a, double b) {
  const bool nanA = std::isnan(a);
  const bool nanB = std::isnan(b);
  if (nanA || nanB) {
    return nanA && nanB;
  }
  if (std::fabs(a - b) > 0.001) {
    return false;
  }
  const double larger = std::max(std::fabs(a), std::fabs(b));
  const int decimals = larger < 1e7    ? 5
                       : larger < 1e8  ? 4
                       : larger < 1e9  ? 3
                       : larger < 1e10 ? 2
                       : larger < 1e11 ? 1
                                       : 0;
  const double scale = std::pow(10.0, decimals);
  return std::round(a * scale) == std::round(b * scale);
}

inline bool IsNearlyZero(double x) { return DoublesEqual(x, 0.0); }

// Three-way comparison with the tolerance of DoublesEqual.
inline int CompareDoubles(double a, double b) {
  if (a < b - 0.001) {
    return -1;
  }
  if (b < a - 0.001) {
    return 1;
  }
  if (DoublesEqual(a, b)) {
    return 0;
  }
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Rounded half away from zero; values beyond the int32 range saturate, NaN gives 0.
inline int32_t RoundToInt(double x) {
  if (std::isnan(x)) {
    return 0;
  }
  const double rounded = std::round(x);
  if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(rounded);
}

// Narrows a 64-bit count to int32, saturating instead of wrapping.
inline int32_t SaturateToInt32(int64_t x) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace zelkor::kernel
