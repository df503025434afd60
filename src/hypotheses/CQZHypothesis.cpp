#include "hypotheses/CQZHypothesis.h"

#include <memory>

#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {

CQZHypothesis::CQZHypothesis(CDBHypothesis* record, CQZTaskTop* task) : CDBWrap(record), m_task(task) {}

bool CQZHypothesis::LoadAllForTask(CQZTaskTop& task) {
  for (CDBHypothesis* row : task.GetTaskRecord()->Hypotheses().Snapshot()) {
    auto hypothesis = std::make_unique<CQZHypothesis>(row, &task);
    if (!hypothesis->LinkAfterLoad())
      return false;
    if (hypothesis->IsRegistered())
      (void)hypothesis.release(); // the task's list owns it
  }
  return true;
}

CDBHypothesis* CQZHypothesis::GetHypothesisRecord() const { return static_cast<CDBHypothesis*>(GetRecord()); }

double CQZHypothesis::GetWeight() const {
  const CDBHypothesis* row = GetHypothesisRecord();
  return row == nullptr ? 0 : row->GetWeight();
}

bool CQZHypothesis::IsRegistered() const {
  return m_task != nullptr && m_task->GetHypotheses().IndexOfElement(this) != -1;
}

void CQZHypothesis::Register() {
  if (m_task != nullptr)
    m_task->AddHypothesis(this);
  CDBWrap::Register();
}

void CQZHypothesis::Unregister() {
  if (m_task != nullptr)
    m_task->RemoveHypothesis(this);
  CDBWrap::Unregister();
}

} // namespace zelkor
