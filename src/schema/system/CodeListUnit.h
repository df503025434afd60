// The unit of a plain code list: a row class with the code-list columns
// only and a table whose default rows are the list's built-in rows (one
// table of data per list, BuiltInRows.h). A list is declared by its table
// information and two type names; lists with behaviour of their own derive
// from these templates instead.
#pragma once

#include <span>

#include "db/CSortDBObjectListArray.h"
#include "db/DBTableUnit.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

template <const DBTableInfo& Info>
class DBCodeListRow : public DBTableRow<DBCodeListRow<Info>, CDBObjectList> {
public:
  static constexpr const DBTableInfo& kTable = Info;
};

// Upserts every built-in row in the given order; true exactly when the table
// then holds as many rows as there are built-in rows (an extra stored row
// fails the load, after the built-in rows were corrected).
[[nodiscard]] bool SetBuiltInRows(CSortDBObjectListArray& table, std::span<const BuiltInListRow> rows);

template <class Row>
class DBCodeListArray : public DBTableArray<Row, CSortDBObjectListArray> {
public:
  using DBTableArray<Row, CSortDBObjectListArray>::DBTableArray;

  [[nodiscard]] bool SetDefaultRows() override {
    return CSortDBObjectListArray::SetDefaultRows() && SetBuiltInRows(*this, FindBuiltInRows(Row::kTable.tableName));
  }
};

} // namespace zelkor
