// Finding a row by its key in an in-memory table; what a reference column
// needs of the table it refers to.
#pragma once

#include <cstdint>

namespace zelkor {

class CDBObject;

class RowKeyLookup {
public:
  virtual ~RowKeyLookup() = default;
  // The row with this key, or null when the table holds none.
  virtual CDBObject* FindRowByKey(int32_t key) const = 0;
};

} // namespace zelkor
