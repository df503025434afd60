// A task pooler queue row (taTaskWaitie) in the object model, pointing to its task.
#pragma once

#include "model/CSortDBWrapArray.h"
#include "model/system/TaskQueueWrap.h"
#include "schema/tasks/CDBTaskWaitie.h"

namespace zelkor {

class CQZTaskWaitie : public TaskQueueWrap<CQZTaskWaitie, CDBTaskWaitie> {
public:
  using TaskQueueWrap::TaskQueueWrap;
  static CSortDBWrapArray* RegistryArray();
};

// Task pooler queue rows by ID.
class CSortQZTaskWaitieArray : public CSortDBWrapArray {
public:
  // One object per taTaskWaitie row, its task found as it links.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
