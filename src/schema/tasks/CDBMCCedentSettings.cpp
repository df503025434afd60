#include "schema/tasks/CDBMCCedentSettings.h"

#include "schema/tasks/CDBMCLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskMC.h"

namespace zelkor {

std::span<const ColumnSpec> CDBMCCedentSettings::OwnColumns() {
  using Row = CDBMCCedentSettings;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      Col<&Row::m_name>("Name", DBColumnType::Text),
      Col<&Row::m_minLen>("MinLen", DBColumnType::Long),
      Col<&Row::m_maxLen>("MaxLen", DBColumnType::Long),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

CDBMCCedentSettings::CDBMCCedentSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType, std::string name,
                                         int32_t ord)
    : DBTableRow(id, ord), m_task(task), m_cedentType(cedentType), m_name(std::move(name)), m_minLen(2),
      m_maxLen(4), m_notice("-") {}

void CDBMCCedentSettings::LinkToParent() {
  DBTableRow::LinkToParent();
  if (CDBTaskMC* clustering = CDBTaskMC::ProcedureRowOf(m_task))
    clustering->Cedents().Add(this);
}

void CDBMCCedentSettings::UnlinkFromParent() {
  if (CDBTaskMC* clustering = CDBTaskMC::ProcedureRowOf(m_task))
    clustering->Cedents().Remove(this);
  DBTableRow::UnlinkFromParent();
}

bool CDBMCCedentSettings::CanDelete(const WindowContext* context) {
  if (m_task == nullptr || m_task->IsBeingDeleted() || m_task->IsBeingImported())
    return true;
  // Without its clustering row the task has no list to count.
  CDBTaskMC* clustering = CDBTaskMC::ProcedureRowOf(m_task);
  if (clustering != nullptr && clustering->Cedents().GetSize() == 1)
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet, "Cannot remove last partial cedent from task!");
  if (!m_task->Hypotheses().IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot remove cedent from task, when there are some hypotheses generated!");
  return true;
}

bool CDBMCCedentSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
}

bool CDBMCCedentSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
}

void CDBMCCedentSettings::SetCedentType(CDBCedentType* cedentType) {
  if (cedentType == m_cedentType)
    return;
  UnlinkFromParent();
  m_cedentType = cedentType;
  LinkToParent();
}

void CDBMCCedentSettings::AddLiteral(CDBMCLiteralSettings* literal) { m_literals.Add(literal); }

void CDBMCCedentSettings::RemoveLiteral(const CDBMCLiteralSettings* literal) { m_literals.Remove(literal); }

} // namespace zelkor
