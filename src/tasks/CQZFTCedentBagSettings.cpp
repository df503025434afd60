/*
 * Manages the bag that groups a task's partial cedents of one cedent type. The bag doesn't hold
 * the cedents: each method that needs them fetches the task's array for its type through
 * GetCedentSettingsArray. From them it works out the effective length limits and the literal
 * count, and it deletes them before its own row in Remove. Registration lists the bag among the
 * task's bags.
 */
#include "tasks/CQZFTCedentBagSettings.h"

#include <algorithm>

#include "core/texts/Texts.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/WrapArrayRemoval.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"

namespace zelkor {

CQZFTCedentBagSettings::CQZFTCedentBagSettings(CDBFTCedentBagSettings* record, CQZTask* task)
    : CDBWrap(record), m_task(task) {}

// The task is dereferenced for its record, so it must not be null here, though other methods allow
// for that.
CQZFTCedentBagSettings::CQZFTCedentBagSettings(CQZTask* task, CDBCedentType* cedentType, int32_t keyOffset)
    : CDBWrap(std::make_unique<CDBFTCedentBagSettings>(keyOffset + CDBFTCedentBagSettings::NewID(),
                                                       task->GetTaskRecord(), cedentType)),
      m_task(task) {}

CDBFTCedentBagSettings* CQZFTCedentBagSettings::GetBagRecord() const {
  return static_cast<CDBFTCedentBagSettings*>(GetRecord());
}

int32_t CQZFTCedentBagSettings::GetCedentTypeID() const {
  const CDBFTCedentBagSettings* row = GetBagRecord();
  return row == nullptr || row->GetCedentType() == nullptr ? -1 : row->GetCedentType()->GetID();
}

// Returns the task's own array, not a copy, so changes made through it change the task. The task
// must not be null.
Owning<CSortQZFTCedentSettingsOrderArray>& CQZFTCedentBagSettings::GetCedentSettingsArray() const {
  return m_task->GetCedentSettingsArray(GetCedentTypeID());
}

// The larger of the bag's own minimum and the sum of the cedents' minimums. With cedent minimums 2
// and 1, a bag minimum of 1 gives 3 and one of 5 gives 5.
int32_t CQZFTCedentBagSettings::GetMinLengthEffective() const {
  int32_t sum = 0;
  for (const CDBWrap* wrap : GetCedentSettingsArray())
    sum += static_cast<const CQZFTCedentSettings*>(wrap)->GetMinLen();
  const CDBFTCedentBagSettings* row = GetBagRecord();
  return std::max(row == nullptr ? 0 : row->GetMinLen(), sum);
}

// The smaller of the bag's maximum and the sum of the cedents' effective maximums: two cedents of
// 3 under a bag maximum of 4 give 4. Without cedents or without a row the result is at most 0.
int32_t CQZFTCedentBagSettings::GetMaxLengthEffective() const {
  int32_t sum = 0;
  for (const CDBWrap* wrap : GetCedentSettingsArray())
    sum += static_cast<const CQZFTCedentSettings*>(wrap)->GetMaxLengthEffective();
  const CDBFTCedentBagSettings* row = GetBagRecord();
  return std::min(row == nullptr ? 0 : row->GetMaxLen(), sum);
}

// Without a row the limits saved earlier stay as they were.
void CQZFTCedentBagSettings::SaveLimits() {
  if (const CDBFTCedentBagSettings* row = GetBagRecord())
    m_saved = {row->GetMinLen(), row->GetMaxLen()};
}

bool CQZFTCedentBagSettings::Remove() {
  CDBTask* taskRow = m_task == nullptr ? nullptr : m_task->GetTaskRecord();
  bool cedentsRemoved = true;
  if (taskRow != nullptr) {
    // The last partial cedent of a type may go only with its bag.
    const bool wasBeingDeleted = taskRow->IsBeingDeleted();
    // Marks the task as being deleted so that the last cedent may go too.
    taskRow->SetBeingDeleted(true);
    cedentsRemoved = DeleteArrayObjectsFromDB(GetCedentSettingsArray());
    // Restores the former value rather than false, because the whole task may already be in the
    // middle of its own deletion.
    taskRow->SetBeingDeleted(wasBeingDeleted);
  }
  // If a cedent couldn't be removed, the bag's row is kept. Without a task record the cedents are
  // skipped and just the bag is removed.
  return cedentsRemoved && CDBWrap::Remove();
}

bool CQZFTCedentBagSettings::GetTagValue(std::string& text, std::string_view name) {
  if (!EqualsNoCase(name, "LiteralCount"))
    return CDBWrap::GetTagValue(text, name);
  int32_t count = 0;
  for (const CDBWrap* wrap : GetCedentSettingsArray())
    count += static_cast<const CQZFTCedentSettings*>(wrap)->GetLiterals().GetSize();
  text = std::to_string(count);
  return true;
}

bool CQZFTCedentBagSettings::GetTagArray(TagArray*& array, std::string_view name) {
  if (CDBWrap::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZFTCedentBagSettings.Array");
  (void)map.Add("FTCedentSettings", &GetCedentSettingsArray());
  return map.Lookup(name, array);
}

// Membership in the task's list of bags decides, so a bag without a task counts as unregistered.
bool CQZFTCedentBagSettings::IsRegistered() const {
  return m_task != nullptr && m_task->GetCedentBags().IndexOfElement(this) != -1;
}

void CQZFTCedentBagSettings::Register() {
  if (m_task != nullptr)
    ListIn(m_task->GetCedentBags());
  CDBWrap::Register();
}

void CQZFTCedentBagSettings::Unregister() {
  if (m_task != nullptr)
    UnlistFrom(m_task->GetCedentBags());
  CDBWrap::Unregister();
}

} // namespace zelkor
