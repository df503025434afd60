// Axis-parallel rectangles of doubles (geodata extents).
#pragma once

#include "core/values/SPointD.h"

namespace zelkor {

struct SRectD {
  SPointD minPoint; // minimum x and minimum y
  SPointD maxPoint; // maximum x and maximum y

  void Clear();
  // The border belongs to the rectangle, within the tolerance of
  // CompareDoubles.
  bool Contains(const SPointD& point) const;
};

inline constexpr SRectD kUndefinedRect{kUndefinedPoint, kUndefinedPoint};

} // namespace zelkor
