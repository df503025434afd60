// One geographical object of a geo column: a polygon ring or a set of points
// read from one placemark of a KML file, with the placemark's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/SPointD.h"
#include "core/values/SRectD.h"

namespace zelkor {

// Degrees to radians, divided by 180 and multiplied by pi in that order, so
// that file points and row points convert alike.
SPointD PointToRadians(const SPointD& point);

class CQZGeoVecLine {
public:
  explicit CQZGeoVecLine(int32_t id) : m_id(id) {}

  int32_t GetID() const { return m_id; }
  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  std::vector<SPointD>& Points() { return m_points; }
  const std::vector<SPointD>& Points() const { return m_points; }

  // When set, IsPointInside rejects a point outside the box at once. The
  // KML reader leaves it unset.
  bool HasBoundingBox() const { return m_hasBoundingBox; }
  const SRectD& GetBoundingBox() const { return m_boundingBox; }
  void SetBoundingBox(const SRectD& box);

  // The even-odd ray test over the ring, closed implicitly when its first
  // and last points differ. A ring of fewer than three points holds
  // nothing. A point on the ring's edge may fall either way.
  bool IsPointInside(const SPointD& point) const;

private:
  int32_t m_id;
  std::vector<SPointD> m_points;
  std::string m_name;
  bool m_hasBoundingBox = false;
  SRectD m_boundingBox;
};

} // namespace zelkor
