// Two-dimensional points of doubles, compared with the tolerance of
// DoublesEqual.
#pragma once

#include "core/values/Numbers.h"

namespace zelkor {

struct SPointD {
  double x = 0;
  double y = 0;

  constexpr SPointD() = default;
  constexpr SPointD(double xValue, double yValue) : x(xValue), y(yValue) {}

  void Clear();
};

inline constexpr SPointD kUndefinedPoint{kUndefinedValue, kUndefinedValue};

double PointDistance(const SPointD& a, const SPointD& b);

// 0 when the points are DoublesEqual-close; otherwise by y, then by x
// (CompareDoubles).
int ComparePoints(const SPointD& a, const SPointD& b);
bool PointsEqual(const SPointD& a, const SPointD& b);

} // namespace zelkor
