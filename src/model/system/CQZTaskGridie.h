// A grid queue row (taTaskGridie) in the object model, pointing to its task.
#pragma once

#include "model/CSortDBWrapArray.h"
#include "model/system/TaskQueueWrap.h"
#include "schema/tasks/CDBTaskGridie.h"

namespace zelkor {

class CQZTaskGridie : public TaskQueueWrap<CQZTaskGridie, CDBTaskGridie> {
public:
  using TaskQueueWrap::TaskQueueWrap;
  static CSortDBWrapArray* RegistryArray();
};

// Grid queue rows by ID.
class CSortQZTaskGridieArray : public CSortDBWrapArray {
public:
  // One object per taTaskGridie row, its task found as it links.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
