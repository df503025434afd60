#include "db/CGroupDBData.h"

#include "db/CSortDBObjectArray.h"

namespace zelkor {

bool CGroupDBData::Execute() const { return m_table.DeleteRows(m_column + "=" + std::to_string(m_value)); }

void CGroupDBDataArray::ExecuteDeletes() {
  for (const auto& item : m_items)
    (void)item->Execute();
  m_items.clear();
}

} // namespace zelkor
