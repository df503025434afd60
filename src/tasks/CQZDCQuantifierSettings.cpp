/*
 * Feeds the row of an SDCF quantifier to ComputeDCQuantifierValue and writes it to the survey
 * report. GetParams copies the columns and adds the task's record count; ComputeValue joins them
 * with the pair of histograms and the attribute's cards. The report line takes its range text from
 * GetRangeText, so both show the range alike.
 */
#include "tasks/CQZDCQuantifierSettings.h"

#include <memory>

#include "tasks/AttributeCards.h"
#include "tasks/CQZTaskDC.h"
#include "tasks/SetDifferenceReport.h"
#include "tasks/TaskQuantifierSettingsImpl.h"

namespace zelkor {

template class TaskQuantifierSettings<CQZDCQuantifierSettings, CQZTaskDC, CDBDCQuantifierSettings>;

// NewOrd settles the position before the row is built. The new row is handed to the base as a
// unique_ptr, while the constructor for a loaded row passes a plain pointer.
CQZDCQuantifierSettings::CQZDCQuantifierSettings(CQZTaskDC* task, CDBDCQuantifierType* quantifierType,
                                                 CDBSDQuantifierSourceType* sourceType, CDBObjectList* compareType,
                                                 CDBDCQuantifierValueType* valueType, int32_t ord)
    : TaskQuantifierSettings(task, std::make_unique<CDBDCQuantifierSettings>(
                                       CDBDCQuantifierSettings::NewID(), task == nullptr ? nullptr : task->GetTaskRecord(),
                                       quantifierType, sourceType, compareType, valueType, NewOrd(task, ord))) {}

CQZDCQuantifierSettings::CQZDCQuantifierSettings(CQZTaskDC* task, CDBDCQuantifierSettings* record)
    : TaskQuantifierSettings(task, record) {}

// The row is read without a null check, so a setting must have its row before its value is
// computed. Code list columns are reduced to their keys by CodeRowKey.
DCQuantifierParams CQZDCQuantifierSettings::GetParams() const {
  const CDBDCQuantifierSettings* row = GetQuantifierRecord();
  DCQuantifierParams params;
  params.typeID = GetTypeID();
  params.sourceTypeID = CodeRowKey(row->GetSourceType());
  params.valueTypeID = CodeRowKey(row->GetValueType());
  params.fromCol = row->GetFromCol();
  params.toCol = row->GetToCol();
  params.stepCountTypeID = CodeRowKey(row->GetStepCountType());
  params.stepSizeTypeID = CodeRowKey(row->GetStepSizeType());
  params.stepsConsecutive = row->GetStepsConsecutive();
  params.stepSize = row->GetStepSize();
  params.valuePar = row->GetValuePar();
  params.rows = GetMatrixRecordCount();
  return params;
}

// The cards are built anew on each call and freed on return. With a null attribute a null pointer
// is passed on instead.
double CQZDCQuantifierSettings::ComputeValue(const CDCCetnost& pair, const CQZAttribute* attribute) const {
  std::unique_ptr<AttributeCards> cards;
  if (attribute != nullptr)
    cards = std::make_unique<AttributeCards>(*attribute);
  return ComputeDCQuantifierValue(GetParams(), pair, cards.get());
}

std::string CQZDCQuantifierSettings::GetRangeText() const {
  const CDBDCQuantifierSettings* row = GetQuantifierRecord();
  return ColumnRangeText(row->GetFromCol(), row->GetToCol());
}

void CQZDCQuantifierSettings::WriteSurveyLine(COutputASCII& report) const {
  const CDBDCQuantifierSettings* row = GetQuantifierRecord();
  WriteSetQuantifierSurveyLine(report, GetName(), row->GetSourceType(), GetRangeText(), row->GetCompareType(),
                               row->GetValuePar(), row->GetValueType());
}

} // namespace zelkor
