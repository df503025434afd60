#include "workers/sdkl/CGenerovaniKvantifikator.h"

#include <algorithm>

#include "core/Numbers.h"

namespace zelkor {

bool CompareByRelation(int32_t relationID, double x, double t) {
  switch (relationID) {
    case kRelationEqual: return DoublesEqual(x, t);
    case kRelationLess: return x < t;
    case kRelationLessOrEqual: return x <= t;
    case kRelationGreater: return x > t;
    case kRelationGreaterOrEqual: return x >= t;
    case kRelationNotEqual: return !DoublesEqual(x, t);
    default: return false;
  }
}

void NormalizeToUnitRange(double& value, double minimum, double maximum) {
  if (DoublesEqual(minimum, maximum)) {
    value = 1.0;
  } else if (minimum < maximum) {
    value = (std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum);
  } else {
    value = 1.0 - (std::clamp(value, maximum, minimum) - maximum) / (minimum - maximum);
  }
}

} // namespace zelkor
