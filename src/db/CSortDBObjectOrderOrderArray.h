// Ordered rows indexed by Ord, then by key (both ascending); it does not own
// them. Parent rows keep their ordered children in it.
#pragma once

#include "db/CDBObjectOrder.h"
#include "db/SortedRowIndex.h"

namespace zelkor {

struct RowOrdLess {
  bool operator()(const CDBObjectOrder* a, const CDBObjectOrder* b) const {
    return a->GetOrd() != b->GetOrd() ? a->GetOrd() < b->GetOrd() : a->GetID() < b->GetID();
  }
};

class CSortDBObjectOrderOrderArray : public SortedRowIndex<CDBObjectOrder, RowOrdLess> {};

} // namespace zelkor
