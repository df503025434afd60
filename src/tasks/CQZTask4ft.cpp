/*
 * Builds, copies, presets and reports a task whose settings sit partly in the task row and partly
 * in a procedure row. Creation hands AddTask two steps, first the procedure row and then the
 * default bags, partial cedents and quantifiers. The preset methods extend the base class ones
 * with two switches of the procedure row, and the report reads both rows. That row may be null, so
 * each method here that reads it has a fallback.
 */
#include "tasks/CQZTask4ft.h"

#include <utility>

#include "core/values/Numbers.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

constexpr int32_t kAntecedent = static_cast<int32_t>(CedentType::Antecedent);
constexpr int32_t kSuccedent = static_cast<int32_t>(CedentType::Succedent);
constexpr int32_t kCondition = static_cast<int32_t>(CedentType::Condition);
constexpr int32_t kBase = static_cast<int32_t>(QuantifierType::BASE);
constexpr int32_t kPImplication = static_cast<int32_t>(QuantifierType::PImplication);

} // namespace

CQZTask4ft::CQZTask4ft(CDBTask* record) : CQZTaskFT(record) {}

CQZTask4ft::CQZTask4ft(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
    : CQZTaskFT(name, FindDBTaskSubType(kTaskSubType), group, matrix) {}

CQZTask4ft::CQZTask4ft(std::unique_ptr<CDBTask> record) : CQZTaskFT(std::move(record)) {}

bool CQZTask4ft::Add() {
  return AddTask({[this] { return AddProcedureRow(); }, [this] { return AddDefaultDefinition(); }});
}

// The && chain runs left to right and stops at the first step that fails, so later cedents and
// quantifiers are not attempted. Nothing is undone here; the false result goes back to AddTask.
// Only the succedent gets 1 as its last argument, for both bag and partial cedent.
bool CQZTask4ft::AddDefaultDefinition() {
  const std::string name = "Default Partial Cedent";
  return AddDefaultBag(kCondition, 0) && AddDefaultBag(kAntecedent, 0) && AddDefaultBag(kSuccedent, 1) &&
         AddDefaultPartialCedent(kAntecedent, name, 0) != nullptr &&
         AddDefaultPartialCedent(kSuccedent, name, 1) != nullptr &&
         AddDefaultPartialCedent(kCondition, name, 0) != nullptr && AddDefaultQuantifier(kBase) &&
         AddDefaultQuantifier(kPImplication);
}

CQZTask* CQZTask4ft::Clone() {
  // Plain new is used because this constructor is protected and std::make_unique could not call
  // it.
  auto copy = std::unique_ptr<CQZTask4ft>(new CQZTask4ft(GetTaskRecord()->Clone()));
  // The steps are taken before copy is moved from. Within one call the argument order is not
  // fixed, so copy could already be null when CloneSteps is called.
  const CreationSteps steps = copy->CloneSteps(*this);
  return FinishClone(std::move(copy), steps);
}

// Both switches must be on: with 100A on and 100S off, neither this preset nor the prime-rule one
// matches. Without a procedure row both tests give false.
bool CQZTask4ft::IsAllExtensionsPreset() const {
  const CDBTaskFT* row = GetProcedureRecord();
  return CQZTaskFT::IsAllExtensionsPreset() && row != nullptr && row->GetProlong100A() && row->GetProlong100S();
}

void CQZTask4ft::SetAllExtensionsPreset() {
  CQZTaskFT::SetAllExtensionsPreset();
  // Without a procedure row only the base part is set, and IsAllExtensionsPreset still answers
  // false afterwards.
  if (CDBTaskFT* row = GetProcedureRecord())
    row->SetProlong100(true, true);
}

bool CQZTask4ft::IsPrimeRulesPreset() const {
  const CDBTaskFT* row = GetProcedureRecord();
  return CQZTaskFT::IsPrimeRulesPreset() && row != nullptr && !row->GetProlong100A() && !row->GetProlong100S();
}

void CQZTask4ft::SetPrimeRulesPreset() {
  CQZTaskFT::SetPrimeRulesPreset();
  if (CDBTaskFT* row = GetProcedureRecord())
    row->SetProlong100(false, false);
}

void CQZTask4ft::WriteTaskParameters(COutputASCII& report) {
  WriteCedentSurveys(report);
  report.AddLine("Survey of 4ft-quantifiers");
  report.AddLine("4ft-quantifiers and their parameters");
  for (const CQZFTQuantifierSettings* settings : GetQuantifiers().Snapshot())
    settings->WriteSurveyLine(report);
  report.AddEmptyLine();

  const CDBTask::ExtensionSwitches switches = GetTaskRecord()->GetExtensionSwitches();
  const CDBTaskFT* row = GetProcedureRecord();
  report.AddLine("Task parameters");
  report.AddEmptyLine();
  // The first five flags come from the task row, the last three from the procedure row, where a
  // null row counts as false.
  const std::pair<const char*, bool> flags[] = {
      {"Prime-rule test enabled: ", switches.primeCheck},
      {"Check minimal length for prime-rule filtering: ", switches.primeCheckMinLen},
      {"Include same-length extensions of coefficients: ", switches.includeSameFreqExtensionCoefficient},
      {"Include same-length extensions of cedents: ", switches.includeSameFreqExtensionLiteral},
      {"Include worse extensions of condition: ", switches.includeWorseExtensionCondition},
      {"Include worse extensions of antecedent: ", row != nullptr && row->GetProlong100A()},
      {"Include succedent extensions of 100% implications: ", row != nullptr && row->GetProlong100S()},
      {"Include symetric hypotheses: ", row != nullptr && row->GetIncludeSymetric()},
  };
  for (const auto& [label, flag] : flags)
    report.AddIndentedLine(std::string(label) + YesNoText(flag), 1);
  report.AddEmptyLine();
  // A null row or a row with no missings type leaves the label with nothing after it.
  const CDBObjectList* missings = row == nullptr ? nullptr : row->GetMissingsType();
  report.AddIndentedLine("Processing of missing information: " + (missings == nullptr ? "" : missings->GetName()), 1);
  report.AddEmptyLine();
}

} // namespace zelkor
