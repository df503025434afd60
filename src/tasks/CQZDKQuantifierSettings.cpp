/*
 * Feeds the row of an SDKL quantifier to ComputeDKQuantifierValue and supplies its texts for the
 * survey report and the templates. GetParams collects the cell range, source and value types and
 * adds the task's record count; ComputeValue passes them on with the pair of tables. GetRangeText
 * serves both the report and the Range tag, so the two can't drift apart.
 */
#include "tasks/CQZDKQuantifierSettings.h"

#include "core/texts/Texts.h"
#include "tasks/CQZTaskDK.h"
#include "tasks/SetDifferenceReport.h"
#include "tasks/TaskQuantifierSettingsImpl.h"

namespace zelkor {

template class TaskQuantifierSettings<CQZDKQuantifierSettings, CQZTaskDK, CDBDKQuantifierSettings>;

// A null task yields a row without a task record; otherwise the row is tied to the task's record
// from the start.
CQZDKQuantifierSettings::CQZDKQuantifierSettings(CQZTaskDK* task, CDBDKQuantifierType* quantifierType,
                                                 CDBSDQuantifierSourceType* sourceType, CDBObjectList* compareType,
                                                 CDBDKQuantifierValueType* valueType, int32_t ord)
    : TaskQuantifierSettings(task, std::make_unique<CDBDKQuantifierSettings>(
                                       CDBDKQuantifierSettings::NewID(), task == nullptr ? nullptr : task->GetTaskRecord(),
                                       quantifierType, sourceType, compareType, valueType, NewOrd(task, ord))) {}

CQZDKQuantifierSettings::CQZDKQuantifierSettings(CQZTaskDK* task, CDBDKQuantifierSettings* record)
    : TaskQuantifierSettings(task, record) {}

// The row must exist, as it is read unchecked. The threshold isn't among the parameters, so the
// computed value doesn't depend on it.
DKQuantifierParams CQZDKQuantifierSettings::GetParams() const {
  const CDBDKQuantifierSettings* row = GetQuantifierRecord();
  DKQuantifierParams params;
  params.typeID = GetTypeID();
  params.sourceTypeID = CodeRowKey(row->GetSourceType());
  params.valueTypeID = CodeRowKey(row->GetValueType());
  params.fromRow = row->GetFromRow();
  params.fromCol = row->GetFromCol();
  params.toRow = row->GetToRow();
  params.toCol = row->GetToCol();
  params.kendallAbsolute = row->GetKendalAbsValueTauB();
  params.rows = GetMatrixRecordCount();
  return params;
}

double CQZDKQuantifierSettings::ComputeValue(const CDKCetnost& pair) const {
  return ComputeDKQuantifierValue(GetParams(), pair);
}

std::string CQZDKQuantifierSettings::GetRangeText() const {
  const CDBDKQuantifierSettings* row = GetQuantifierRecord();
  return SDTableRangeText(row->GetFromRow(), row->GetFromCol(), row->GetToRow(), row->GetToCol());
}

// Range is answered before CDBWrap is asked, so the readable text takes precedence over whatever
// the row would give under that name. The comparison ignores case.
bool CQZDKQuantifierSettings::GetTagValue(std::string& text, std::string_view name) {
  if (!EqualsNoCase(name, "Range"))
    return CDBWrap::GetTagValue(text, name);
  text = GetRangeText();
  return true;
}

void CQZDKQuantifierSettings::WriteSurveyLine(COutputASCII& report) const {
  const CDBDKQuantifierSettings* row = GetQuantifierRecord();
  WriteSetQuantifierSurveyLine(report, GetName(), row->GetSourceType(), GetRangeText(), row->GetCompareType(),
                               row->GetValuePar(), row->GetValueType());
}

} // namespace zelkor
