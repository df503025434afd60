/*
 * Defines a K x L task by a list of row cedents and a list of column cedents, plus the condition
 * and the quantifiers handled by its base classes. The private cedent methods are the hooks that
 * the DefinitionTask template reaches as a friend, and each one treats the row list before the
 * column list. A derived procedure reuses the cedent part but gets no default quantifiers here.
 */
#include "tasks/CQZTaskKL.h"

#include <utility>

#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTLiteralSettings.h"

namespace zelkor {

namespace {

constexpr int32_t kKLConditionCedent = static_cast<int32_t>(CedentType::Condition);
constexpr int32_t kKLRowCedent = static_cast<int32_t>(CedentType::KLAttributeRow);
constexpr int32_t kKLColumnCedent = static_cast<int32_t>(CedentType::KLAttributeCol);
constexpr int32_t kKLSum = 1;
constexpr int32_t kKLCramerV = 16;

} // namespace

CQZTaskKL::CQZTaskKL(CDBTask* record, bool derived) : DefinitionTask(record, derived) {}

CQZTaskKL::CQZTaskKL(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix, bool derived,
                     int32_t taskSubTypeID)
    : DefinitionTask(name, group, matrix, derived, taskSubTypeID) {}

CQZTaskKL::CQZTaskKL(std::unique_ptr<CDBTask> record, bool derived)
    : DefinitionTask(std::move(record), derived) {}

CSortQZKLCedentSettingsOrderArray& CQZTaskKL::GetCedentList(int32_t cedentTypeID) {
  // Every type other than the column type lands in the row list, so an unexpected value is not
  // reported.
  return cedentTypeID == kKLColumnCedent ? m_columnCedents : m_rowCedents;
}

bool CQZTaskKL::AddDefaultDefinition() {
  // The first failure ends the chain, and the later defaults are then not created.
  if (!AddDefaultBag(kKLConditionCedent, -1) ||
      AddDefaultPartialCedent(kKLConditionCedent, "Default Partial Cedent", -1) == nullptr ||
      !AddDefaultCedent(kKLRowCedent, "Row attributes") || !AddDefaultCedent(kKLColumnCedent, "Column attributes"))
    return false;
  // A derived task is complete with its cedents and returns true at once. Otherwise the task asks
  // for a Sum of at least 20 and a Cramer's V of at least 0.9, both compared with GreaterOrEqual.
  return IsDerived() || (AddDefaultQuantifier(kKLSum, 20.0) && AddDefaultQuantifier(kKLCramerV, 0.9));
}

bool CQZTaskKL::AddDefaultCedent(int32_t cedentTypeID, const std::string& name) {
  return AddAndHandOver(std::make_unique<CQZKLCedentSettings>(this, FindDBCedentType(cedentTypeID), 0, name, -1)) !=
         nullptr;
}

bool CQZTaskKL::AddDefaultQuantifier(int32_t typeID, double valuePar) {
  auto settings = std::make_unique<CQZKLQuantifierSettings>(
      this, FindDBKLQuantifierType(typeID),
      FindCodeRow(kTsCompareType.typeCode, static_cast<int32_t>(CompareType::GreaterOrEqual)),
      FindDBRow<CDBKLQuantifierValueType>(kKLValueAbs, GetGlobalMetabaseTables()), 0, 0);
  // Set before the hand-over, so the row is inserted with its threshold.
  settings->GetQuantifierRecord()->SetValuePar(valuePar);
  return AddAndHandOver(std::move(settings)) != nullptr;
}

bool CQZTaskKL::LinkCedents() {
  CDBTaskKL* row = GetProcedureRecord();
  // A missing procedure row is no error here: nothing is loaded and the result is true.
  return row == nullptr || (CQZKLCedentSettings::LoadForTask(*this, row->RowCedents()) &&
                            CQZKLCedentSettings::LoadForTask(*this, row->ColumnCedents()));
}

bool CQZTaskKL::RebindCedents(const CQZDataTable& matrix, COutputASCII& report) {
  // If the row cedents fail, the column cedents are not rebound.
  return m_rowCedents.RebindToMatrix(matrix, report) && m_columnCedents.RebindToMatrix(matrix, report);
}

bool CQZTaskKL::RenumberCedents() {
  // Stored first so that the column list is renumbered even when saving the row list failed.
  const bool rows = m_rowCedents.RenumberOrder();
  return m_columnCedents.RenumberOrder() && rows;
}

void CQZTaskKL::WriteTaskParameters(COutputASCII& report) {
  m_rowCedents.WriteSurvey(report, "Survey of row attributes");
  report.AddEmptyLine();
  m_columnCedents.WriteSurvey(report, "Survey of column attributes");
  report.AddEmptyLine();
  if (HasCondition()) {
    GetCedentSettingsArray(kKLConditionCedent).WriteSurvey(report, "Survey of condition attributes");
    report.AddEmptyLine();
  }
  WriteQuantifierSurvey(report);
}

int32_t CQZTaskKL::CountCedentAttribute(const CQZFTLiteralSettings* literal) const {
  // The two lists are added together, so an attribute counted once as a row and once as a column
  // gives 2.
  return m_rowCedents.CountAttribute(literal->GetAttribute()) + m_columnCedents.CountAttribute(literal->GetAttribute());
}

} // namespace zelkor
