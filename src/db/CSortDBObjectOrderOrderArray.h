// Ordered rows indexed by Ord, then by key (both ascending); it does not own
// them. Parent rows keep their ordered children in it.
#pragma once

#include "core/arrays/Borrowing.h"
#include "core/arrays/CSortObArray.h"
#include "db/CDBObjectOrder.h"

namespace zelkor {

class CSortDBObjectOrderOrderArray : public Borrowing<CSortObArray<CDBObjectOrder>> {
public:
  int Compare(const CDBObjectOrder* a, const CDBObjectOrder* b) const override {
    if (a->GetOrd() != b->GetOrd())
      return a->GetOrd() < b->GetOrd() ? -1 : 1;
    return a->GetID() == b->GetID() ? 0 : (a->GetID() < b->GetID() ? -1 : 1);
  }
};

} // namespace zelkor
