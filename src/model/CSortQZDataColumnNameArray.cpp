/*
 * Fills a data table's column list from its record and finds columns by name and date part.
 * Loading takes two passes: every column is created and linked first, then the columns resolve
 * their references.
 */
#include "model/CSortQZDataColumnNameArray.h"

#include "core/Texts.h"
#include "db/CDBObjectList.h"
#include "model/CQZDataTable.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"

namespace zelkor {

bool CSortQZDataColumnNameArray::LoadColumns(CQZDataTable& matrix) {
  CDBDataTable* row = matrix.GetDataTableRecord();
  if (row == nullptr)
    return true;
  for (CDBDataColumn* columnRow : row->Columns()) {
    std::unique_ptr<CQZDataColumn> column = CQZDataColumn::CreateFromRecord(matrix, columnRow);
    // No column object came of this row; it is passed over and loading goes on.
    if (column == nullptr)
      continue;
    const bool linked = column->LinkAfterLoad();
    // Registration, not the link result, decides who owns the column: one that is in the list must
    // be released even when linking failed, or it would be deleted while the list still points to
    // it.
    if (column->IsRegistered())
      (void)column.release(); // this list owns it now
    if (!linked)
      return false;
  }
  // Waits until the last column is linked, so a column can refer to one loaded after it. A failed
  // link returns before this pass.
  for (CDBWrap* column : *this)
    static_cast<CQZDataColumn*>(column)->ResolveReferences();
  return true;
}

bool CSortQZDataColumnNameArray::UpdateAttributArray(CDBDataMiningDatabase&, CQZDataTable&) { return true; }

bool CSortQZDataColumnNameArray::CheckAttributesInDatabase(CDBDataMiningDatabase&, CQZDataTable&) { return true; }

bool CSortQZDataColumnNameArray::CheckAttributesSource(CQZDataTable&) { return true; }

bool CSortQZDataColumnNameArray::LoadStatInfo(CDBDataMiningDatabase&, CQZDataTable&, bool) { return true; }

void CSortQZDataColumnNameArray::LinkSourceHypotheses() {}

// Columns may share a name and differ in date part, so both must match. The date part is compared
// by pointer, and null finds a column that has none.
CQZDataColumn* CSortQZDataColumnNameArray::FindColumn(std::string_view name,
                                                      const CDBObjectList* datePartSubType) const {
  for (CDBWrap* element : *this) {
    auto* column = static_cast<CQZDataColumn*>(element);
    const CDBDataColumn* row = column->GetColumnRecord();
    if (row != nullptr && row->GetDatePartSubType() == datePartSubType && EqualsNoCase(column->GetName(), name))
      return column;
  }
  return nullptr;
}

} // namespace zelkor
