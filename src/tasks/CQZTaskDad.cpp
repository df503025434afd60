/*
 * Builds, links, copies and reports a task that shares the procedure row and cedent lists of
 * CQZTaskFT but sets its own defaults. Creation adds bags, partial cedents and a single
 * quantifier, then adjusts the succedent length. Linking after a load adjusts the condition length
 * instead. Both adjustments, and the report, look only at the first partial cedent of a type.
 */
#include "tasks/CQZTaskDad.h"

#include <utility>

#include "core/values/Numbers.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

constexpr int32_t kAntecedentCedentType = static_cast<int32_t>(CedentType::Antecedent);
constexpr int32_t kSuccedentCedentType = static_cast<int32_t>(CedentType::Succedent);
constexpr int32_t kConditionCedentType = static_cast<int32_t>(CedentType::Condition);

std::string CedentTypeName(int32_t cedentTypeID) {
  const CDBCedentType* type = FindDBCedentType(cedentTypeID);
  return type == nullptr ? std::string() : type->GetName();
}

// Gives null for an empty list, so callers must test the result. Later partial cedents of the type
// are ignored.
CDBFTCedentSettings* FirstPartialCedentRow(CQZTask& task, int32_t cedentTypeID) {
  const CSortQZFTCedentSettingsOrderArray& list = task.GetCedentSettingsArray(cedentTypeID);
  return list.IsEmpty() ? nullptr : static_cast<CQZFTCedentSettings*>(list.GetAt(0))->GetCedentRecord();
}

} // namespace

CQZTaskDad::CQZTaskDad(CDBTask* record) : CQZTaskFT(record) {}

CQZTaskDad::CQZTaskDad(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
    : CQZTaskFT(name, FindDBTaskSubType(kTaskSubType), group, matrix) {}

CQZTaskDad::CQZTaskDad(std::unique_ptr<CDBTask> record) : CQZTaskFT(std::move(record)) {}

bool CQZTaskDad::Add() {
  return AddTask({[this] { return AddProcedureRow(); }, [this] { return AddDefaultDefinition(); }});
}

bool CQZTaskDad::AddDefaultDefinition() {
  if (!AddDefaultBag(kConditionCedentType, 0) || !AddDefaultBag(kAntecedentCedentType, 0) || !AddDefaultBag(kSuccedentCedentType, 1))
    return false;
  // Each partial cedent is named after its cedent type, or gets an empty name when the type row is
  // not found. The first failure ends the definition before the quantifier is added.
  for (const int32_t type : {kAntecedentCedentType, kSuccedentCedentType, kConditionCedentType})
    if (AddDefaultPartialCedent(type, CedentTypeName(type), 0) == nullptr)
      return false;
  // In memory only: the stored row keeps MinLen 0.
  if (CDBFTCedentSettings* succedent = FirstPartialCedentRow(*this, kSuccedentCedentType))
    succedent->SetLengths(1, succedent->GetMaxLen());
  // The value goes in by pointer, which lets an explicit 0.0 be told from no value; CQZTask4ft
  // adds the same quantifier type without this argument.
  const double noConfidence = 0.0;
  return AddDefaultQuantifier(static_cast<int32_t>(QuantifierType::PImplication), &noConfidence);
}

bool CQZTaskDad::LinkAfterLoad() {
  if (!CQZTaskFT::LinkAfterLoad())
    return false;
  // Whatever minimum was loaded, the first condition cedent ends with 0 and keeps its maximum: 1 -
  // 3 becomes 0 - 3. This waits for the base linking, and a failure there leaves the lengths
  // alone. A task without condition cedents still links.
  if (CDBFTCedentSettings* condition = FirstPartialCedentRow(*this, kConditionCedentType))
    condition->SetLengths(0, condition->GetMaxLen());
  return true;
}

CQZTask* CQZTaskDad::Clone() {
  // The constructor is protected, so std::make_unique cannot be used.
  auto copy = std::unique_ptr<CQZTaskDad>(new CQZTaskDad(GetTaskRecord()->Clone()));
  // Must precede the move below, which empties copy.
  const CreationSteps steps = copy->CloneSteps(*this);
  return FinishClone(std::move(copy), steps);
}

void CQZTaskDad::WriteTaskParameters(COutputASCII& report) {
  WriteCedentSurveys(report);
  report.AddEmptyLine();
  const CDBTaskFT* row = GetProcedureRecord();
  const CDBFTCedentSettings* antecedent = FirstPartialCedentRow(*this, kAntecedentCedentType);
  report.AddLine("Task parameters");
  report.AddEmptyLine();
  // Without an antecedent cedent the line reads 0 - 0.
  report.AddIndentedLine("Length of antecedent: " + std::to_string(antecedent == nullptr ? 0 : antecedent->GetMinLen()) +
                             " - " + std::to_string(antecedent == nullptr ? 0 : antecedent->GetMaxLen()),
                         1);
  report.AddEmptyLine();
  report.AddIndentedLine("Perform Chi-square test: " + YesNoText(row != nullptr && row->GetPerformTest()), 1);
  // Stored as a fraction and shown as a percentage, so 0.05 appears as 5 %. The bandwidth below is
  // scaled the same way.
  report.AddIndentedLine(
      "Significance level: " + FormatDouble(row == nullptr ? 0.0 : row->GetParamChiAlpha() * 100.0, 1) + " %", 1);
  report.AddEmptyLine();
  report.AddIndentedLine(
      "Uncertainity bandwidth: 50 % +/- " + FormatDouble(row == nullptr ? 0.0 : row->GetParamBand() * 100.0, 1) + " %",
      1);
  // This line and the next print fields that CQZTask4ft reports under other labels: the symmetric
  // hypotheses switch and the antecedent extension switch. Changing what either field means
  // affects both reports.
  report.AddIndentedLine("Insert default rule: " + YesNoText(row != nullptr && row->GetIncludeSymetric()), 1);
  report.AddIndentedLine("Include extensions of 100% implications: " + YesNoText(row != nullptr && row->GetProlong100A()),
                         1);
  report.AddEmptyLine();
}

} // namespace zelkor
