#include "hypotheses/CQZHypothesisGroup.h"

#include <memory>

#include "schema/results/CDBHypothesisGroup.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {

CQZHypothesisGroup::CQZHypothesisGroup(CDBHypothesisGroup* record, CQZTaskTop* task)
    : CDBWrapName(record), m_task(task) {}

bool CQZHypothesisGroup::LoadAllForTask(CQZTaskTop& task) {
  for (CDBHypothesisGroup* row : task.GetTaskRecord()->HypothesisGroups().Snapshot()) {
    auto group = std::make_unique<CQZHypothesisGroup>(row, &task);
    if (!group->LinkAfterLoad())
      return false;
    if (group->IsRegistered())
      (void)group.release(); // the task's list owns it
  }
  return true;
}

CDBHypothesisGroup* CQZHypothesisGroup::GetGroupRecord() const {
  return static_cast<CDBHypothesisGroup*>(GetRecord());
}

bool CQZHypothesisGroup::RemoveAllMembers() {
  CDBHypothesisGroup* row = GetGroupRecord();
  if (row == nullptr)
    return true;
  for (CDBHypothesisInGroup* member : row->Members().Snapshot())
    if (!member->Remove())
      return false;
  return true;
}

bool CQZHypothesisGroup::IsRegistered() const {
  return m_task != nullptr && m_task->GetHypothesisGroups().IndexOfElement(this) != -1;
}

void CQZHypothesisGroup::Register() {
  if (m_task != nullptr)
    m_task->AddHypothesisGroup(this);
  CDBWrapName::Register();
}

void CQZHypothesisGroup::Unregister() {
  if (m_task != nullptr)
    m_task->RemoveHypothesisGroup(this);
  CDBWrapName::Unregister();
}

} // namespace zelkor
