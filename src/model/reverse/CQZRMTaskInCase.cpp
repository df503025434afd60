/*
 * Puts tasks under a reverse case and keeps their real hypothesis counts. The task object is
 * looked up once, while the row is loaded, and has no setter, so the root's tasks must be built
 * before the cases for it to be found. A task that is not found does not stop the load; it only
 * turns the own name part into a question mark.
 */
#include "model/reverse/CQZRMTaskInCase.h"

#include "model/CDBWrapName.h"
#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "model/reverse/CQZRMCase.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/reverse/CDBRMTaskInCase.h"

namespace zelkor {

namespace {

// Null without a referenced row or a current root; callers must expect that.
CDBWrapName* TaskOfRow(const CDBObject* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : static_cast<CDBWrapName*>(root->Tasks().FindByRecord(row));
}

} // namespace

CQZRMTaskInCase::CQZRMTaskInCase(CDBRMTaskInCase* record, CQZRMCase& rmCase, CDBWrapName* task)
    : RMCaseChild(record, &rmCase), m_task(task) {}

CQZRMTaskInCase::CQZRMTaskInCase(std::unique_ptr<CDBRMTaskInCase> record, CQZRMCase& rmCase, CDBWrapName* task)
    : RMCaseChild(std::move(record), &rmCase), m_task(task) {}

CQZRMTaskInCase::~CQZRMTaskInCase() = default;

CDBRMTaskInCase* CQZRMTaskInCase::GetTaskInCaseRecord() const { return static_cast<CDBRMTaskInCase*>(GetRecord()); }

std::unique_ptr<CQZRMTaskInCase> CQZRMTaskInCase::CloneTo(CQZRMCase& rmCase, CDBWrapName* task) const {
  return std::make_unique<CQZRMTaskInCase>(GetTaskInCaseRecord()->Clone(rmCase.GetCaseRecord()), rmCase, task);
}

CSortDBWrapArray& CQZRMTaskInCase::CaseList(CQZRMCase& rmCase) const { return rmCase.TasksInCase(); }

std::string CQZRMTaskInCase::GetOwnNamePart() const { return m_task == nullptr ? "?" : m_task->GetName(); }

bool CSortQZRMTaskInCaseArray::LoadFromDB(CQZRMCase& rmCase) {
  return LoadChildWrappers(rmCase.GetCaseRecord()->Tasks(), [&rmCase](CDBRMTaskInCase* row) {
    return row->IsValid() ? std::make_unique<CQZRMTaskInCase>(row, rmCase, TaskOfRow(row->GetTask())) : nullptr;
  });
}

bool CSortQZRMTaskInCaseArray::ResetRealCounts() {
  bool saved = true;
  for (CDBWrap* element : *this) {
    CDBRMTaskInCase* row = static_cast<CQZRMTaskInCase*>(element)->GetTaskInCaseRecord();
    // Both numbers are read before the reset wipes them, since a failed save needs them again.
    const int32_t count = row->GetRealHypothesisCount();
    const double weight = row->GetRealHypothesisCountWeight();
    row->ResetRealCounts();
    if (!element->Save()) {
      // Puts the old pair back so that the row in memory matches what is still stored: a count of
      // 12 with weight 0.8 is 12 and 0.8 again after a failed save.
      row->SetRealHypothesisCount(count, weight);
      saved = false;
    }
  }
  return saved;
}

} // namespace zelkor
