/*
 * Maps relationship rows to their table columns, lets both matrices count them, and answers from
 * the joins whether a relationship may be deleted or belongs to a task.
 */
#include "schema/description/CDBRelationship.h"

#include "schema/description/CDBDataJoin.h"
#include "schema/description/CDBRelationshipLink.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

std::span<const ColumnSpec> CDBRelationship::OwnColumns() {
  using Row = CDBRelationship;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_parentMatrix>("ParentMatrixID", &TableOf<CDBDataTable>),
      RefCol<&Row::m_sonMatrix>("SonMatrixID", &TableOf<CDBDataTable>),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBRelationship::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBRelationship::m_parentMatrix>(),
                                         Counts<&CDBRelationship::m_sonMatrix>()};
  return kRefs;
}

bool CDBRelationship::CanDelete(const WindowContext* context) {
  // The count is no column of the row; it starts at 0 and moves with RaiseJoinCount and
  // LowerJoinCount, so those calls must stay paired for the refusal to lift again.
  if (m_joinCount != 0)
    return RefuseDeletion(context, RefusalReport::LogAndBoxUnlessQuiet,
                          "Relationship cannot be deleted because it is used!");
  return true;
}

bool CDBRelationship::BelongsTo(const CDBObject* owner, bool deep) const {
  if (owner == nullptr)
    return true;
  const auto* task = dynamic_cast<const CDBTask*>(owner);
  CDBDataTable* matrix = task == nullptr ? nullptr : task->GetMatrix();
  // An owner that is not a task leaves matrix null and ends here, as does a shallow query.
  if (!deep || matrix == nullptr)
    return false;
  for (const CDBDataJoin* join : matrix->Joins())
    if (join->GetRelationship() == this)
      return true;
  return false;
}

} // namespace zelkor
