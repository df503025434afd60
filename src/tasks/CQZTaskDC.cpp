/*
 * Fills in the attribute cedent steps of a set-comparing task by reusing the cedent list and
 * default definition of CQZTaskCF, with the cedent rows taken from its own procedure row.
 */
#include "tasks/CQZTaskDC.h"

namespace zelkor {

bool CQZTaskDC::AddAttributeCedents() { return AddDefaultDefinition(); }

// A missing procedure row is a failure here, unlike in CQZTaskCF::LinkCedents.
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
