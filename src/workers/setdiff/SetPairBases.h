// The rows the two tables of a set-difference candidate count: the first
// within condition and first set, the second by the set construction.
#pragma once

#include <cstdint>

#include "db/CDBObjectList.h"

namespace zelkor {

class CKartaVlastnosti;

// tsSDConstructionType IDs: first set versus second set, versus first and
// second set, versus its complement within the condition.
inline constexpr int32_t kSDConstructionSimple = 1;
inline constexpr int32_t kSDConstructionJoined = 2;
inline constexpr int32_t kSDConstructionInverse = 3;

// The construction type of a set-difference procedure row (the simple one
// without a row or a type), and its StrictDisjunction.
template <class ProcedureRow>
int32_t ConstructionTypeOf(const ProcedureRow* row) {
  const CDBObjectList* type = row == nullptr ? nullptr : row->GetSdConstructionType();
  return type == nullptr ? kSDConstructionSimple : type->GetID();
}
template <class ProcedureRow>
bool StrictDisjunctionOf(const ProcedureRow* row) {
  return row != nullptr && row->GetStrictDisjunction();
}

// `base`, holding the condition's rows, narrowed to the second table's
// rows: ∧ second set (simple), ∧ second set ∧ first set (joined), ∧ ¬first
// set (complement).
void RestrictToSecondSet(CKartaVlastnosti& base, const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                         int32_t constructionType);

} // namespace zelkor
