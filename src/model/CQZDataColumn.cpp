/*
 * Ties a column's stored row to its place in a matrix: makes the object of the right kind for a
 * row, passes the row's flags and positions through, and builds and checks the column's name for
 * SQL. Objects are made first and linked afterwards, because ResolveReferences looks for parent
 * and source columns among those already under the root. Whether a column is registered is not
 * stored in the column; the matrix's column list answers it.
 */
#include "model/CQZDataColumn.h"

#include "core/AppLog.h"
#include "db/SqlNames.h"
#include "model/CQZDataColumnDBField.h"
#include "model/CQZDataColumnDatePart.h"
#include "model/CQZDataTable.h"
#include "model/CQZMetabase.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

namespace {

// The object of a column row: its matrix among the root's matrices, then
// the column among that matrix's columns.
CQZDataColumn* FindLoadedColumn(const CDBDataColumn* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : root->DataTables().FindColumnByRecord(row);
}

} // namespace

CQZDataColumn::CQZDataColumn(CQZDataTable& matrix, CDBDataColumn* record) : CDBWrapName(record), m_matrix(&matrix) {}

// For a column that has no row yet: makes the row under a new ID and hands it to the base. The
// parent is known here, so unlike a loaded column it needs no ResolveReferences to find it.
// Registering is left to the caller.
CQZDataColumn::CQZDataColumn(CQZDataTable& matrix, const std::string& name, CDBObjectList* subType,
                             CDBObjectList* valueSubType, CQZDataColumn* parent, CDBObjectList* datePartSubType)
    : CDBWrapName(std::make_unique<CDBDataColumn>(CDBDataColumn::NewID(), name, matrix.GetDataTableRecord(), subType,
                                                  valueSubType, parent == nullptr ? nullptr : parent->GetColumnRecord(),
                                                  datePartSubType)),
      m_matrix(&matrix), m_parentColumn(parent) {}

std::unique_ptr<CQZDataColumn> CQZDataColumn::CreateFromRecord(CQZDataTable& matrix, CDBDataColumn* record) {
  switch (static_cast<AttributeSubType>(record->GetSubTypeID())) {
    case AttributeSubType::Ordinary: return std::make_unique<CQZDataColumnDBField>(matrix, record);
    case AttributeSubType::DatePart: return std::make_unique<CQZDataColumnDatePart>(matrix, record);
    // Expression, multi-column, query, geo, hypothesis and principal-component
    // columns come with their kinds; until then, like an unknown kind, they
    // get no object and the rest of the matrix loads.
    default: return nullptr;
  }
}

CDBDataColumn* CQZDataColumn::GetColumnRecord() const { return static_cast<CDBDataColumn*>(GetRecord()); }

// Answers -1 when there is no row, so 0 stays usable as a position.
int32_t CQZDataColumn::GetPrimaryKeyPosition() const {
  const CDBDataColumn* row = GetColumnRecord();
  return row == nullptr ? -1 : row->GetPrimaryKeyPosition();
}

void CQZDataColumn::SetPrimaryKeyPosition(int32_t position) {
  if (CDBDataColumn* row = GetColumnRecord())
    row->SetPrimaryKeyPosition(position);
}

bool CQZDataColumn::Ready() const {
  const CDBDataColumn* row = GetColumnRecord();
  return row != nullptr && row->IsAvailable();
}

void CQZDataColumn::SetReady(bool ready) {
  if (CDBDataColumn* row = GetColumnRecord())
    row->SetAvailable(ready);
}

bool CQZDataColumn::IsRegistered() const { return m_matrix->Columns().IndexOfElement(this) != -1; }

void CQZDataColumn::Register() { m_matrix->AddColumn(this); }

void CQZDataColumn::Unregister() { m_matrix->RemoveColumn(this); }

std::string CQZDataColumn::GetSQLExpression() const {
  if (m_parentColumn != nullptr)
    return m_parentColumn->GetSQLExpression();
  return m_matrix->GetName() + "." + GetName();
}

// Call this once the columns of all matrices exist, since a parent or source not yet loaded is not
// found. A reference the row does not name leaves its pointer as it was.
void CQZDataColumn::ResolveReferences() {
  const CDBDataColumn* row = GetColumnRecord();
  if (row == nullptr)
    return;
  if (row->GetParentColumn() != nullptr)
    m_parentColumn = FindLoadedColumn(row->GetParentColumn());
  if (row->GetSourceDataColumn() != nullptr)
    m_sourceColumn = FindLoadedColumn(row->GetSourceDataColumn());
}

int32_t CQZDataColumn::GetValueSubTypeID() const {
  const CDBDataColumn* row = GetColumnRecord();
  return row == nullptr ? -1 : row->GetValueSubTypeID();
}

// Follows the same parent chain as GetSQLExpression above, so the names tested are the ones that
// end up in the statement. Keep the two in step: for matrix Loans and column amount, both names
// are tested and the expression is Loans.amount.
bool CQZDataColumn::CheckSQLNames() const {
  if (m_parentColumn != nullptr)
    return m_parentColumn->CheckSQLNames();
  for (const std::string& name : {m_matrix->GetName(), GetName()}) {
    if (!IsValidSQLName(name)) {
      LogError("Data column '" + GetName() + "' cannot be read: the name '" + name + "' is no valid SQL name");
      return false;
    }
  }
  return true;
}

// Kinds that compute their values row by row bring their statistics with
// them; a column of no such kind has none to load.
bool CQZDataColumn::LoadStatInfo() { return true; }

// This and the two methods below succeed by doing nothing, so kinds without such work need no
// override.
bool CQZDataColumn::PrepareExport() { return true; }

bool CQZDataColumn::ReleaseExport() { return true; }

bool CQZDataColumn::DeleteAttributesLocalCache() { return true; }

} // namespace zelkor
