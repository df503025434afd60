/*
 * Turns the stored row of a CF quantifier into the parameters of ComputeCFQuantifierValue, and
 * into the texts of the survey report and the templates. GetParams gathers the row's columns, and
 * ComputeValue adds what the row alone can't give: a stored pattern, the attribute's cards and a
 * fallback pattern size. The three setters share ChangeCodeRow, which takes a registered setting
 * out of its lists for the time of the change and notes the new value.
 */
#include "tasks/CQZCFQuantifierSettings.h"

#include <memory>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "model/description/CQZAttribute.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskCF.h"
#include "tasks/AttributeCards.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskCF.h"
#include "tasks/SDQuantifierValue.h"
#include "tasks/TaskQuantifierSettingsImpl.h"

namespace zelkor {

// The member definitions come from TaskQuantifierSettingsImpl.h, so this is the place that emits
// them for the extern declaration in the header.
template class TaskQuantifierSettings<CQZCFQuantifierSettings, CQZTaskCF, CDBCFQuantifierSettings>;

namespace {

// A code list column may be empty, so these three helpers turn a null row into the fallback or an
// empty string instead of dereferencing it.
int32_t CodeID(const CDBObjectList* row, int32_t fallback) { return row == nullptr ? fallback : row->GetID(); }

std::string CodeName(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetName(); }

std::string CodeShortName(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetShortName(); }

} // namespace

// The offset is added to the next free key, so offset 1000 and free key 5 give key 1005. A null
// task is accepted here and leaves the row without a task record.
CQZCFQuantifierSettings::CQZCFQuantifierSettings(CQZTaskCF* task, CDBCFQuantifierType* quantifierType,
                                                 CDBObjectList* compareType, CDBCFQuantifierValueType* valueType,
                                                 int32_t keyOffset, int32_t ord)
    : TaskQuantifierSettings(task, std::make_unique<CDBCFQuantifierSettings>(
          keyOffset + CDBCFQuantifierSettings::NewID(), task == nullptr ? nullptr : task->GetTaskRecord(),
          quantifierType, compareType, valueType, NewOrd(task, ord))) {}

CQZCFQuantifierSettings::CQZCFQuantifierSettings(CQZTaskCF* task, CDBCFQuantifierSettings* record)
    : TaskQuantifierSettings(task, record) {}



// Without a row the default parameters are returned at once, and the matrix record count isn't
// asked for either. Empty code columns become 0.
CFQuantifierParams CQZCFQuantifierSettings::GetParams() const {
  CFQuantifierParams params;
  const CDBCFQuantifierSettings* row = GetQuantifierRecord();
  if (row == nullptr)
    return params;
  params.typeID = CodeID(row->GetQuantifierType(), 0);
  params.histogramValueTypeID = CodeID(row->GetHistogramValueType(), 0);
  params.valueTypeID = CodeID(row->GetValueType(), 0);
  params.fromCol = row->GetFromCol();
  params.toCol = row->GetToCol();
  params.stepCountTypeID = CodeID(row->GetStepCountType(), 0);
  params.stepSizeTypeID = CodeID(row->GetStepSizeType(), 0);
  params.stepsConsecutive = row->GetStepsConsecutive();
  params.stepSize = row->GetStepSize();
  params.valuePar = row->GetValuePar();
  params.patternNormalize = row->GetPatternNormalize();
  params.rows = GetMatrixRecordCount();
  return params;
}

// Walks from the task's first literal to its attribute, and a gap anywhere on the way counts as
// -1. A category count of -1 is treated the same way: 7 categories give 7, -1 gives 10, but 0
// stays 0.
int32_t CQZCFQuantifierSettings::FallbackPatternSize() const {
  const auto* literal = GetTask() == nullptr ? nullptr : GetTask()->GetCedents().GetFirstLiteral();
  const CQZAttribute* attribute = literal == nullptr ? nullptr : literal->GetAttribute();
  const int32_t count = attribute == nullptr ? -1 : attribute->GetCategoryCount();
  return count == -1 ? 10 : count;
}

// The pattern and the cards are temporary objects owned here; they must outlive the call below,
// which gets plain pointers to them.
double CQZCFQuantifierSettings::ComputeValue(const CCFCetnost& histogram, const CQZAttribute* attribute) const {
  const CFQuantifierParams params = GetParams();
  std::unique_ptr<CCFCetnost> pattern;
  // A stored pattern is used just for the pattern types; for other types a null pattern is passed
  // even if one is stored.
  if (GetStoredPattern() != nullptr && IsCFPatternType(params.typeID))
    pattern = std::make_unique<CCFCetnost>(StoredPatternHistogram(*GetStoredPattern()));
  std::unique_ptr<AttributeCards> cards;
  if (attribute != nullptr)
    cards = std::make_unique<AttributeCards>(*attribute);
  // The same cards are passed for both card arguments. The task's literal is looked up for pattern
  // types alone; other types get the constant 10.
  return ComputeCFQuantifierValue(params, histogram, pattern.get(), cards.get(), cards.get(),
                                  IsCFPatternType(params.typeID) ? FallbackPatternSize() : 10);
}

// Unlike GetParams, this reads the row without a null check, so the setting must have one.
std::string CQZCFQuantifierSettings::GetRangeText() const {
  const CDBCFQuantifierSettings* row = GetQuantifierRecord();
  return ColumnRangeText(row->GetFromCol(), row->GetToCol());
}

std::string CQZCFQuantifierSettings::GetThresholdUnitName() const {
  const CDBCFQuantifierSettings* row = GetQuantifierRecord();
  return IsCFStepType(GetTypeID()) ? CodeName(row->GetStepCountType()) : CodeName(row->GetValueType());
}

// The comparison is by pointer, so setting the row already in place neither touches the
// registration nor adds a change text.
template <class Type, class Set>
void CQZCFQuantifierSettings::ChangeCodeRow(Type* current, Type* type, Set set, std::string_view change) {
  if (type == current)
    return;
  // Remembered before Unregister, because a setting that wasn't listed must not become listed
  // through the change.
  const bool registered = IsRegistered();
  if (registered)
    Unregister();
  (GetQuantifierRecord()->*set)(type);
  // Registers again only after the column holds its new value, so the lists take the setting in
  // its changed state.
  if (registered)
    Register();
  AddChangeText(change, CodeShortName(type));
}

void CQZCFQuantifierSettings::SetHistogramValueType(CDBCFQuantifierHistogramValueType* type) {
  ChangeCodeRow(GetQuantifierRecord()->GetHistogramValueType(), type, &CDBCFQuantifierSettings::SetHistogramValueType,
                "HistogramValueType");
}

void CQZCFQuantifierSettings::SetStepCountType(CDBCFQuantifierStepCountType* type) {
  ChangeCodeRow(GetQuantifierRecord()->GetStepCountType(), type, &CDBCFQuantifierSettings::SetStepCountType,
                "StepCountType");
}

void CQZCFQuantifierSettings::SetStepSizeType(CDBCFQuantifierStepSizeType* type) {
  ChangeCodeRow(GetQuantifierRecord()->GetStepSizeType(), type, &CDBCFQuantifierSettings::SetStepSizeType,
                "StepSizeType");
}

void CQZCFQuantifierSettings::WriteSurveyLine(COutputASCII& report) const {
  const CDBCFQuantifierSettings* row = GetQuantifierRecord();
  report.AddLine2(GetName(),
                  GetRangeText() + " " + CodeShortName(row->GetCompareType()) + " " +
                      FormatDouble(row->GetValuePar(), 2) + " " + GetThresholdUnitName(),
                  1);
}

// The name is compared without regard to case. Other names go on to CDBWrap.
bool CQZCFQuantifierSettings::GetTagValue(std::string& text, std::string_view name) {
  if (EqualsNoCase(name, "CFQuantifierStep")) {
    text = IsCFStepType(GetTypeID()) ? "A" : "N";
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

} // namespace zelkor
