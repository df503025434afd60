/*
 * Creates, loads, copies, rebinds and reports a decision-tree task whose settings sit in two
 * cedent lists, beside the condition kept by the base classes. Adding and cloning pass their own
 * steps as lambdas to base-class drivers, while loading and cloning share LinkDefinition, which
 * fills both lists from the procedure row. The class attribute has no field of its own: it is
 * looked up on demand through the first class cedent and its first literal. Report code checks the
 * procedure row for null before reading from it.
 */
#include "tasks/CQZTaskET.h"

#include <cstdio>
#include <utility>

#include "core/values/Numbers.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "schema/system/BuiltInRows.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

constexpr int32_t kETConditionCedent = static_cast<int32_t>(CedentType::Condition);
constexpr int32_t kETAttributeCedent = static_cast<int32_t>(CedentType::ETAttribute);
constexpr int32_t kETClassCedent = static_cast<int32_t>(CedentType::ETClass);
constexpr int32_t kETBinarizeNone = 1;
constexpr int32_t kETTestingCrossValidation = 2;
constexpr int32_t kETTestingRandomSplit = 3;

// The format must take the name first and then at most two integers. Both numbers are passed each
// time, because printf ignores surplus arguments: "%s (%d folds)" with 10 uses a and leaves b
// unread. Text beyond 511 characters is cut off.
std::string ETModeText(const char* format, const std::string& name, int32_t a, int32_t b = 0) {
  char text[512];
  (void)std::snprintf(text, sizeof text, format, name.c_str(), a, b);
  return text;
}

} // namespace

CSortQZETCedentSettingsOrderArray& CQZTaskET::GetCedentList(int32_t cedentTypeID) {
  return cedentTypeID == kETClassCedent ? m_classCedents : m_attributeCedents;
}

// Both levels are tested for emptiness before index 0 is used, so a task without a class cedent or
// literal gives null. The cast is unchecked, so the literals of a class cedent have to be
// CQZETLiteralSettings.
CQZETLiteralSettings* CQZTaskET::GetClassLiteralSettings() const {
  if (m_classCedents.IsEmpty())
    return nullptr;
  const auto& literals = m_classCedents.GetCedent(0)->GetLiterals();
  return literals.IsEmpty() ? nullptr : static_cast<CQZETLiteralSettings*>(literals.GetLiteral(0));
}

CQZAttribute* CQZTaskET::GetClassAttribute() const {
  const CQZETLiteralSettings* literal = GetClassLiteralSettings();
  return literal == nullptr ? nullptr : literal->GetAttribute();
}

std::string CQZTaskET::GetTestingModeText() const {
  const CDBTaskET* row = GetProcedureRecord();
  const CDBObjectList* type = row == nullptr ? nullptr : row->GetTestingType();
  const std::string name = type == nullptr ? std::string() : type->GetName();
  // A missing row or testing type becomes 0, which matches neither case and returns the empty
  // name. Inside the cases a type was found, so row cannot be null there.
  switch (type == nullptr ? 0 : type->GetID()) {
    case kETTestingCrossValidation: return ETModeText("%s (%d folds)", name, row->GetTestingFolds());
    case kETTestingRandomSplit:
      // Only the training share is read and the testing share is its complement: a split of 70
      // prints "Training data: 70 %, Testing data: 30 %".
      return ETModeText("%s (Training data: %d %%, Testing data: %d %%)", name, row->GetTestingPercSplit(),
                        100 - row->GetTestingPercSplit());
    default: return name;
  }
}

bool CQZTaskET::Add() {
  return AddTask({[this] { return AddProcedureRow(); }, [this] { return AddDefaultDefinition(); }});
}

bool CQZTaskET::AddDefaultDefinition() {
  if (!AddDefaultBag(kETConditionCedent, -1) ||
      AddDefaultPartialCedent(kETConditionCedent, "Default Partial Cedent", -1) == nullptr)
    return false;
  // Overwritten on each pass, so after the loop it holds the cedent of the last pair, "Class".
  // Swapping the pairs would hang the literal below under "Attributes", and
  // GetClassLiteralSettings would no longer find it.
  CQZETCedentSettings* classCedent = nullptr;
  for (const auto& [type, name] : {std::pair{kETAttributeCedent, "Attributes"}, std::pair{kETClassCedent, "Class"}}) {
    classCedent = AddAndHandOver(std::make_unique<CQZETCedentSettings>(this, FindDBCedentType(type), 0, name, 0));
    if (classCedent == nullptr)
      return false;
  }
  return AddAndHandOver(std::make_unique<CQZETLiteralSettings>(
             classCedent, nullptr, FindDBAttributeBinarizeType(kETBinarizeNone), 0)) != nullptr;
}

bool CQZTaskET::Remove() {
  // The class cedents are removed only after the attribute cedents went without failure; the
  // lambda's result tells RemoveWithSettings whether both lists are done.
  return RemoveWithSettings([this] { return RemoveAll(m_attributeCedents) && RemoveAll(m_classCedents); });
}

