/*
 * Supplies the cedent and quantifier steps that DefinitionTask needs for a CF task, and also
 * serves as the base of a derived task. The condition lives in the inherited cedent settings,
 * while the attribute cedents live in m_cedents, which linking, counting, surveys and tag arrays
 * all use. A derived task shares the cedent part but gets no CF quantifiers by default.
 */
#include "tasks/CQZTaskCF.h"

#include <utility>

#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTLiteralSettings.h"

namespace zelkor {

namespace {

constexpr int32_t kCFConditionCedent = static_cast<int32_t>(CedentType::Condition);
constexpr int32_t kCFAttributeCedent = static_cast<int32_t>(CedentType::CFAttribute);
constexpr int32_t kCFSum = 1;
constexpr int32_t kCFMax = 3;

} // namespace

CQZTaskCF::CQZTaskCF(CDBTask* record, bool derived) : DefinitionTask(record, derived) {}

CQZTaskCF::CQZTaskCF(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix, bool derived,
                     int32_t taskSubTypeID)
    : DefinitionTask(name, group, matrix, derived, taskSubTypeID) {}

CQZTaskCF::CQZTaskCF(std::unique_ptr<CDBTask> record, bool derived)
    : DefinitionTask(std::move(record), derived) {}

// The type argument is ignored, so a caller gets the same list whatever cedent type it passes.
CSortQZCFCedentSettingsOrderArray& CQZTaskCF::GetCedentList(int32_t) { return m_cedents; }

bool CQZTaskCF::AddDefaultDefinition() {
  if (!AddDefaultBag(kCFConditionCedent, -1) || AddDefaultPartialCedent(kCFConditionCedent, "Default Partial Cedent", -1) == nullptr)
    return false;
  if (AddAndHandOver(std::make_unique<CQZCFCedentSettings>(this, FindDBCedentType(kCFAttributeCedent), 0, "Attributes",
                                                           -1)) == nullptr)
    return false;
  // A derived task stops here with its condition and cedent in place. CQZTaskDC reaches this
  // through AddAttributeCedents.
  if (IsDerived())
    return true;
  return AddDefaultQuantifier(kCFSum, kCFValueAbs, 20.0) &&
         AddDefaultQuantifier(kCFMax, kCFValueRelCondition, 90.0, kCFStepCountRelRange);
}

// Every default quantifier compares with GreaterOrEqual. Sum passes 20.0 and leaves the step count
// type at -1, so it ends after the add; Max passes 90.0 with a step count type and goes on to a
// second save.
bool CQZTaskCF::AddDefaultQuantifier(int32_t typeID, int32_t valueTypeID, double valuePar, int32_t stepCountTypeID) {
  auto settings = std::make_unique<CQZCFQuantifierSettings>(
      this, FindDBCFQuantifierType(typeID),
      FindCodeRow(kTsCompareType.typeCode, static_cast<int32_t>(CompareType::GreaterOrEqual)),
      FindDBRow<CDBCFQuantifierValueType>(valueTypeID, GetGlobalMetabaseTables()), 0, 0);
  // Set before the add, so the value needs no save of its own.
  settings->GetQuantifierRecord()->SetValuePar(valuePar);
  CQZCFQuantifierSettings* added = AddAndHandOver(std::move(settings));
  if (added == nullptr)
    return false;
  if (stepCountTypeID == -1)
    return true;
  // This changes a quantifier that has already been added, hence the explicit Save, whose failure
  // fails the whole definition.
  added->SetStepCountType(FindDBCFQuantifierStepCountType(stepCountTypeID));
  return added->Save();
}

void CQZTaskCF::WriteTaskParameters(COutputASCII& report) {
  m_cedents.WriteSurvey(report, "Survey of attributes");
  report.AddEmptyLine();
  if (HasCondition()) {
    GetCedentSettingsArray(kCFConditionCedent).WriteSurvey(report, "Survey of condition attributes");
    report.AddEmptyLine();
  }
  WriteQuantifierSurvey(report);
}

bool CQZTaskCF::LinkCedents() {
  CDBTaskCF* row = GetProcedureRecord();
  // No procedure row counts as success with no cedents to load; CQZTaskDC treats the same case as
  // failure.
  return row == nullptr || CQZCFCedentSettings::LoadForTask(*this, row->Cedents());
}

int32_t CQZTaskCF::CountCedentAttribute(const CQZFTLiteralSettings* literal) const {
  return m_cedents.CountAttribute(literal->GetAttribute());
}

void CQZTaskCF::AddCedentTagArrays(CTagQZObjectArrayMap& map) {
  (void)map.Add("CFAntecedentD", &m_cedents); // always true
}

} // namespace zelkor
