/*
 * Passes each pending entry to its table's DeleteRows as a condition such as "GroupID=7"; failed
 * entries leave the list too.
 */
#include "db/CGroupDBData.h"

#include "db/CSortDBObjectArray.h"

namespace zelkor {

bool CGroupDBData::Execute() const { return m_table.DeleteRows(m_column + "=" + std::to_string(m_value)); }

bool CGroupDBDataArray::ExecuteDeletes() {
  bool allDeleted = true;
  for (const auto& item : m_items)
    if (!item->Execute())
      allDeleted = false;
  m_items.clear();
  return allDeleted;
}

} // namespace zelkor
