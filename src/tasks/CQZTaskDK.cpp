#include "tasks/CQZTaskDK.h"

#include <utility>

namespace zelkor {

namespace {

constexpr int32_t kDKRowCedent = static_cast<int32_t>(CedentType::KLAttributeRow);
constexpr int32_t kDKColumnCedent = static_cast<int32_t>(CedentType::KLAttributeCol);

} // namespace

CQZTaskDK::CQZTaskDK(CDBTask* record) : SetDifferenceTask(OverRow{}, record, true) {}

CQZTaskDK::CQZTaskDK(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
    : SetDifferenceTask(NewTask{}, name, group, matrix, true, kTaskSubType) {}

CQZTaskDK::CQZTaskDK(std::unique_ptr<CDBTask> record) : SetDifferenceTask(OverRow{}, std::move(record), true) {}

bool CQZTaskDK::AddAttributeCedents() {
  return AddDefaultCedent(kDKRowCedent, "Row attributes") && AddDefaultCedent(kDKColumnCedent, "Column attributes");
}

bool CQZTaskDK::LinkAttributeCedents() {
  CDBTaskDK* row = GetProcedureRecord();
  return row != nullptr && CQZKLCedentSettings::LoadForTask(*this, row->RowCedents()) &&
         CQZKLCedentSettings::LoadForTask(*this, row->ColumnCedents());
}

bool CQZTaskDK::RemoveAttributeCedents() { return RemoveAll(GetRowCedents()) && RemoveAll(GetColumnCedents()); }

bool CQZTaskDK::RenumberAttributeCedents() {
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
