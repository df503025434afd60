/*
 * Turns a constant column table into descriptors: AppendColumnSpecs creates them in table order,
 * and BindColumnSpecs points them at one row's members purely by position, so both need the same
 * specs in the same order.
 */
#include "db/ColumnSpec.h"

#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBColumnRefIndirect.h"

namespace zelkor {

void AppendColumnSpecs(CDBColumnArray& columns, std::span<const ColumnSpec> specs) {
  for (const ColumnSpec& column : specs) {
    switch (column.kind) {
      case ColumnKind::Plain:
        columns.Append(std::make_unique<CDBColumn>(std::string(column.name), ToCode(column.type)));
        break;
      case ColumnKind::Ref: {
        CDBObjectDatabase* database = columns.GetDatabase();
        // Without a database the descriptor gets a null table and the lookup is not called.
        const RowKeyLookup* table = database == nullptr ? nullptr : column.referencedTable(database);
        columns.Append(std::make_unique<CDBColumnRef>(std::string(column.name), table));
        break;
      }
      case ColumnKind::RefIndirect:
        columns.Append(
            std::make_unique<CDBColumnRefIndirect>(std::string(column.name), std::string(column.referencedKeyName)));
        break;
    }
  }
}

void BindColumnSpecs(CDBColumnArray& columns, size_t& index, CDBObject& row, std::span<const ColumnSpec> specs) {
  for (const ColumnSpec& column : specs) {
    if (index >= columns.GetSize())
      return;
    // After a group of 3 columns index is 3, where the next group continues.
    columns.GetAt(index++).Bind(column.bind(row));
  }
}

} // namespace zelkor
