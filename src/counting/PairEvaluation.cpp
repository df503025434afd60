/*
 * Turns a measure's values on two tables into one number by difference, absolute difference, ratio
 * or larger ratio.
 */
#include "counting/PairEvaluation.h"

#include <cmath>

namespace zelkor {

double CombinePairValues(PairSourceType source, double first, double second, RatioZeroTest zeroTest) {
  const bool secondIsZero = zeroTest == RatioZeroTest::Tolerant ? IsNearlyZero(second) : second == 0.0;
  switch (static_cast<SDQuantifierSourceType>(source.GetID())) {
    case SDQuantifierSourceType::ValDiff: return first - second;
    case SDQuantifierSourceType::ValDiffAbs: return std::fabs(first - second);
    case SDQuantifierSourceType::ValRation: return secondIsZero ? 0.0 : first / second;
    case SDQuantifierSourceType::ValRatioMax: {
      // The exact zero test applies here whatever zeroTest asks.
      if (second == 0.0) {
        return 0.0;
      }
      const double ratio = first / second;
      // NaN or 1 and above stays; 2 / 8 = 0.25 is inverted to 4.
      if (ratio >= 1.0 || std::isnan(ratio)) {
        return ratio;
      }
      return IsNearlyZero(ratio) ? 0.0 : 1.0 / ratio;
    }
    default: return kUndefinedValue;
  }
}

} // namespace zelkor
