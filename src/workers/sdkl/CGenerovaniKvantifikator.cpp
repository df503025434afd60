/*
 * Compares a measured value with its threshold and maps an interest value to 0..1, both without
 * state.
 */
#include "workers/sdkl/CGenerovaniKvantifikator.h"

#include <algorithm>

#include "core/Numbers.h"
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

void NormalizeToUnitRange(double& value, double minimum, double maximum) {
  // Tested first, because equal ends would divide by zero below.
  if (DoublesEqual(minimum, maximum)) {
    value = 1.0;
  } else if (minimum < maximum) {
    value = (std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum);
  } else {
    // std::clamp needs its lower bound first, so the ends are swapped: with min 10 and max 0, a
    // value of 3 gives 0.7.
    value = 1.0 - (std::clamp(value, maximum, minimum) - maximum) / (minimum - maximum);
  }
}

} // namespace zelkor
