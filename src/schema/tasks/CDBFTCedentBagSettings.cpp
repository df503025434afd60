/*
 * Describes a cedent bag row and ties it to its task. The parent link names the task's bag list,
 * so the class needs no linking code of its own, and both ownership tests are passed on to the
 * task.
 */
#include "schema/tasks/CDBFTCedentBagSettings.h"

#include "schema/tasks/CDBTask.h"

namespace zelkor {

std::span<const ColumnSpec> CDBFTCedentBagSettings::OwnColumns() {
  using Row = CDBFTCedentBagSettings;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      Col<&Row::m_minLen>("MinLen", DBColumnType::Long),
      Col<&Row::m_maxLen>("MaxLen", DBColumnType::Long),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const ParentLink> CDBFTCedentBagSettings::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBFTCedentBagSettings::m_task, &CDBTask::Bags>()};
  return kLinks;
}

CDBFTCedentBagSettings::CDBFTCedentBagSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType)
    : DBTableRow(id), m_task(task), m_cedentType(cedentType), m_minLen(0), m_maxLen(5), m_notice("-") {}

std::unique_ptr<CDBFTCedentBagSettings> CDBFTCedentBagSettings::Clone(CDBTask* task, CDBCedentType* cedentType) const {
  // The copy gets an id of its own, and task and cedent type come from the caller; the lines below
  // replace the 0, 5 and "-" set by the constructor.
  auto copy = std::make_unique<CDBFTCedentBagSettings>(NewID(), task, cedentType);
  copy->m_minLen = m_minLen;
  copy->m_maxLen = m_maxLen;
  copy->m_notice = m_notice;
  return copy;
}

std::string CDBFTCedentBagSettings::GetDisplayName() const {
  return m_cedentType == nullptr ? std::string() : m_cedentType->GetName();
}

// A null owner matches even a bag without a task; for a real owner such a bag answers false.
bool CDBFTCedentBagSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
}

bool CDBFTCedentBagSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
}

} // namespace zelkor
