/*
 * Maps data matrices to their database fields and decides when one may be deleted and to which
 * task or reverse case it belongs. Columns and joins hang in child lists that their own rows link
 * into; deletion asks the columns, and the deep ownership test follows the joins to their
 * relationships.
 */
#include "schema/description/CDBDataTable.h"

#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataJoin.h"
#include "schema/description/CDBRelationship.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {

std::string MissingParentMatrix(const CDBObject&, int32_t id) {
  return FormatMessage("Could not find the referenced parent matrix (ID= %d)!", {id});
}

} // namespace

std::span<const ColumnSpec> CDBDataTable::OwnColumns() {
  using Row = CDBDataTable;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_subType>("MatrixSubTypeID", &TableOf<CDBDataTableSubType>),
      Col<&Row::m_shortName>("ShortName", DBColumnType::Text),
      Col<&Row::m_columnMatrixPrefix>("ColumnMatrixPrefix", DBColumnType::Boolean),
      Col<&Row::m_whereRestriction>("WhereRestrictionStr", DBColumnType::Text),
      Col<&Row::m_initialised>("Initialised", DBColumnType::Boolean),
      Col<&Row::m_recordCount>("RecordCount", DBColumnType::Long),
      RefIndirectCol<&Row::m_parentMatrixID>("ParentMatrixID", "MatrixID"),
      Col<&Row::m_localDataCache>("LocalDataCache", DBColumnType::Boolean),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
  };
  return kColumns;
}

// Parent matrices are rows of this same table, so the load itself can resolve them.
std::span<const IndirectRef> CDBDataTable::LoadIndirectRefs() {
  static const IndirectRef kRefs[] = {
      Indirect<&CDBDataTable::m_parentMatrixID, &CDBDataTable::m_parentMatrix>(&MissingParentMatrix),
  };
  return kRefs;
}

// The base class takes a copy of the name before the member initialiser moves it into the short
// name; moving it in the first place would leave the short name empty.
CDBDataTable::CDBDataTable(int32_t id, std::string name, CDBObjectList* subType)
    : DBTableRow(id, name), m_subType(subType), m_shortName(std::move(name)), m_recordCount(-1), m_parentMatrixID(-1) {}

bool CDBDataTable::CanDelete(const WindowContext* context) {
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::LogAndBoxUnlessQuiet,
                          "Data matrix cannot be deleted because it is used!");
  // The columns are asked only once the matrix's own counter allows deletion; a single refusing
  // column is enough to keep the matrix.
  if (!ChildrenCanDelete(m_columns, context))
    return RefuseDeletion(context, RefusalReport::LogAlwaysBoxUnlessQuiet, "Data matrix cannot be deleted!");
  return true;
}

bool CDBDataTable::BelongsToSet(const CDBObject* set) const {
  if (set == nullptr)
    return true;
  const auto* reverseCase = dynamic_cast<const CDBRMCase*>(set);
  return reverseCase != nullptr && reverseCase->GetMatrix() == this;
}

bool CDBDataTable::BelongsTo(const CDBObject* owner, bool deep) const {
  if (owner == nullptr)
    return true;
  const auto* task = dynamic_cast<const CDBTask*>(owner);
  // An owner that is no task, or a task without a matrix, owns nothing here.
  const CDBDataTable* matrix = task == nullptr ? nullptr : task->GetMatrix();
  if (matrix == nullptr)
    return false;
  if (matrix == this)
    return true;
  if (!deep)
    return false;
  // Goes up one level only: a parent of the parent matrix is not reached.
  if (matrix->m_parentMatrix == this)
    return true;
  // For a task on Orders with a join through an Orders–Customers relationship, Customers belongs
  // to the task in a deep test. Joins whose relationship is not resolved are passed over.
  for (const CDBDataJoin* join : matrix->m_joins) {
    const CDBRelationship* relationship = join->GetRelationship();
    if (relationship != nullptr && (relationship->GetParentMatrix() == this || relationship->GetSonMatrix() == this))
      return true;
  }
  return false;
}

} // namespace zelkor
