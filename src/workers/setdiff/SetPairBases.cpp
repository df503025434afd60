/*
 * Narrows the row set in place, so the caller's condition rows are overwritten; an unrecognised
 * construction type gets the simple treatment, second set only.
 */
#include "workers/setdiff/SetPairBases.h"

#include "model/cards/CKartaVlastnosti.h"

namespace zelkor {

void RestrictToSecondSet(CKartaVlastnosti& base, const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                         int32_t constructionType) {
  if (constructionType == kSDConstructionInverse) {
    base.AndNot(firstSet);
    return;
  }
  base.And(secondSet);
  if (constructionType == kSDConstructionJoined)
    base.And(firstSet);
}

} // namespace zelkor
