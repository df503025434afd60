/*
 * Wraps the equivalence classes of a partial cedent and keeps them in that cedent's class list.
 * LoadForCedent runs while the cedent is being linked, ahead of its literals, so that each literal
 * can find its class there by row. Register and Unregister maintain the list and then call the
 * base class.
 */
#include "tasks/CQZFTEquivalenceClass.h"

#include "model/ObjectOwnership.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "tasks/CQZFTCedentSettings.h"

namespace zelkor {

CQZFTEquivalenceClass::CQZFTEquivalenceClass(CQZFTCedentSettings* cedent, const std::string& name)
    : CDBWrapName(std::make_unique<CDBFTEquivalenceClass>(CDBFTEquivalenceClass::NewID(), name,
                                                           cedent->GetCedentRecord())),
      m_cedent(cedent) {}

CQZFTEquivalenceClass::CQZFTEquivalenceClass(CQZFTCedentSettings* cedent, CDBFTEquivalenceClass* record)
    : CDBWrapName(record), m_cedent(cedent) {}

// Stops at the first class that fails to link and does not undo the ones linked before it.
bool CQZFTEquivalenceClass::LoadForCedent(CQZFTCedentSettings& cedent) {
  for (CDBFTEquivalenceClass* row : cedent.GetCedentRecord()->EquivalenceClasses().Snapshot())
    if (!LinkAndHandOver(std::make_unique<CQZFTEquivalenceClass>(&cedent, row)))
      return false;
  return true;
}

CDBFTEquivalenceClass* CQZFTEquivalenceClass::GetClassRecord() const {
  return static_cast<CDBFTEquivalenceClass*>(GetRecord());
}

// Class "B" of cedent "A" gives "A.B"; without a cedent the dot stays and the result is ".B".
std::string CQZFTEquivalenceClass::GetName() const {
  const std::string cedentName = m_cedent == nullptr ? std::string() : m_cedent->GetCedentRecord()->GetName();
  return cedentName + "." + CDBWrapName::GetName();
}

// Without a row the answer is no; otherwise the row decides.
bool CQZFTEquivalenceClass::CanDelete(const WindowContext* context) {
  return GetClassRecord() != nullptr && GetClassRecord()->CanDelete(context);
}

bool CQZFTEquivalenceClass::IsRegistered() const {
  return m_cedent != nullptr && m_cedent->GetEquivalenceClasses().IndexOfElement(this) != -1;
}

// Without a cedent there is no list to enter and just the base step runs.
void CQZFTEquivalenceClass::Register() {
  if (m_cedent != nullptr)
    ListIn(m_cedent->GetEquivalenceClasses());
  CDBWrapName::Register();
}

void CQZFTEquivalenceClass::Unregister() {
  if (m_cedent != nullptr)
    UnlistFrom(m_cedent->GetEquivalenceClasses());
  CDBWrapName::Unregister();
}

// Passes on the cedent's parent ID, which is the task's, not the ID of the cedent itself.
int32_t CQZFTEquivalenceClass::GetParentID() const { return m_cedent == nullptr ? -1 : m_cedent->GetParentID(); }

} // namespace zelkor
