/*
 * Decides when a task group may be deleted, which tasks it owns, and which row must exist by
 * default.
 */
#include "schema/tasks/CDBTaskGroup.h"

#include "schema/tasks/CDBTask.h"

namespace zelkor {

// The checks run from the fixed rule to the group's contents, so the default group gets its own
// message even when it also holds tasks.
bool CDBTaskGroup::CanDelete(const WindowContext* context) {
  if (GetID() == 1)
    return RefuseDeletion(context, RefusalReport::BoxAlways, "Default item cannot be deleted!");
  if (!DBTableRow::CanDelete(context))
    return false;
  if (!m_tasks.IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxAlways,
                          "Group of tasks cannot be deleted because it is not empty!");
  return true;
}

// Compares addresses, not keys, in a linear scan of the group's tasks.
bool CDBTaskGroup::BelongsTo(const CDBObject* owner, bool) const {
  if (owner == nullptr)
    return true;
  for (const CDBTask* task : m_tasks)
    if (task == owner)
      return true;
  return false;
}

bool CSortDBTaskGroupArray::SetDefaultRows() {
  (void)SetDefaultRow(1, "Default group of tasks", "Default", // a missing row fails the count below
                      "Default group of tasks cannot be deleted!");
  return GetSize() > 0;
}

} // namespace zelkor