bool CQZTaskET::GetTagArray(TagArray*& array, std::string_view name) {
  // The base is asked first, so its arrays win if a name exists in both places. The map built
  // afterwards holds the addresses of the member lists, which stay owned by the task.
  if (CQZTaskTop::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZTaskET.Array");
  (void)map.Add("ETAntecedentD", &m_attributeCedents);
  (void)map.Add("ETSuccedentD", &m_classCedents);
  return map.Lookup(name, array);
}

bool CQZTaskET::LinkDefinition() {
  CDBTaskET* row = GetProcedureRecord();
  // A missing procedure row counts as a failure here, because the rows of both lists are reached
  // through it.
  return row != nullptr && CQZETCedentSettings::LoadForTask(*this, row->AttributeCedents()) &&
         CQZETCedentSettings::LoadForTask(*this, row->ClassCedents());
}

// The task's own cedents are linked first; if that fails, the base linking does not run.
bool CQZTaskET::LinkAfterLoad() { return LinkDefinition() && CQZTaskTop::LinkAfterLoad(); }

CQZTask* CQZTaskET::Clone() {
  // The constructor taking a copied row is private, so make_unique cannot call it and plain new is
  // wrapped at once.
  auto copy = std::unique_ptr<CQZTaskET>(new CQZTaskET(GetTaskRecord()->Clone()));
  // The linking step keeps this raw pointer because copy is moved into FinishClone below; a
  // reference to copy would then see an empty pointer.
  CQZTaskET* target = copy.get();
  const CreationSteps steps =
      copy->CloneSteps(*this, [target] { return target->LinkCedentSettings() && target->LinkDefinition(); });
  return FinishClone(std::move(copy), steps);
}

bool CQZTaskET::RebindToMatrix(CQZDataTable& matrix, COutputASCII& report) {
  return CQZTaskTop::RebindToMatrix(matrix, report) && m_attributeCedents.RebindToMatrix(matrix, report) &&
         m_classCedents.RebindToMatrix(matrix, report);
}

bool CQZTaskET::RenumberSettingsOrder() {
  // Each result is kept in a variable so that all three renumberings run even after one fails.
  // Chaining the calls directly with && would skip the later lists.
  const bool partial = CQZTaskTop::RenumberSettingsOrder();
  const bool attributes = m_attributeCedents.RenumberOrder();
  return m_classCedents.RenumberOrder() && attributes && partial;
}

bool CQZTaskET::ResetGenerationState() {
  if (!CQZTaskTop::ResetGenerationState())
    return false;
  // A task without a procedure row has no counts to clear and still succeeds.
  if (CDBTaskET* row = GetProcedureRecord())
    row->SetGenerationCounts(0, 0);
  return true;
}

void CQZTaskET::WriteTaskParameters(COutputASCII& report) {
  m_attributeCedents.WriteSurvey(report, "Survey of attributes");
  report.AddEmptyLine();
  m_classCedents.WriteSurvey(report, "Class attribute");
  report.AddEmptyLine();
  if (HasCondition()) {
    GetCedentSettingsArray(kETConditionCedent).WriteSurvey(report, "Survey of condition attributes");
    report.AddEmptyLine();
  }
  // The surveys above need no procedure row, so without one the report simply ends after them.
  const CDBTaskET* row = GetProcedureRecord();
  if (row == nullptr)
    return;
  report.AddIndentedLine("Survey of criterions", 0);
  report.AddLine2("Min node purity:", FormatDouble(row->GetNodePurityMin(), 3), 1);
  report.AddLine2("Min node frequency:", IntToString(row->GetNodeFreqMin()), 1);
  report.AddLine2("Min tree quality:", FormatDouble(row->GetTreeQualityMin(), 3), 1);
  // Three columns: the depth stands two tabs after its label.
  report.AddLine3("Maximal tree depth:", "", IntToString(row->GetTreeDepthMax()), 1);
  report.AddEmptyLine();
  report.AddLine2("Maximal number of splits on a level:", IntToString(row->GetSplitAttributesMax()), 1);
  report.AddLine2("Lowest level with splits:", IntToString(row->GetSplitLevelMax()), 1);
  report.AddLine2("Split-max number decrease per level:", IntToString(row->GetSplitMaxDecreasePerLevel()), 1);
  report.AddLine2("Perform ChiSq test:", YesNoText(row->GetPerformChiSqTest()), 1);
  // The significance is stored as a fraction and shown as a percentage with one decimal: 0.05
  // prints as "5.0 %".
  char alpha[64];
  (void)std::snprintf(alpha, sizeof alpha, "%.1f %%", row->GetSplitSignificanceAlpha() * 100);
  report.AddLine2("Significance level:", alpha, 1);
  report.AddEmptyLine();
  report.AddLine2("Include trees with full depth only:", YesNoText(row->GetFullDepthTreesOnly()), 1);
  report.AddLine2("Prune: remove splits with full-length permutations:", YesNoText(row->GetPrunePermutationFull()), 1);
  report.AddLine2("Prune: remove splits with the same-class leaves:", YesNoText(row->GetPruneSameClassLeaves()), 1);
  report.AddEmptyLine();
  // This limit comes from the task row, not the procedure row; WriteProcedureParameters prints the
  // same number again as the maximal number of hypotheses.
  report.AddLine2("Maximal number of exploration trees:", IntToString(GetTaskRecord()->GetHypothesesCountMax()), 1);
  report.AddLine2("Maximal number of decision trees:", IntToString(row->GetTreeCountMax()), 1);
  report.AddLine2("Maximal number of decision rules:", IntToString(row->GetEtTrunkCountMax()), 1);
  report.AddEmptyLine();
  WriteProcedureParameters(report);
  report.AddLine2("Testing mode:", GetTestingModeText(), 1);
  report.AddEmptyLine();
}

// Makes its own null check because it can be called without WriteTaskParameters; a missing row is
// reported as not storing trees.
void CQZTaskET::WriteProcedureParameters(COutputASCII& report) const {
  const CDBTaskET* row = GetProcedureRecord();
  report.AddIndentedLine("Task parameters", 0);
  report.AddLine2("Maximal number of hypotheses:", IntToString(GetTaskRecord()->GetHypothesesCountMax()), 1);
  report.AddLine2("Generate and store decision trees:", YesNoText(row != nullptr && row->GetStoreDecisionTrees()), 1);
  report.AddEmptyLine();
}

} // namespace zelkor
