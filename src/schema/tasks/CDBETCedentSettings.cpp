#include "schema/tasks/CDBETCedentSettings.h"

#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskET.h"

namespace zelkor {

std::span<const ColumnSpec> CDBETCedentSettings::OwnColumns() {
  using Row = CDBETCedentSettings;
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

CDBETCedentSettings::CDBETCedentSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType, std::string name,
                                         int32_t ord)
    : DBTableRow(id, ord), m_task(task), m_cedentType(cedentType), m_name(std::move(name)), m_minLen(1),
      m_maxLen(1), m_notice("-") {}

DBChildList<CDBETCedentSettings>* CDBETCedentSettings::OwnList() const {
  CDBTaskET* procedureRow = CDBTaskET::ProcedureRowOf(m_task);
  return procedureRow == nullptr ? nullptr : &procedureRow->CedentList(GetCedentTypeID());
}

void CDBETCedentSettings::LinkToParent() {
  DBTableRow::LinkToParent();
  if (DBChildList<CDBETCedentSettings>* list = OwnList())
    list->Add(this);
}

void CDBETCedentSettings::UnlinkFromParent() {
  if (DBChildList<CDBETCedentSettings>* list = OwnList())
    list->Remove(this);
  DBTableRow::UnlinkFromParent();
}

bool CDBETCedentSettings::CanDelete(const WindowContext* context) {
  if (m_task == nullptr || m_task->IsBeingDeleted() || m_task->IsBeingImported())
    return true;
  const DBChildList<CDBETCedentSettings>* list = OwnList();
  if (list != nullptr && list->GetSize() == 1)
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet, "Cannot remove last partial cedent from task!");
  if (!m_task->Hypotheses().IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot remove cedent from task, when there are some hypotheses generated!");
  return true;
}

bool CDBETCedentSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
}

bool CDBETCedentSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
}

void CDBETCedentSettings::SetCedentType(CDBCedentType* cedentType) {
  if (cedentType == m_cedentType)
    return;
  UnlinkFromParent();
  m_cedentType = cedentType;
  LinkToParent();
}

void CDBETCedentSettings::AddLiteral(CDBETLiteralSettings* literal) { m_literals.Add(literal); }

void CDBETCedentSettings::RemoveLiteral(const CDBETLiteralSettings* literal) { m_literals.Remove(literal); }

} // namespace zelkor
