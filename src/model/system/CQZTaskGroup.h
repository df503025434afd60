// A group tasks are filed in (taTaskGroup) in the object model, with its
// tasks in Name order. The member list borrows the tasks; the task classes
// enter it from their registration.
#pragma once

#include "core/arrays/Borrowing.h"
#include "model/CDBWrapName.h"
#include "model/CSortQZTaskNameArray.h"
#include "model/RootWrap.h"

namespace zelkor {

class CDBTaskGroup;

class CQZTaskGroup : public RootWrap<CQZTaskGroup, CDBWrapName> {
public:
  explicit CQZTaskGroup(CDBTaskGroup* record);

  static CSortDBWrapArray* RegistryArray();
  Borrowing<CSortQZTaskNameArray>& Tasks() { return m_tasks; }

  // Into the member list at its Name place; an equal member stays.
  void AddMember(CDBWrapName* task) { (void)m_tasks.InsertElement(task); }
  void RemoveMember(const CDBWrapName* task) { m_tasks.RemoveElement(task); }

  // The named wrapper's Remove, then the task and control-panel change
  // stamps, so that other programs reload their task lists.
  [[nodiscard]] bool Remove() override;

private:
  Borrowing<CSortQZTaskNameArray> m_tasks;
};

// Task groups by Name, then ID.
class CSortQZTaskGroupNameArray : public CSortDBWrapNameArray {
public:
  // One group per taTaskGroup row, with an empty member list.
  [[nodiscard]] bool LoadFromDB();
  // The built-in default group (row ID 1), or null.
  CQZTaskGroup* GetDefaultGroup() const;
};

} // namespace zelkor
