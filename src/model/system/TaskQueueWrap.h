// The common shape of the two queue wrappers (task pooler and grid): a
// queue row points to its task object once the tasks are objects. A row
// naming a task that was not loaded fails the load.
#pragma once

#include "model/CDBWrap.h"
#include "model/RootWrap.h"

namespace zelkor {

class CDBObject;
class CDBWrapName;

// The task object of a queue row's task row among the root's registered
// tasks; null while the tasks are not built as objects or for a row without
// a task. False, logged, when the tasks are objects and that task is not
// among them.
[[nodiscard]] bool FindQueuedTask(const CDBObject& queueRow, const CDBObject* taskRow, CDBWrapName*& task);

template <class Self, class Row>
class TaskQueueWrap : public RootWrap<Self, CDBWrap> {
public:
  explicit TaskQueueWrap(Row* record) : RootWrap<Self, CDBWrap>(record) {}

  Row* GetQueueRecord() const { return static_cast<Row*>(this->GetRecord()); }
  // The task object of the row, or null.
  CDBWrapName* GetTask() const { return m_task; }

  // Finds the task object of the row among the registered tasks (only once
  // the tasks are built as objects), then registers.
  [[nodiscard]] bool LinkAfterLoad() override {
    const Row* row = GetQueueRecord();
    if (!FindQueuedTask(*row, row->GetTask(), m_task))
      return false;
    this->Register();
    return true;
  }

private:
  CDBWrapName* m_task = nullptr;
};

} // namespace zelkor
