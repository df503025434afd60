#include "schema/system/CodeListUnit.h"

namespace zelkor {

bool SetBuiltInRows(CSortDBObjectListArray& table, std::span<const BuiltInListRow> rows) {
  for (const BuiltInListRow& row : rows)
    (void)table.SetDefaultRow(row.id, row.keyName, row.name, // a missing row fails the count below
                              row.shortName, row.ord, row.notice);
  return static_cast<size_t>(table.GetSize()) == rows.size();
}

} // namespace zelkor
