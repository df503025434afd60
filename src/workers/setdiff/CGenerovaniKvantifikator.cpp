/*
 * Judges quantifier values against thresholds and scales an interest measure to a weight.
 * CompareByMode picks or derives one value from m, m1 and m2, and CompareByRelation gives the
 * verdict on it. Unknown modes and relations refuse.
 */
#include "workers/setdiff/CGenerovaniKvantifikator.h"

#include <algorithm>
#include <cmath>

#include "core/values/Numbers.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

bool CompareByRelation(int32_t relationID, double x, double t) {
  switch (static_cast<CompareType>(relationID)) {
    case CompareType::Equal: return DoublesEqual(x, t);
    case CompareType::Less: return x < t;
    case CompareType::LessOrEqual: return x <= t;
    case CompareType::Greater: return x > t;
    case CompareType::GreaterOrEqual: return x >= t;
    case CompareType::NotEqual: return !DoublesEqual(x, t);
  }
  return false;
}

bool CompareByMode(int32_t relationID, int32_t mode, double threshold, double m, double m1, double m2) {
  switch (mode) {
    case 1:
    case 2:
    case 3:
    case 4: return CompareByRelation(relationID, m, threshold);
    case 5: return CompareByRelation(relationID, m1 - m2, threshold);
    case 6: return CompareByRelation(relationID, std::fabs(m1 - m2), threshold);
    // The guard comes before the division, so a near-zero m2 refuses under every relation, "<>"
    // included.
    case 7: return !IsNearlyZero(m2) && CompareByRelation(relationID, m1 / m2, threshold);
    case 8: {
      if (IsNearlyZero(m1) || IsNearlyZero(m2))
        return false;
      double ratio = m1 / m2;
      // A ratio below 1 is turned over: m1 = 2 and m2 = 8 give 0.25, compared as 4. One near zero
      // stays as it is.
      if (ratio < 1.0 && !IsNearlyZero(ratio))
        ratio = 1.0 / ratio;
      return CompareByRelation(relationID, ratio, threshold);
    }
    default: return false;
  }
}

void NormalizeToUnitRange(double& value, double minimum, double maximum) {
  if (DoublesEqual(minimum, maximum)) {
    value = 1.0;
  } else if (minimum < maximum) {
    value = (std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum);
  } else {
    // std::clamp needs its lower bound first, hence the swapped ends. With minimum 10 and maximum
    // 2, a value of 4 gives 1 - 2/8 = 0.75.
    value = 1.0 - (std::clamp(value, maximum, minimum) - maximum) / (minimum - maximum);
  }
}

} // namespace zelkor
