#include "tasks/CQZTaskDC.h"

#include <utility>

namespace zelkor {

CQZTaskDC::CQZTaskDC(CDBTask* record) : SetDifferenceTask(OverRow{}, record, true) {}

CQZTaskDC::CQZTaskDC(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
    : SetDifferenceTask(NewTask{}, name, group, matrix, true, kTaskSubType) {}

CQZTaskDC::CQZTaskDC(std::unique_ptr<CDBTask> record) : SetDifferenceTask(OverRow{}, std::move(record), true) {}

bool CQZTaskDC::AddAttributeCedents() { return AddDefaultDefinition(); }

bool CQZTaskDC::LinkAttributeCedents() {
  CDBTaskDC* row = GetProcedureRecord();
  return row != nullptr && CQZCFCedentSettings::LoadForTask(*this, row->Cedents());
}

bool CQZTaskDC::RemoveAttributeCedents() { return RemoveAll(GetCedents()); }

bool CQZTaskDC::RenumberAttributeCedents() { return GetCedents().RenumberOrder(); }

void CQZTaskDC::WriteAttributeSurveys(COutputASCII& report) {
  GetCedents().WriteSurvey(report, "Survey of attributes");
  report.AddEmptyLine();
}

} // namespace zelkor
