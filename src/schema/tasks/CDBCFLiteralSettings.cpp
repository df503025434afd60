/*
 * Changes a CF literal's attribute through MoveAttributeRef, handing it the literal's task.
 */
#include "schema/tasks/CDBCFLiteralSettings.h"

namespace zelkor {

void CDBCFLiteralSettings::SetQuantity(CDBAttribute* attribute) {
  MoveAttributeRef(*this, m_attribute, attribute, GetTask());
}

} // namespace zelkor
