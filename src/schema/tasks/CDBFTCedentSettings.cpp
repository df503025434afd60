/*
 * Keeps a partial cedent in the list its task holds for the row's cedent type. Because that list
 * is chosen at run time, the class overrides linking and unlinking instead of declaring a parent
 * link. The deletion check reads the same list, and a change of operator goes through the same
 * unlink and link steps.
 */
#include "schema/tasks/CDBFTCedentSettings.h"

#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

std::span<const ColumnSpec> CDBFTCedentSettings::OwnColumns() {
  using Row = CDBFTCedentSettings;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      Col<&Row::m_name>("Name", DBColumnType::Text),
      Col<&Row::m_minLen>("MinLen", DBColumnType::Long),
      Col<&Row::m_maxLen>("MaxLen", DBColumnType::Long),
      RefCol<&Row::m_boolOpType>("BoolOpTypeID", &TableOf<CDBBoolOpType>),
      Col<&Row::m_sequenceOfLiteralsOnly>("SequenceOfLiteralsOnlyFlag", DBColumnType::Boolean),
      Col<&Row::m_linkedCoefficients>("LinkedCoefficientsFlag", DBColumnType::Boolean),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

CDBFTCedentSettings::CDBFTCedentSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType, std::string name,
                                         int32_t ord)
    : DBTableRow(id, ord), m_task(task), m_cedentType(cedentType), m_name(std::move(name)), m_minLen(0), m_maxLen(5),
      m_boolOpType(FindDBBoolOpType(CodeID(BoolOpType::Conjunction))), m_notice("-") {}

std::unique_ptr<CDBFTCedentSettings> CDBFTCedentSettings::Clone(CDBTask* task, CDBCedentType* cedentType,
                                                                int32_t ord) const {
  // The position comes from the caller rather than from this row, so a copy can go to any place in
  // the target's list.
  auto copy = std::make_unique<CDBFTCedentSettings>(NewID(), task, cedentType, m_name, ord);
  copy->m_minLen = m_minLen;
  copy->m_maxLen = m_maxLen;
  copy->m_boolOpType = m_boolOpType;
  copy->m_sequenceOfLiteralsOnly = m_sequenceOfLiteralsOnly;
  copy->m_linkedCoefficients = m_linkedCoefficients;
  copy->m_notice = m_notice;
  return copy;
}

void CDBFTCedentSettings::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_task != nullptr)
    m_task->GetPartialCedentList(GetCedentTypeID()).Add(this);
}

// The list is looked up again from the present task and cedent type. Both must still be what they
// were at linking, or the row would be sought in the wrong list and stay in the old one.
void CDBFTCedentSettings::UnlinkFromParent() {
  if (m_task != nullptr)
    m_task->GetPartialCedentList(GetCedentTypeID()).Remove(this);
  DBTableRow::UnlinkFromParent();
}

bool CDBFTCedentSettings::CanDelete(const WindowContext* context) {
  // This comes before the two refusals, since deleting a whole task would otherwise stop at its
  // last partial cedent.
  if (m_task == nullptr || m_task->IsBeingDeleted() || m_task->IsBeingImported())
    return true;
  // Counts the row's own cedent type only: with one partial cedent of one type and three of
  // another, the single one is refused although the task has four.
  if (m_task->GetPartialCedentList(GetCedentTypeID()).GetSize() == 1)
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet, "Cannot remove last partial cedent from task!");
  if (!m_task->Hypotheses().IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot remove cedent from task, when there are some hypotheses generated!");
  return true;
}

bool CDBFTCedentSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
}

bool CDBFTCedentSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
}

void CDBFTCedentSettings::AddEquivalenceClass(CDBFTEquivalenceClass* row) { m_classes.Add(row); }

void CDBFTCedentSettings::RemoveEquivalenceClass(const CDBFTEquivalenceClass* row) { m_classes.Remove(row); }

// Setting the operator the row already has leaves the lists alone. A real change takes the row out
// and adds it again, so it ends up listed at its task.
void CDBFTCedentSettings::SetBoolOpType(CDBBoolOpType* boolOpType) {
  if (boolOpType == m_boolOpType)
    return;
  UnlinkFromParent();
  m_boolOpType = boolOpType;
  LinkToParent();
}

} // namespace zelkor
