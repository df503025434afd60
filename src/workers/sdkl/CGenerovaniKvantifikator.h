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

// The test of a mode (tsSDQuantifierSourceType): modes 1-4 compare the
// value m on their own table, 5 and 6 the difference m1 - m2 (plain and
// absolute), 7 the ratio m1 / m2 (refused for m2 near 0), 8 the larger of
// the two ratios (refused for m1 or m2 near 0). Any other mode fails.
bool CompareByMode(int32_t relationID, int32_t mode, double threshold, double m, double m1, double m2);

// `value` put on 0..1 by the scale min..max, clamped first; a reversed scale
// (min above max) counts down from min; equal ends give 1.
void NormalizeToUnitRange(double& value, double minimum, double maximum);

} // namespace zelkor
