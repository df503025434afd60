// Named rows indexed by name (case ignored), then by key; it does not own
// them. Parent rows list their children by name in it.
#pragma once

#include <string_view>

#include "db/CDBObjectName.h"
#include "db/SortedRowIndex.h"

namespace zelkor {

struct RowNameLess {
  bool operator()(const CDBObjectName* a, const CDBObjectName* b) const;
};

class CSortDBObjectNameArray : public SortedRowIndex<CDBObjectName, RowNameLess> {
public:
  // -1, 0 or 1: by name without regard to case, then by key.
  static int CompareByName(const CDBObjectName& a, const CDBObjectName& b);
  // True with the index of the first row of that name (case ignored), or
  // false with the index where it would go.
  bool BinarySearchByName(std::string_view name, size_t& index) const;
  CDBObjectName* FindByName(std::string_view name) const;
};

// The child groups of a group, by name.
class CSortDBObjectGroupNameArray : public CSortDBObjectNameArray {};

} // namespace zelkor
