#include "schema/tasks/CDBCFLiteralSettings.h"

namespace zelkor {

void CDBCFLiteralSettings::SetQuantity(CDBAttribute* attribute) {
  if (attribute == m_attribute)
    return;
  CDBTask* task = GetTask();
  if (m_attribute != nullptr) {
    LowerUseCount<CDBAttribute>(*m_attribute);
    if (task != nullptr)
      task->ReleaseAttributeRef(m_attribute);
  }
  m_attribute = attribute;
  if (m_attribute != nullptr) {
    RaiseUseCount<CDBAttribute>(*m_attribute);
    if (task != nullptr)
      task->AddAttributeRef(m_attribute);
  }
}

} // namespace zelkor
