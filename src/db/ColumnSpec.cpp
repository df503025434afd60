#include "db/ColumnSpec.h"

#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBColumnRefIndirect.h"

namespace zelkor {

void AppendColumnSpecs(CDBColumnArray& columns, std::span<const ColumnSpec> specs) {
  for (const ColumnSpec& spec : specs) {
    switch (spec.kind) {
      case ColumnKind::Plain:
        columns.Append(std::make_unique<CDBColumn>(std::string(spec.name), ToCode(spec.type)));
        break;
      case ColumnKind::Ref: {
        CDBObjectDatabase* database = columns.GetDatabase();
        const RowKeyLookup* table = database == nullptr ? nullptr : spec.referencedTable(database);
        columns.Append(std::make_unique<CDBColumnRef>(std::string(spec.name), table));
        break;
      }
      case ColumnKind::RefIndirect:
        columns.Append(
            std::make_unique<CDBColumnRefIndirect>(std::string(spec.name), std::string(spec.referencedKeyName)));
        break;
    }
  }
}

void BindColumnSpecs(CDBColumnArray& columns, size_t& index, CDBObject& row, std::span<const ColumnSpec> specs) {
  for (const ColumnSpec& spec : specs) {
    if (index >= columns.GetSize())
      return;
    columns.GetAt(index++).Bind(spec.bind(row));
  }
}

} // namespace zelkor
