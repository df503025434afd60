#include "tasks/CQZFTCedentBagSettings.h"

#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "tasks/CQZTask.h"

namespace zelkor {

CQZFTCedentBagSettings::CQZFTCedentBagSettings(CDBFTCedentBagSettings* record, CQZTask* task)
    : CDBWrap(record), m_task(task) {}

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

bool CQZFTCedentBagSettings::IsRegistered() const {
  return m_task != nullptr && m_task->GetCedentBags().IndexOfElement(this) != -1;
}

void CQZFTCedentBagSettings::Register() {
  if (m_task != nullptr)
    m_task->AddCedentBag(this);
  CDBWrap::Register();
}

void CQZFTCedentBagSettings::Unregister() {
  if (m_task != nullptr)
    m_task->RemoveCedentBag(this);
  CDBWrap::Unregister();
}

} // namespace zelkor
