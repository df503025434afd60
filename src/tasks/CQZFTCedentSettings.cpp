#include "tasks/CQZFTCedentSettings.h"

#include "schema/tasks/CDBFTCedentSettings.h"
#include "tasks/CQZTask.h"

namespace zelkor {

CQZFTCedentSettings::CQZFTCedentSettings(CDBFTCedentSettings* record, CQZTask* task) : CDBWrap(record), m_task(task) {}

CDBFTCedentSettings* CQZFTCedentSettings::GetCedentRecord() const {
  return static_cast<CDBFTCedentSettings*>(GetRecord());
}

int32_t CQZFTCedentSettings::GetCedentTypeID() const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  return row == nullptr ? -1 : row->GetCedentTypeID();
}

std::string CQZFTCedentSettings::GetName() const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  return row == nullptr ? std::string() : row->GetName();
}

bool CQZFTCedentSettings::IsActive() const {
  CDBFTCedentSettings* row = GetCedentRecord();
  return row != nullptr && !row->Literals().IsEmpty() && row->GetMaxLen() > 0;
}

bool CQZFTCedentSettings::IsRegistered() const {
  return m_task != nullptr && m_task->GetAllCedentSettings().IndexOfElement(this) != -1;
}

void CQZFTCedentSettings::Register() {
  if (m_task != nullptr)
    m_task->AddCedentSettings(this);
  CDBWrap::Register();
}

void CQZFTCedentSettings::Unregister() {
  if (m_task != nullptr)
    m_task->RemoveCedentSettings(this);
  CDBWrap::Unregister();
}

} // namespace zelkor
