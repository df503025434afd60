/*
 * Orders points by their distance first and by coordinates only when they lie apart.
 */
#include "core/values/SPointD.h"

#include <cmath>

namespace zelkor {

void SPointD::Clear() {
  x = 0;
  y = 0;
}

double PointDistance(const SPointD& a, const SPointD& b) { return std::hypot(a.x - b.x, a.y - b.y); }

int ComparePoints(const SPointD& a, const SPointD& b) {
  // Two undefined points have a NaN distance, go on and tie on both coordinates.
  if (DoublesEqual(PointDistance(a, b), 0))
    return 0;
  int byY = CompareDoubles(a.y, b.y);
  return byY != 0 ? byY : CompareDoubles(a.x, b.x);
}

bool PointsEqual(const SPointD& a, const SPointD& b) { return ComparePoints(a, b) == 0; }

} // namespace zelkor
