/*
 * Evaluates a 4ft quantifier setting on a four-fold table and translates its threshold and second
 * parameter to and from the columns its type reads. For values, GetParams copies the row into a
 * plain struct that goes to the shared compute functions; just the frequency-difference types also
 * need a histogram and category cards. SetThresholds writes the columns that ThresholdText and
 * SignificanceLevelText read back. All three choose by type number through the predicates below,
 * so a change to one side has to be matched on the other. The list functions at the end combine or
 * filter settings.
 */
#include "tasks/CQZFTQuantifierSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZStoredPattern.h"
#include "schema/description/CDBStoredPattern.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTaskFT.h"
#include "tasks/AttributeCards.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskFT.h"
#include "tasks/TaskQuantifierSettingsImpl.h"

namespace zelkor {

// The header declares this instantiation extern, so other files that include it link to the
// members generated here from TaskQuantifierSettingsImpl.h.
template class TaskQuantifierSettings<CQZFTQuantifierSettings, CQZTaskFT, CDBFTQuantifierSettings>;

namespace {

using FTType = QuantifierType;

constexpr int32_t TypeNumber(FTType type) { return static_cast<int32_t>(type); }

// Parameter positions of UsedParams.
constexpr size_t kPositionP = 0;
constexpr size_t kPositionAlfa = 2;
constexpr size_t kPositionDelta = 4;

// Both ends are included. The ranges rest on the numeric order of QuantifierType: an enumerator
// numbered between first and last joins the group without any change here.
bool InRange(int32_t t, FTType first, FTType last) { return t >= TypeNumber(first) && t <= TypeNumber(last); }

// The lift-based types, whose threshold is ParamDelta.
bool IsLiftType(int32_t t) {
  return t == TypeNumber(FTType::AboveAverage) || t == TypeNumber(FTType::BelowAverage) ||
         t == TypeNumber(FTType::AverageDifference) || t == TypeNumber(FTType::OAD);
}

bool IsCountFTType(int32_t t) { return t == TypeNumber(FTType::BASE) || t == TypeNumber(FTType::CEIL); }

bool IsFrequencyType(int32_t t) { return InRange(t, FTType::afrequency, FTType::Max); }

// The frequency-difference and two-cell types keep their threshold in
// ValuePar, the column their value is compared with.
bool KeepsThresholdInValuePar(int32_t t) {
  return IsFreqDiffType(t) || t == TypeNumber(FTType::adfrequency) || t == TypeNumber(FTType::bcfrequency);
}

// The types whose template threshold follows UsedParams.
bool HasParamThreshold(int32_t t) {
  // Used for showing the threshold only; SetThresholds asks UsesParam directly. The two ranges
  // leave out types that lie between them, so EQ and Support are named singly.
  return InRange(t, FTType::PImplication, FTType::DoubleUpperCriticalImplication) ||
         InRange(t, FTType::LowerCriticalEquivalence, FTType::ChiSq) || t == TypeNumber(FTType::EQ) ||
         t == TypeNumber(FTType::Support);
}

// The cast is unchecked and relies on the setting's type row really being a CDBFTQuantifierType. A
// null type stays null, which GetText and UsesParam test before using it.
CDBFTQuantifierType* TypeRowOf(const CDBFTQuantifierSettings& row) {
  return static_cast<CDBFTQuantifierType*>(row.GetQuantifierType());
}

} // namespace

// The new row is handed over in a unique_ptr, while the constructor for a loaded row passes a
// plain pointer. Without a task the row gets no task record. An offset of 1000 and a next free key
// of 12 give the key 1012.
CQZFTQuantifierSettings::CQZFTQuantifierSettings(CQZTaskFT* task, CDBObjectList* quantifierType,
                                                 CDBObjectList* compareType, CDBObjectList* valueType,
                                                 int32_t keyOffset, int32_t ord)
    : TaskQuantifierSettings(task, std::make_unique<CDBFTQuantifierSettings>(
          keyOffset + CDBFTQuantifierSettings::NewID(), task == nullptr ? nullptr : task->GetTaskRecord(),
          quantifierType, compareType, valueType, NewOrd(task, ord))) {}

CQZFTQuantifierSettings::CQZFTQuantifierSettings(CQZTaskFT* task, CDBFTQuantifierSettings* record)
    : TaskQuantifierSettings(task, record) {}



// Without a row the struct keeps its own defaults, so callers need no null test. A missing compare
// type, value type or matrix record count becomes 0.
FTQuantifierParams CQZFTQuantifierSettings::GetParams() const {
  FTQuantifierParams params;
  const CDBFTQuantifierSettings* row = GetQuantifierRecord();
  if (row == nullptr)
    return params;
  params.typeID = row->GetQuantifierTypeID();
  params.compareTypeID = row->GetCompareTypeID().value_or(0);
  params.valueTypeID = row->GetFTQuantifierValueTypeID().value_or(0);
  params.valuePar = row->GetParam(FTQuantifierParam::ValuePar);
  params.paramP = row->GetParam(FTQuantifierParam::ParamP);
  params.paramAlfa = row->GetParam(FTQuantifierParam::ParamAlfa);
  params.paramBeta = row->GetParam(FTQuantifierParam::ParamBeta);
  params.paramDelta = row->GetParam(FTQuantifierParam::ParamDelta);
  params.paramRelativ = row->GetParamRelativ();
  params.patternNormalize = row->GetPatternNormalize();
  params.histogramOnCondition = row->GetHistogramOnCondition();
  params.rows = row->GetTaskMatrixRecordCount().value_or(0);
  return params;
}

double CQZFTQuantifierSettings::ComputeValue(const CFTCetnost& table, int32_t categoryIndex,
                                             const CQZAttribute* attribute, const CKartaVlastnosti* condition) const {
  const FTQuantifierParams params = GetParams();
  // The other types depend on the table and the parameters alone, so the category index, attribute
  // and condition are ignored and no histogram or cards are built for them.
  if (!IsFreqDiffType(params.typeID))
    return ComputeFTQuantifierValue(params, table);
  // The histogram and the cards are temporaries of this call. The unique_ptrs keep them alive
  // until the value is computed, and a missing stored pattern or attribute is passed on as null.
  std::unique_ptr<CCFCetnost> pattern;
  if (GetStoredPattern() != nullptr)
    pattern = std::make_unique<CCFCetnost>(StoredPatternHistogram(*GetStoredPattern()));
  std::unique_ptr<AttributeCards> cards;
  if (attribute != nullptr)
    cards = std::make_unique<AttributeCards>(*attribute);
  return ComputeFTQuantifierValue(params, table, categoryIndex, pattern.get(), cards.get(), condition);
}

int32_t CQZFTQuantifierSettings::GetMinBase() const { return ComputeFTMinBase(GetParams()); }

void CQZFTQuantifierSettings::SetDefaultParams() {
  if (CDBFTQuantifierSettings* row = GetQuantifierRecord())
    row->SetDefaultParams();
}

void CQZFTQuantifierSettings::SetRelative(bool relative) {
  CDBFTQuantifierSettings* row = GetQuantifierRecord();
  if (row == nullptr)
    return;
  CDBObjectList* valueType = FindDBFTQuantifierValueType(relative ? kFTValueRelAll : kFTValueAbs);
  // When the value type is not found or is already set, the row's value type and the change text
  // are left alone, but ParamRelativ is still written at the end.
  if (valueType != nullptr && valueType != row->GetValueType()) {
    // A setting not yet added is in no list: its row takes the value type
    // with ParamRelativ below.
    if (IsRegistered()) {
      // The order matters: the setting leaves its lists while the row still holds the old value
      // type and enters them again under the new one. With the type changed first, Unregister
      // would run against a row that no longer matches the lists it was entered in.
      Unregister();
      row->SetValueType(valueType);
      Register();
    }
    AddChangeText("ValueType", valueType->GetShortName());
  }
  row->SetParamRelativ(relative);
}

// The type decides the column, and the first matching branch wins. UsesParam is asked last, so the
// groups with a fixed column never depend on which parameters their type row reports as used.
void CQZFTQuantifierSettings::SetThresholds(double threshold, double second) {
  CDBFTQuantifierSettings* row = GetQuantifierRecord();
  if (row == nullptr)
    return;
  const int32_t t = row->GetQuantifierTypeID();
  if (IsLiftType(t)) {
    row->SetParam(FTQuantifierParam::ParamDelta, threshold);
  } else if (IsCountFTType(t)) {
    const int32_t valueType = row->GetFTQuantifierValueTypeID().value_or(0);
    const bool relative = valueType == kFTValueRelCondition || valueType == kFTValueRelAll ||
                          valueType == kFTValueRelFrequencyMax;
    // A relative threshold arrives as a fraction and is stored as a percentage: 0.05 becomes 5 in
    // ParamBeta. An absolute one, such as 50 rows, goes unchanged to ParamAlfa.
    row->SetParam(relative ? FTQuantifierParam::ParamBeta : FTQuantifierParam::ParamAlfa,
                  relative ? threshold * 100.0 : threshold);
    // Keeps ParamRelativ in step with the column just filled, since ThresholdText uses that flag
    // to choose between the relative threshold and ParamAlfa.
    SetRelative(relative);
  } else if (IsFrequencyType(t) || KeepsThresholdInValuePar(t)) {
    row->SetParam(FTQuantifierParam::ValuePar, threshold);
  } else if (UsesParam(kPositionP)) {
    row->SetParam(FTQuantifierParam::ParamP, threshold);
  }
  // Types numbered from AboveAverage to OAD take no second parameter. For the lift types this also
  // keeps it from overwriting the threshold just stored in ParamDelta. Support is exempt wherever
  // its number lies.
  const bool takesSecond = t == TypeNumber(FTType::Support) || !InRange(t, FTType::AboveAverage, FTType::OAD);
  if (takesSecond) {
    // Alfa has precedence, and Delta is filled only when the type does not use Alfa.
    // SignificanceLevelText looks in the same order.
    if (UsesParam(kPositionAlfa))
      row->SetParam(FTQuantifierParam::ParamAlfa, second);
    else if (UsesParam(kPositionDelta))
      row->SetParam(FTQuantifierParam::ParamDelta, second);
  }
  AddChangeDouble("ParamValue.Threshold", threshold);
}

std::string CQZFTQuantifierSettings::GetText() const {
  const CDBFTQuantifierSettings* row = GetQuantifierRecord();
  if (row == nullptr || TypeRowOf(*row) == nullptr)
    return {};
  return TypeRowOf(*row)->FormatQuantifier(*row);
}

void CQZFTQuantifierSettings::WriteSurveyLine(COutputASCII& report) const { report.AddLine2(GetName(), GetText(), 1); }

// The type row is given the setting's row as well, so the answer may differ between settings of
// one type. The position is not checked here and must be one of the constants above. Without a row
// or type, no parameter counts as used.
bool CQZFTQuantifierSettings::UsesParam(size_t position) const {
  const CDBFTQuantifierSettings* row = GetQuantifierRecord();
  if (row == nullptr || TypeRowOf(*row) == nullptr)
    return false;
  return TypeRowOf(*row)->GetUsedParams(row)[position];
}

// Needs a setting with a row, which GetTagValue checks before calling. The type groups are tested
// in turn, and a type that belongs to none of them falls through to ValuePar.
std::string CQZFTQuantifierSettings::ThresholdText() const {
  const CDBFTQuantifierSettings* row = GetQuantifierRecord();
  const int32_t t = row->GetQuantifierTypeID();
  auto number = [](double value) { return FormatDouble(value, 6); };
  if (HasParamThreshold(t)) {
    // ParamP is the threshold when the type uses it. Otherwise ParamAlfa serves, and a type using
    // neither shows "N/A".
    if (UsesParam(kPositionP))
      return number(row->GetParam(FTQuantifierParam::ParamP));
    if (UsesParam(kPositionAlfa))
      return number(row->GetParam(FTQuantifierParam::ParamAlfa));
    return "N/A";
  }
  if (IsLiftType(t))
    return number(row->GetParam(FTQuantifierParam::ParamDelta));
  // A relative threshold is worked out by the row from the matrix record count, with 0 for an
  // unknown count; an absolute one is shown as stored.
  if (IsCountFTType(t))
    return number(row->GetParamRelativ() ? row->GetRelativeThreshold(row->GetTaskMatrixRecordCount().value_or(0))
                                         : row->GetParam(FTQuantifierParam::ParamAlfa));
  // p-Equivalence keeps its threshold in ParamP, as its parameter text shows.
  if (t == TypeNumber(FTType::PEquivalence))
    return number(row->GetParam(FTQuantifierParam::ParamP));
  // Covers the frequency, frequency-difference and two-cell types, for which SetThresholds writes
  // ValuePar.
  return number(row->GetParam(FTQuantifierParam::ValuePar));
}

std::string CQZFTQuantifierSettings::SignificanceLevelText() const {
  const CDBFTQuantifierSettings* row = GetQuantifierRecord();
  const int32_t t = row->GetQuantifierTypeID();
  // Lift types keep their threshold in ParamDelta and count types may keep theirs in ParamAlfa.
  // Leaving early stops that threshold from being shown as a significance level.
  if (IsLiftType(t) || IsCountFTType(t))
    return "N/A";
  if (UsesParam(kPositionAlfa))
    return FormatDouble(row->GetParam(FTQuantifierParam::ParamAlfa), 6);
  if (UsesParam(kPositionDelta))
    return FormatDouble(row->GetParam(FTQuantifierParam::ParamDelta), 6);
  return "N/A";
}

// The three names are matched without regard to case and answered only when there is a row, which
// the text helpers rely on. Everything else goes to CDBWrap.
bool CQZFTQuantifierSettings::GetTagValue(std::string& text, std::string_view name) {
  if (GetQuantifierRecord() != nullptr) {
    if (EqualsNoCase(name, "Extended")) {
      text = IsFrequencyType(GetTypeID()) ? "Y" : "N";
      return true;
    }
    if (EqualsNoCase(name, "Threshold")) {
      text = ThresholdText();
      return true;
    }
    if (EqualsNoCase(name, "SignificanceLevel")) {
      text = SignificanceLevelText();
      return true;
    }
  }
  return CDBWrap::GetTagValue(text, name);
}

// A table has to reach the least a-frequency of every setting, so the largest one decides: 10, 50
// and 20 give 50.
int32_t CQZFTQuantifierSettingsArray::GetMinBase() const {
  int32_t base = 0;
  for (const CQZFTQuantifierSettings* setting : *this)
    base = std::max(base, setting->GetMinBase());
  return base;
}

// Appends without clearing, so the result is also true when the list already held settings and
// nothing matched. Types are compared by row pointer, not by ID.
bool CQZFTQuantifierSettingsArray::CollectByType(const CSortQZFTQuantifierSettingsOrderArray& source,
                                                 const CDBObjectList* quantifierType) {
  for (CQZFTQuantifierSettings* setting : source.Snapshot())
    if (quantifierType == nullptr || setting->GetQuantifierRecord()->GetQuantifierType() == quantifierType)
      Append(setting);
  return !IsEmpty();
}

// The same maximum as in the borrowing list, taken over the task's own ordered settings.
int32_t GetMinBase(const CSortQZFTQuantifierSettingsOrderArray& settings) {
  int32_t base = 0;
  for (const CQZFTQuantifierSettings* setting : settings.Snapshot())
    base = std::max(base, setting->GetMinBase());
  return base;
}

} // namespace zelkor
