/*
 * Computes the value of a K x L quantifier on a contingency table and describes its range for the
 * survey report. ComputeValue starts from GetParams and then splits: pattern types get the table
 * as it is, along with the stored pattern, category cards and a fallback size, while the other
 * types get a table already transformed by the table value type. The report line is built
 * separately, straight from the row's columns.
 */
#include "tasks/CQZKLQuantifierSettings.h"

#include <memory>

#include "core/values/Numbers.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZStoredPattern.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskKL.h"
#include "tasks/AttributeCards.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskKL.h"
#include "tasks/TaskQuantifierSettingsImpl.h"

namespace zelkor {

template class TaskQuantifierSettings<CQZKLQuantifierSettings, CQZTaskKL, CDBKLQuantifierSettings>;

namespace {

// Lets GetParams turn an unset code row into a number; all its calls pass 0 as the fallback.
int32_t KLCodeID(const CDBObjectList* row, int32_t fallback) { return row == nullptr ? fallback : row->GetID(); }

std::string KLCodeText(const CDBObjectList* row, bool shortName) {
  if (row == nullptr)
    return {};
  return shortName ? row->GetShortName() : row->GetName();
}

// The categories of the first literal's attribute in the list, 10 without one.
int32_t FirstLiteralCategories(const CSortQZKLCedentSettingsOrderArray& cedents) {
  const CQZKLLiteralSettings* literal = cedents.GetFirstLiteral();
  const CQZAttribute* attribute = literal == nullptr ? nullptr : literal->GetAttribute();
  // Here -1 stands for a missing literal or attribute, and a count of -1 from the attribute itself
  // is treated alike: both give 10. A count of 0 is returned as it is.
  const int32_t count = attribute == nullptr ? -1 : attribute->GetCategoryCount();
  return count == -1 ? 10 : count;
}

} // namespace

CQZKLQuantifierSettings::CQZKLQuantifierSettings(CQZTaskKL* task, CDBKLQuantifierType* quantifierType,
                                                 CDBObjectList* compareType, CDBKLQuantifierValueType* valueType,
                                                 int32_t keyOffset, int32_t ord)
    : TaskQuantifierSettings(task, std::make_unique<CDBKLQuantifierSettings>(
          keyOffset + CDBKLQuantifierSettings::NewID(), task == nullptr ? nullptr : task->GetTaskRecord(),
          quantifierType, compareType, valueType, NewOrd(task, ord))) {}

CQZKLQuantifierSettings::CQZKLQuantifierSettings(CQZTaskKL* task, CDBKLQuantifierSettings* record)
    : TaskQuantifierSettings(task, record) {}



// Without a row the struct keeps its defaults. The bounds are copied as stored, signs included,
// because a negative bound means a percentage.
KLQuantifierParams CQZKLQuantifierSettings::GetParams() const {
  KLQuantifierParams params;
  const CDBKLQuantifierSettings* row = GetQuantifierRecord();
  if (row == nullptr)
    return params;
  params.typeID = KLCodeID(row->GetQuantifierType(), 0);
  params.tableValueTypeID = KLCodeID(row->GetKLTableValueType(), 0);
  params.valueTypeID = KLCodeID(row->GetValueType(), 0);
  params.fromRow = row->GetFromRow();
  params.fromCol = row->GetFromCol();
  params.toRow = row->GetToRow();
  params.toCol = row->GetToCol();
  params.patternNormalize = row->GetPatternNormalize();
  params.kendallAbsolute = row->GetKendalAbsValueTauB();
  params.rows = GetMatrixRecordCount();
  return params;
}

// Rows and columns are sized independently: a row attribute with 4 categories and no column
// literal give {4, 10}.
std::pair<int32_t, int32_t> CQZKLQuantifierSettings::FallbackPatternSize() const {
  if (GetTask() == nullptr)
    return {10, 10};
  return {FirstLiteralCategories(GetTask()->GetRowCedents()), FirstLiteralCategories(GetTask()->GetColumnCedents())};
}

double CQZKLQuantifierSettings::ComputeValue(const CKLCetnost& table, const CQZAttribute* rowAttribute,
                                             const CQZAttribute* colAttribute) const {
  const KLQuantifierParams params = GetParams();
  // Types that use no pattern are computed from the transformed table, with an empty CKLCetnost in
  // the pattern's place. Attributes and fallback size play no part for them.
  if (!IsKLPatternType(params.typeID))
    return ComputeKLQuantifierValue(params, TransformKLTable(params.tableValueTypeID, table), CKLCetnost());
  // Points into the stored pattern's table, so the pattern has to stay in place until the value is
  // computed. Null means that none is stored.
  const CKLCetnost* stored = GetStoredPattern() == nullptr ? nullptr : &GetStoredPattern()->GetTable();
  std::unique_ptr<AttributeCards> rows;
  std::unique_ptr<AttributeCards> cols;
  if (rowAttribute != nullptr)
    rows = std::make_unique<AttributeCards>(*rowAttribute);
  if (colAttribute != nullptr)
    cols = std::make_unique<AttributeCards>(*colAttribute);
  const auto [zeroRows, zeroCols] = FallbackPatternSize();
  return ComputeKLQuantifierValue(params, table, stored, rows.get(), cols.get(), zeroRows, zeroCols);
}

std::string CQZKLQuantifierSettings::GetRangeText() const {
  const CDBKLQuantifierSettings* row = GetQuantifierRecord();
  const int32_t bounds[] = {row->GetFromRow(), row->GetFromCol(), row->GetToRow(), row->GetToCol()};
  // From 0:0 to -100:-100 is the whole table written as percentages, so it gets a word instead of
  // numbers.
  if (bounds[0] == 0 && bounds[1] == 0 && bounds[2] == -100 && bounds[3] == -100)
    return "all";
  // The column bounds decide the unit for all four numbers, so row and column bounds have to be
  // stored in the same unit.
  const bool percent = bounds[1] < 0 || bounds[3] < 0;
  // Percentages are stored negated and indexes from 0. Bounds 0, 0, -50, -100 give "0:0..50:100
  // %", while 0, 1, 2, 3 give "1:2..3:4".
  auto shown = [percent](int32_t bound) { return std::to_string(percent ? -bound : bound + 1); };
  return shown(bounds[0]) + ":" + shown(bounds[1]) + ".." + shown(bounds[2]) + ":" + shown(bounds[3]) +
         (percent ? " %" : "");
}

// Needs a setting with a row, which GetRangeText reads as well. A missing compare or value type
// adds an empty text, leaving just the blanks around it.
void CQZKLQuantifierSettings::WriteSurveyLine(COutputASCII& report) const {
  const CDBKLQuantifierSettings* row = GetQuantifierRecord();
  report.AddLine2(GetName(),
                  GetRangeText() + " " + KLCodeText(row->GetCompareType(), true) + " " +
                      FormatDouble(row->GetValuePar(), 2) + " " + KLCodeText(row->GetValueType(), false),
                  1);
}

} // namespace zelkor
