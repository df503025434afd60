// A named group of a task's hypotheses (tiHypothesisGroup) in the object
// model. Its task lists it from registration to removal and owns it while
// it is listed; the group's memberships are rows of tiHypothesisInGroup,
// its members the task's hypothesis objects (borrowed).
#pragma once

#include "hypotheses/CQZHypothesis.h"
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
  const CSortQZHypothesisOrderArray& GetMembers() const { return m_members; }
  // The loaded hypothesis of each membership row, in the rows' order; a
  // row whose hypothesis is not loaded is passed over.
  void LinkMembers();
  // Takes the hypothesis out of the members; its membership row stays.
  void DropMember(const CQZHypothesis* hypothesis) { m_members.RemoveElement(hypothesis); }
  // Empties the group when the task's results are deleted: the membership
  // rows leave under one grouped delete of the task's memberships. False
  // when a row or the grouped delete failed (rows may remain).
  [[nodiscard]] bool DeleteMembers();

  // The membership row of each member, then the group row. False when a
  // row could not be deleted: what was removed stays removed.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // Register, then the members.
  [[nodiscard]] bool LinkAfterLoad() override;
  // "Hypothesis": the members.
  bool GetTagArray(TagArray*& array, std::string_view name) override;

private:
  // Each member's membership row removed, the member dropped. False at the
  // first row that could not be deleted.
  [[nodiscard]] bool RemoveMemberships();

  CQZTaskTop* m_task;
  // Borrowed: the task owns its hypotheses.
  Borrowing<CSortQZHypothesisOrderArray> m_members;
};

// Hypothesis groups by Name, then ID.
class CSortQZHypothesisGroupNameArray : public CSortDBWrapNameArray {
public:
  // DeleteMembers of every group in list order; false when one failed
  // (the others still run).
  [[nodiscard]] bool RemoveAllMembers();
};

} // namespace zelkor
