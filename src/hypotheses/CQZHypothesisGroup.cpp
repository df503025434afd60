/*
 * Ties the hypothesis groups of a task to its loaded hypothesis objects. Loading makes one object
 * per group row and links it into the task; linking then resolves the membership rows against the
 * task's hypotheses, so these have to be loaded before the groups. Deletion runs the other way:
 * membership rows leave before the group row, either singly or together with a grouped delete when
 * the task's results are cleared. Dropping a member only shortens a borrowed list and destroys no
 * hypothesis.
 */
#include "hypotheses/CQZHypothesisGroup.h"

#include <memory>

#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CGroupDBData.h"
#include "db/DBTableUnit.h"
#include "model/ObjectOwnership.h"
#include "schema/results/CDBHypothesisGroup.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {

CQZHypothesisGroup::CQZHypothesisGroup(CDBHypothesisGroup* record, CQZTaskTop* task)
    : CDBWrapName(record), m_task(task) {}

bool CQZHypothesisGroup::LoadAllForTask(CQZTaskTop& task) {
  for (CDBHypothesisGroup* row : task.GetTaskRecord()->HypothesisGroups().Snapshot())
    if (!LinkAndHandOver(std::make_unique<CQZHypothesisGroup>(row, &task)))
      return false;
  return true;
}

CDBHypothesisGroup* CQZHypothesisGroup::GetGroupRecord() const {
  return static_cast<CDBHypothesisGroup*>(GetRecord());
}

void CQZHypothesisGroup::LinkMembers() {
  CDBHypothesisGroup* row = GetGroupRecord();
  // With no hypotheses loaded there is nothing to resolve: the group simply has no members, and
  // linking still succeeds.
  if (m_task == nullptr || row == nullptr || m_task->GetHypotheses().IsEmpty())
    return;
  for (const CDBHypothesisInGroup* membership : row->Members().Snapshot()) {
    CQZHypothesis* hypothesis = m_task->GetHypotheses().FindByHypothesisRecord(membership->GetHypothesis());
    if (hypothesis != nullptr)
      (void)m_members.InsertElement(hypothesis);
  }
}

bool CQZHypothesisGroup::RemoveMemberships() {
  CDBHypothesisGroup* row = GetGroupRecord();
  // Takes the first member each time and drops it only once its row is gone, so after a failure
  // the failed member is still at the front and a repeated call resumes there. A member without a
  // membership row is just dropped.
  while (!m_members.IsEmpty()) {
    const CQZHypothesis* member = m_members.GetHypothesis(0);
    CDBHypothesisInGroup* membership =
        row == nullptr ? nullptr
                       : CSortDBHypothesisInGroupArray::FindByHypothesis(row->Members(), member->GetHypothesisRecord());
    if (membership != nullptr && !membership->Remove())
      return false;
    m_members.RemoveAt(0);
  }
  return true;
}

bool CQZHypothesisGroup::DeleteMembers() {
  CDBMetabase* metabase = GetGlobalMetabase();
  CSortDBObjectArray* memberships = FindTableOf<CDBHypothesisInGroup>(metabase);
  if (metabase == nullptr || memberships == nullptr || m_task == nullptr)
    return RemoveMemberships();
  CGroupDBDataArray& deletes = metabase->GetGroupDeletes();
  // The key is the task's ID, not the group's, so this delete spans the memberships of all groups
  // of the task.
  deletes.Add(*memberships, "TaskID", m_task->GetTaskRecord()->GetID());
  const bool removed = RemoveMemberships();
  // The grouped delete runs also after a failed removal, so that no pending
  // delete holds back the single deletes of later work.
  const bool deleted = deletes.ExecuteDeletes();
  return removed && deleted;
}

// The group row stays when a membership row could not be deleted, so no membership is left
// pointing to a missing group.
bool CQZHypothesisGroup::Remove() { return RemoveMemberships() && CDBWrapName::Remove(); }

bool CQZHypothesisGroup::IsRegistered() const {
  return m_task != nullptr && m_task->GetHypothesisGroups().IndexOfElement(this) != -1;
}

void CQZHypothesisGroup::Register() {
  if (m_task != nullptr)
    ListIn(m_task->GetHypothesisGroups());
  CDBWrapName::Register();
}

void CQZHypothesisGroup::Unregister() {
  if (m_task != nullptr)
    UnlistFrom(m_task->GetHypothesisGroups());
  CDBWrapName::Unregister();
}

bool CQZHypothesisGroup::LinkAfterLoad() {
  if (!CDBWrapName::LinkAfterLoad())
    return false;
  LinkMembers();
  return true;
}

bool CQZHypothesisGroup::GetTagArray(TagArray*& array, std::string_view name) {
  if (!EqualsNoCase(name, "Hypothesis"))
    return false;
  array = &m_members;
  return true;
}

bool CSortQZHypothesisGroupNameArray::RemoveAllMembers() {
  bool emptied = true;
  for (CDBWrap* group : *this)
    if (!static_cast<CQZHypothesisGroup*>(group)->DeleteMembers())
      emptied = false;
  return emptied;
}

} // namespace zelkor
