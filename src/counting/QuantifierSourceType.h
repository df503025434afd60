// What a quantifier of a table pair is evaluated on: one table, a table of
// differences, or a combination of the measure's values on both tables. The
// set-difference and the action-rule source-type lists use the same IDs.
#pragma once

#include "schema/system/BuiltInRows.h"

#include <cstdint>

namespace zelkor {

// The source type a pair evaluation takes: a row ID of either list. An ID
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
