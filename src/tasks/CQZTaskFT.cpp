/*
 * Keeps the 4ft quantifier settings in step with their task through adding, loading, cloning,
 * refreshing and removal, and answers template tags computed from them. Loading and cloning fill
 * the quantifier list through the same LoadForTask call, after the cedent settings are linked.
 * Derived classes build their default definition with AddDefaultQuantifier and print cedents with
 * WriteCedentSurveys, since this base supplies no default definition itself.
 */
#include "tasks/CQZTaskFT.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "tasks/COutputASCII.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"
#include "schema/tasks/TaskProcedure.h"

namespace zelkor {

namespace {

constexpr int32_t kPImplicationType = static_cast<int32_t>(QuantifierType::PImplication);
constexpr int32_t kSupportType = static_cast<int32_t>(QuantifierType::Support);
constexpr int32_t kBaseType = static_cast<int32_t>(QuantifierType::BASE);

// The smallest of the values, "-1" without any.
std::string SmallestOrMinusOne(const std::vector<double>& values) {
  // For an empty range min_element returns the end iterator, which must not be dereferenced, so
  // this case has to leave first.
  if (values.empty())
    return "-1";
  return FormatDouble(*std::min_element(values.begin(), values.end()), 6);
}

} // namespace

CQZTaskFT::CQZTaskFT(CDBTask* record) : ProcedureRowTask(record) {}

CQZTaskFT::CQZTaskFT(const std::string& name, CDBObjectList* taskSubType, CQZTaskGroup* group, CQZDataTable* matrix)
    : ProcedureRowTask(name, taskSubType, group, matrix) {}

CQZTaskFT::CQZTaskFT(std::unique_ptr<CDBTask> record) : ProcedureRowTask(std::move(record)) {}

CQZTaskFT::~CQZTaskFT() = default;

void CQZTaskFT::WriteCedentSurveys(COutputASCII& report) {
  GetCedentSettingsArray(static_cast<int32_t>(CedentType::Antecedent))
      .WriteSurvey(report, "Survey of antecedent attributes");
  report.AddEmptyLine();
  GetCedentSettingsArray(static_cast<int32_t>(CedentType::Succedent))
      .WriteSurvey(report, "Survey of succedent attributes");
  report.AddEmptyLine();
  if (HasCondition()) {
    GetCedentSettingsArray(static_cast<int32_t>(CedentType::Condition))
        .WriteSurvey(report, "Survey of condition attributes");
    report.AddEmptyLine();
  }
}

// The second step is null because a default definition depends on the concrete task; a derived
// class can override Add and pass its own.
bool CQZTaskFT::Add() { return AddTask({[this] { return AddProcedureRow(); }, nullptr}); }

bool CQZTaskFT::Remove() {
  return RemoveWithSettings([this] { return RemoveAll(m_quantifiers); });
}

// The two computed tags are matched without regard to case and answered before the base sees the
// name. Both return true even when no quantifier fits, with "-1" as the text.
bool CQZTaskFT::GetTagValue(std::string& text, std::string_view name) {
  if (EqualsNoCase(name, "QuantifierConfidence")) {
    std::vector<double> values;
    // Other quantifier types are passed over. With p-Implications of 0.9 and 0.8 the smaller one,
    // 0.8, becomes the answer.
    for (const CQZFTQuantifierSettings* settings : m_quantifiers.Snapshot())
      if (settings->GetTypeID() == kPImplicationType)
        values.push_back(settings->GetQuantifierRecord()->GetParam(FTQuantifierParam::ParamP));
    text = SmallestOrMinusOne(values);
    return true;
  }
  if (EqualsNoCase(name, "QuantifierSupport")) {
    std::vector<double> values;
    // Support gives its parameter as it stands, while BASE is first turned into a relative
    // threshold using the matrix record count, so that both can be compared in one list. An absent
    // record count is passed as 0.
    for (const CQZFTQuantifierSettings* settings : m_quantifiers.Snapshot()) {
      const CDBFTQuantifierSettings* row = settings->GetQuantifierRecord();
      if (settings->GetTypeID() == kSupportType)
        values.push_back(row->GetParam(FTQuantifierParam::ParamP));
      else if (settings->GetTypeID() == kBaseType)
        values.push_back(row->GetRelativeThreshold(row->GetTaskMatrixRecordCount().value_or(0)));
    }
    text = SmallestOrMinusOne(values);
    return true;
  }
  return ProcedureRowTask::GetTagValue(text, name);
}

bool CQZTaskFT::GetTagArray(TagArray*& array, std::string_view name) {
  if (CQZTaskTop::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZTaskFT.Array");
  (void)map.Add("Quantifier", &m_quantifiers);
  return map.Lookup(name, array);
}

bool CQZTaskFT::LinkAfterLoad() { return CQZTaskTop::LinkAfterLoad() && CQZFTQuantifierSettings::LoadForTask(*this); }

// The namespace must be written out: inside the class the plain name finds this member, which
// takes no argument, and hides the free function.
int32_t CQZTaskFT::GetMinBase() { return zelkor::GetMinBase(m_quantifiers); }

void CQZTaskFT::RefreshGenerationStatus() {
  CQZTaskTop::RefreshGenerationStatus();
  // The state is read after the base refresh, so the test sees the refreshed row. In any other
  // state the quantifiers keep the ranges they have.
  const CDBTask* row = GetTaskRecord();
  if (row->IsSolved() || row->IsInterrupted() || row->IsFailed())
    m_quantifiers.RefreshGenerationInfo();
}

void CQZTaskFT::MergeGenerationInfo(const CQZTaskFT& other) { m_quantifiers.MergeGenerationInfo(other.m_quantifiers); }

// A pointer is used for the parameter so that null can mean "keep the type's default" while 0
// remains a value that can be passed.
bool CQZTaskFT::AddDefaultQuantifier(int32_t quantifierTypeID, const double* paramP) {
  auto settings = std::make_unique<CQZFTQuantifierSettings>(
      this, FindDBFTQuantifierType(quantifierTypeID, GetGlobalMetabaseTables()),
      FindCodeRow(kTsCompareType.typeCode, static_cast<int32_t>(CompareType::GreaterOrEqual)),
      FindDBFTQuantifierValueType(kFTValueAbs), 0, -1);
  // The defaults go in before the override, which they could otherwise overwrite, and both precede
  // the insert so that the new row is added with its final values.
  settings->SetDefaultParams();
  if (paramP != nullptr)
    settings->GetQuantifierRecord()->SetParam(FTQuantifierParam::ParamP, *paramP);
  return AddAndHandOver(std::move(settings)) != nullptr;
}

CQZTaskTop::CreationSteps CQZTaskFT::CloneSteps(CQZTaskFT& source) {
  // The lambda captures this object, so it must stay alive until the returned steps have run.
  return ProcedureRowTask::CloneSteps(
      source, [this] { return LinkCedentSettings() && CQZFTQuantifierSettings::LoadForTask(*this); });
}

} // namespace zelkor
