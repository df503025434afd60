/*
 * Enters and removes a case's child rows through the list that CaseList picks for each kind.
 * Without a case the list step is skipped, the parent ID is -1 and the name starts with the dot,
 * while the base registration still runs.
 */
#include "model/reverse/RMCaseChild.h"

#include "db/CDBObject.h"
#include "model/reverse/CQZRMCase.h"

namespace zelkor {

bool RMCaseChild::IsRegistered() const {
  return m_case != nullptr && CaseList(*m_case).IndexOfElement(this) != -1;
}

void RMCaseChild::Register() {
  if (m_case != nullptr)
    ListIn(CaseList(*m_case));
  CDBWrap::Register();
}

void RMCaseChild::Unregister() {
  if (m_case != nullptr)
    UnlistFrom(CaseList(*m_case));
  CDBWrap::Unregister();
}

int32_t RMCaseChild::GetParentID() const {
  return m_case == nullptr || m_case->GetRecord() == nullptr ? -1 : m_case->GetRecord()->GetID();
}

std::string RMCaseChild::GetName() const {
  return (m_case == nullptr ? std::string() : m_case->GetName()) + "." + GetOwnNamePart();
}

} // namespace zelkor
