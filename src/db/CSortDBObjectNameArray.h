// Named rows indexed by name (case ignored), then by key; it does not own
// them. Parent rows list their children by name in it.
#pragma once

#include <string_view>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CSortObArray.h"
#include "db/CDBObjectName.h"

namespace zelkor {

class CSortDBObjectNameArray : public Borrowing<CSortObArray<CDBObjectName>> {
public:
  // -1, 0 or 1: by name without regard to case, then by key.
  static int CompareByName(const CDBObjectName& a, const CDBObjectName& b);
  int Compare(const CDBObjectName* a, const CDBObjectName* b) const override { return CompareByName(*a, *b); }
  // True with the index of the first row of that name (case ignored), or
  // false with the index where it would go.
  bool BinarySearchByName(std::string_view name, int32_t& index) const;
  CDBObjectName* FindByName(std::string_view name) const;
};

// The child groups of a group, by name.
class CSortDBObjectGroupNameArray : public CSortDBObjectNameArray {};

} // namespace zelkor
