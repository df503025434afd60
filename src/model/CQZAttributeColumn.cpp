/*
 * Ties an attribute to its data column, looked up through the root for a loaded row and given by
 * the caller for a new one.
 */
#include "model/CQZAttributeColumn.h"

#include "model/CQZMetabase.h"
#include "schema/description/CDBAttribute.h"

namespace zelkor {

namespace {

CQZDataColumn* ColumnOfRow(const CDBAttribute* row) {
  CQZMetabase* root = CQZMetabase::Current();
  // Without a root or a column in the row the attribute has a null column.
  if (root == nullptr || row->GetDataColumn() == nullptr)
    return nullptr;
  return root->DataTables().FindColumnByRecord(row->GetDataColumn());
}

} // namespace

CQZAttributeColumn::CQZAttributeColumn(CDBAttribute* record) : CQZAttribute(record), m_column(ColumnOfRow(record)) {}

CQZAttributeColumn::CQZAttributeColumn(std::unique_ptr<CDBAttribute> record, CQZDataColumn* column)
    : CQZAttribute(std::move(record)), m_column(column) {}

} // namespace zelkor
