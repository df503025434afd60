/*
 * Looks up a queue row's task among the current root's registered tasks, keeping a lookup that
 * does not apply apart from one that fails.
 */
#include "model/system/TaskQueueWrap.h"

#include <string>

#include "core/files/AppLog.h"
#include "db/CDBObject.h"
#include "model/CQZMetabase.h"

namespace zelkor {

bool FindQueuedTask(const CDBObject& queueRow, const CDBObject* taskRow, CDBWrapName*& task) {
  // Cleared first, so every return but the found one leaves null and not an earlier task.
  task = nullptr;
  CQZMetabase* root = CQZMetabase::Current();
  if (root == nullptr || !root->HasTaskLoader() || taskRow == nullptr)
    return true;
  task = static_cast<CDBWrapName*>(root->RegisteredTasks().FindByRecord(taskRow));
  if (task != nullptr)
    return true;
  LogError("The task " + std::to_string(taskRow->GetID()) + " of the queue row " + std::to_string(queueRow.GetID()) +
           " in '" + queueRow.TableNameSQL() + "' is not loaded!");
  return false;
}

} // namespace zelkor
