// What the set-difference workers share of their quantifiers: the evaluator
// root, the comparison of a value with its threshold by relation, and the
// 0..1 scale of the primary interest measure.
#pragma once

#include <cstdint>

namespace zelkor {

class CGenerovaniKvantifikator {
public:
  CGenerovaniKvantifikator() = default;
  CGenerovaniKvantifikator(const CGenerovaniKvantifikator&) = delete;
  CGenerovaniKvantifikator& operator=(const CGenerovaniKvantifikator&) = delete;
  virtual ~CGenerovaniKvantifikator() = default;

  virtual bool Prepare() { return true; }
};

// x against t by the relation's ID (tsCompareType); "=" and "<>" with tolerance, the others
// plain, so an undefined x fails all but "<>". Any other ID fails.
bool CompareByRelation(int32_t relationID, double x, double t);

// `value` put on 0..1 by the scale min..max, clamped first; a reversed scale
// (min above max) counts down from min; equal ends give 1.
void NormalizeToUnitRange(double& value, double minimum, double maximum);

} // namespace zelkor
