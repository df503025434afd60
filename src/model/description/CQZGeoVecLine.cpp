/*
 * Tests whether a point lies in a ring of points by counting edge crossings, and turns degrees
 * into radians.
 */
#include "model/description/CQZGeoVecLine.h"

#include <numbers>

namespace zelkor {

SPointD PointToRadians(const SPointD& point) {
  return {point.x / 180 * std::numbers::pi, point.y / 180 * std::numbers::pi};
}

void CQZGeoVecLine::SetBoundingBox(const SRectD& box) {
  m_boundingBox = box;
  m_hasBoundingBox = true;
}

bool CQZGeoVecLine::IsPointInside(const SPointD& point) const {
  if (m_hasBoundingBox && !m_boundingBox.Contains(point))
    return false;
  const size_t n = m_points.size();
  // Fewer than three points enclose no area.
  if (n < 3)
    return false;
  const bool closed = PointsEqual(m_points.front(), m_points.back());
  // An open ring takes one more step: with 3 points, i = 3 wraps to point 0 and joins it to point
  // 2. The first step pairs point 0 with itself and never counts.
  const size_t edges = closed ? n : n + 1;
  bool inside = false;
  for (size_t i = 0, j = edges - 1; i < edges; j = i++) {
    const SPointD& a = m_points[i % n];
    const SPointD& b = m_points[j % n];
    // The y test comes first: it fails for a horizontal edge, where the division would be by zero.
    if ((point.y < a.y) != (point.y < b.y) && point.x < (point.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

} // namespace zelkor
