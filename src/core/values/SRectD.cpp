/*
 * Resets a rectangle to zeros, not to the undefined rectangle, and tests points axis by axis
 * through CompareDoubles.
 */
#include "core/values/SRectD.h"

namespace zelkor {

void SRectD::Clear() {
  minPoint.Clear();
  maxPoint.Clear();
}

bool SRectD::Contains(const SPointD& point) const {
  return CompareDoubles(point.x, minPoint.x) >= 0 && CompareDoubles(point.x, maxPoint.x) <= 0 &&
         CompareDoubles(point.y, minPoint.y) >= 0 && CompareDoubles(point.y, maxPoint.y) <= 0;
}

} // namespace zelkor
