// What a quantifier of a table pair is evaluated on: one table, a table of
// differences, or a combination of the measure's values on both tables. The
// set-difference and the action-rule code tables use the same IDs.
#pragma once

#include <cstdint>

namespace zelkor {

enum class SDQuantifierSourceType : int32_t {
  FirstSet = 1,
  SecondSet = 2,
  DiffAbs = 3,
  DiffRel = 4,
  ValDiff = 5,
  ValDiffAbs = 6,
  ValRation = 7,
  ValRatioMax = 8,
};

enum class ACQuantifierSourceType : int32_t {
  Before = 1,
  After = 2,
  DiffAbs = 3,
  DiffRel = 4,
  ValDiff = 5,
  ValDiffAbs = 6,
  ValRatio = 7,
  ValRatioMax = 8,
};

// The source type a pair evaluation takes: a row ID of either table. An ID
// outside 1..8 is carried as it is; the evaluations answer it as they say.
class PairSourceType {
public:
  constexpr PairSourceType(SDQuantifierSourceType type) : m_id(static_cast<int32_t>(type)) {}
  constexpr PairSourceType(ACQuantifierSourceType type) : m_id(static_cast<int32_t>(type)) {}

  constexpr int32_t GetID() const { return m_id; }
  constexpr bool Is(SDQuantifierSourceType type) const { return m_id == static_cast<int32_t>(type); }

private:
  int32_t m_id;
};

} // namespace zelkor
