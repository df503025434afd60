// A named group of a task's hypotheses (tiHypothesisGroup) in the object
// model. Its task lists it from registration to removal and owns it while
// it is listed; the group's memberships are rows of tiHypothesisInGroup.
#pragma once

#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"

namespace zelkor {

class CDBHypothesisGroup;
class CQZTaskTop;

class CQZHypothesisGroup : public CDBWrapName {
public:
  CQZHypothesisGroup(CDBHypothesisGroup* record, CQZTaskTop* task);

  // One object per hypothesis-group row of the task, each linked into the
  // task's list. False at the first link that fails.
  [[nodiscard]] static bool LoadAllForTask(CQZTaskTop& task);

  CDBHypothesisGroup* GetGroupRecord() const;
  CQZTaskTop* GetTask() const { return m_task; }
  // Drops the membership rows from memory; their grouped delete by the
  // task's ID is the caller's. False when a row could not be unlinked.
  [[nodiscard]] bool RemoveAllMembers();

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;

private:
  CQZTaskTop* m_task;
};

// Hypothesis groups by Name, then ID.
class CSortQZHypothesisGroupNameArray : public CSortDBWrapNameArray {};

} // namespace zelkor
