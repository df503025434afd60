// The trailing "TaskID" of the literal, coefficient and cedent rows of a
// hypothesis: declared only by inserts and exports (insert mode), so the
// task's results can be deleted by task, and never read back by a load.
// `Member` is the row's task pointer, set from its hypothesis before binding.
#pragma once

#include "db/CDBColumnArray.h"
#include "db/ColumnSpec.h"
#include "db/DBUnitRules.h"

namespace zelkor {

template <auto Member, class Task>
struct InsertOnlyTaskColumn {
  static std::span<const ColumnSpec> Spec() {
    static constexpr ColumnSpec kSpec[] = {RefCol<Member>("TaskID", &TableOf<Task>)};
    return kSpec;
  }
  static void Append(CDBColumnArray& columns) {
    if (columns.IsInsertMode())
      AppendColumnSpecs(columns, Spec());
  }
  static void Bind(CDBColumnArray& columns, size_t& index, CDBObject& row) {
    BindColumnSpecs(columns, index, row, Spec());
  }
};

} // namespace zelkor
