/*
 * Fills in the attribute cedent steps of a set-comparing task that keeps two lists, row cedents
 * and column cedents. Each step handles the rows first and then the columns, and succeeds only
 * when both parts do.
 */
#include "tasks/CQZTaskDK.h"

namespace zelkor {

namespace {

constexpr int32_t kDKRowCedent = static_cast<int32_t>(CedentType::KLAttributeRow);
constexpr int32_t kDKColumnCedent = static_cast<int32_t>(CedentType::KLAttributeCol);

} // namespace

bool CQZTaskDK::AddAttributeCedents() {
  return AddDefaultCedent(kDKRowCedent, "Row attributes") && AddDefaultCedent(kDKColumnCedent, "Column attributes");
}

bool CQZTaskDK::LinkAttributeCedents() {
  CDBTaskDK* row = GetProcedureRecord();
  return row != nullptr && CQZKLCedentSettings::LoadForTask(*this, row->RowCedents()) &&
         CQZKLCedentSettings::LoadForTask(*this, row->ColumnCedents());
}

// If removing the row cedents fails, the column cedents are left untouched.
bool CQZTaskDK::RemoveAttributeCedents() { return RemoveAll(GetRowCedents()) && RemoveAll(GetColumnCedents()); }

bool CQZTaskDK::RenumberAttributeCedents() {
  // The row result is kept and tested last, so the columns are renumbered even when the rows
  // failed.
  const bool rows = GetRowCedents().RenumberOrder();
  return GetColumnCedents().RenumberOrder() && rows;
}

void CQZTaskDK::WriteAttributeSurveys(COutputASCII& report) {
  GetRowCedents().WriteSurvey(report, "Survey of row attributes");
  report.AddEmptyLine();
  GetColumnCedents().WriteSurvey(report, "Survey of column attributes");
  report.AddEmptyLine();
}

} // namespace zelkor
