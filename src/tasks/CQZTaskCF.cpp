#include "tasks/CQZTaskCF.h"

#include <utility>

#include "model/CTagQZObjectArrayMap.h"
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

CSortQZCFCedentSettingsOrderArray& CQZTaskCF::GetCedentList(int32_t) { return m_cedents; }

bool CQZTaskCF::Add() {
  return AddTask({[this] { return AddProcedureRow(); }, [this] { return AddDefaultDefinition(); }});
}

bool CQZTaskCF::AddDefaultDefinition() {
  if (!AddDefaultBag(kCFConditionCedent, -1) || AddDefaultPartialCedent(kCFConditionCedent, "Default Partial Cedent", -1) == nullptr)
    return false;
  auto cedent = std::make_unique<CQZCFCedentSettings>(this, FindDBCedentType(kCFAttributeCedent), 0, "Attributes", -1);
  if (!cedent->Add())
    return false;
  (void)cedent.release(); // registered: the cedent list owns it
  if (IsDerived())
    return true;
  return AddDefaultQuantifier(kCFSum, kCFValueAbs, 20.0) &&
         AddDefaultQuantifier(kCFMax, kCFValueRelCondition, 90.0, kCFStepCountRelRange);
}

bool CQZTaskCF::AddDefaultQuantifier(int32_t typeID, int32_t valueTypeID, double valuePar, int32_t stepCountTypeID) {
  auto settings = std::make_unique<CQZCFQuantifierSettings>(
      this, FindDBCFQuantifierType(typeID),
      FindCodeRow(kTsCompareType.typeCode, static_cast<int32_t>(CompareType::GreaterOrEqual)),
      FindDBRow<CDBCFQuantifierValueType>(valueTypeID, GetGlobalMetabaseTables()), 0, 0);
  settings->GetQuantifierRecord()->SetValuePar(valuePar);
  if (!settings->Add())
    return false;
  CQZCFQuantifierSettings* added = settings.release(); // registered: the quantifier list owns it
  if (stepCountTypeID == -1)
    return true;
  added->SetStepCountType(FindDBCFQuantifierStepCountType(stepCountTypeID));
  return added->Save();
}

bool CQZTaskCF::Remove() {
  return RemoveDefinition([this] { return RemoveAll(m_cedents); });
}

bool CQZTaskCF::GetTagArray(TagArray*& array, std::string_view name) {
  if (CQZTaskTop::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZTaskCF.Array");
  (void)map.Add("CFAntecedentD", &m_cedents);
  (void)map.Add("Quantifier", &GetQuantifiers());
  return map.Lookup(name, array);
}

bool CQZTaskCF::LinkDefinition() {
  CDBTaskCF* row = GetProcedureRecord();
  if (row != nullptr && !CQZCFCedentSettings::LoadForTask(*this, row->Cedents()))
    return false;
  return IsDerived() || CQZCFQuantifierSettings::LoadForTask(*this);
}

bool CQZTaskCF::LinkAfterLoad() {
  CDBTaskCF* row = GetProcedureRecord();
  if (row != nullptr && !CQZCFCedentSettings::LoadForTask(*this, row->Cedents()))
    return false;
  return CQZTaskTop::LinkAfterLoad() && (IsDerived() || CQZCFQuantifierSettings::LoadForTask(*this));
}

std::unique_ptr<CQZTask> CQZTaskCF::Clone() {
  auto copy = std::unique_ptr<CQZTaskCF>(new CQZTaskCF(GetTaskRecord()->Clone()));
  CQZTaskCF* target = copy.get();
  const CreationSteps steps =
      copy->CloneSteps(*this, [target] { return target->LinkCedentSettings() && target->LinkDefinition(); });
  return FinishClone(std::move(copy), steps);
}

bool CQZTaskCF::RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) {
  return m_cedents.RebindToMatrix(matrix, report);
}

bool CQZTaskCF::RenumberSettingsOrder() {
  const bool cedents = m_cedents.RenumberOrder();
  return GetQuantifiers().RenumberOrder() && cedents;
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

void CQZTaskCF::WriteQuantifierSurvey(COutputASCII& report) const {
  report.AddLine("Survey of CF-Quantifiers");
  for (const CQZCFQuantifierSettings* settings : GetQuantifiers().Snapshot())
    settings->WriteSurveyLine(report);
  report.AddEmptyLine();
}

int32_t CQZTaskCF::GetAttributeOccurrence(const CQZFTLiteralSettings* literal) const {
  const int32_t occurrence = CQZTask::GetAttributeOccurrence(literal);
  if (occurrence < 0)
    return occurrence;
  return occurrence + m_cedents.CountAttribute(literal->GetAttribute());
}

} // namespace zelkor
