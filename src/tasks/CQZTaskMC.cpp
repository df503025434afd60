/*
 * Manages a clustering task made of a condition, one list of attribute cedents and an optional
 * target class attribute. The target is held as a pointer beside its reference in the procedure
 * row, and the task also counts as a user of that attribute while registered. A change of target
 * therefore has to pass through CountTargetClass, before and after the pointer moves, to keep the
 * usage count right. Parameter setters share SetParameter, which stores and records real changes
 * only.
 */
#include "tasks/CQZTaskMC.h"

#include <type_traits>
#include <utility>

#include "core/values/Numbers.h"
#include "model/CQZObjectArray.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

constexpr int32_t kMCConditionCedent = static_cast<int32_t>(CedentType::Condition);
constexpr int32_t kMCAttributeCedent = static_cast<int32_t>(CedentType::MCAttribute);

// Lets the report print an empty name when no algorithm or distance type is set.
std::string MCCodeRowName(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetName(); }

} // namespace

CQZTaskMC::CQZTaskMC(CDBTask* record) : ProcedureRowTask(record) {
  // The pointer is set directly, without recording a change or counting a use; the count follows
  // in Register.
  if (CDBTaskMC* row = GetProcedureRecord())
    m_targetClass = FindAttributeOfRow(row->GetClassAttribute());
}

CQZTaskMC::CQZTaskMC(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
    : ProcedureRowTask(name, FindDBTaskSubType(kTaskSubType), group, matrix) {}

CQZTaskMC::CQZTaskMC(std::unique_ptr<CDBTask> record) : ProcedureRowTask(std::move(record)) {}

// The flag makes repeated calls harmless, so a use is added or removed once per switch. It is set
// even when there is no target, which lets SetTargetClass count a target chosen later on a
// registered task.
void CQZTaskMC::CountTargetClass(bool counted) {
  if (counted == m_targetCounted)
    return;
  m_targetCounted = counted;
  if (m_targetClass == nullptr)
    return;
  if (counted)
    AddUsedAttribute(m_targetClass);
  else
    RemoveUsedAttribute(m_targetClass);
}

void CQZTaskMC::SetTargetClass(CQZAttribute* attribute) {
  // Choosing the same attribute again leaves the row, the usage count and the change record
  // untouched.
  if (attribute == m_targetClass)
    return;
  const bool counted = m_targetCounted;
  // The old target must give up its use while the pointer still names it; after the assignment the
  // removal would hit the new attribute.
  CountTargetClass(false);
  m_targetClass = attribute;
  if (CDBTaskMC* row = GetProcedureRecord())
    row->SetClassQuantity(attribute == nullptr ? nullptr : attribute->GetAttributeRecord());
  // Restores the earlier state, so a task that was not counted before does not start counting its
  // new target.
  CountTargetClass(counted);
  AddChangeText("TargetClass", attribute == nullptr ? std::string() : attribute->GetName());
}

// Floating-point values are compared with DoublesEqual and the others with ==. An equal value
// returns before store, so setting 5 over 5 leaves no change record. The compile-time branch also
// picks the matching recorder, AddChangeDouble or AddChangeLong.
template <class Value, class Store>
void CQZTaskMC::SetParameter(std::string_view column, Value current, Value value, Store store) {
  if constexpr (std::is_floating_point_v<Value>) {
    if (DoublesEqual(current, value))
      return;
    store(value);
    AddChangeDouble(column, value);
  } else {
    if (current == value)
      return;
    store(value);
    AddChangeLong(column, value);
  }
}

// The setters of the procedure row's parameters, one column each.
#define ZELKOR_MC_SETTER(Setter, Type, Column, Getter, RowSetter)                                                    \
  void CQZTaskMC::Setter(Type value) {                                                                               \
    CDBTaskMC* row = GetProcedureRecord();                                                                           \
    if (row != nullptr)                                                                                              \
      SetParameter<Type>(Column, row->Getter(), value, [row](Type v) { row->RowSetter(v); });                        \
  }
// Without a procedure row each of these setters does nothing. The column text is the name put in
// the change record and can differ from the accessor: "IntraExtraDistanceRatioMax" is read and
// written through GetRatioMax and SetRatioMax, and is the one double among them.
ZELKOR_MC_SETTER(SetTargetClusterMin, int32_t, "TargetClusterMin", GetTargetClusterMin, SetTargetClusterMin)
ZELKOR_MC_SETTER(SetTargetClusterMax, int32_t, "TargetClusterMax", GetTargetClusterMax, SetTargetClusterMax)
ZELKOR_MC_SETTER(SetFreqTotalMin, int32_t, "FreqTotalMin", GetFreqTotalMin, SetFreqTotalMin)
ZELKOR_MC_SETTER(SetFreqClusterMin, int32_t, "FreqClusterMin", GetFreqClusterMin, SetFreqClusterMin)
ZELKOR_MC_SETTER(SetIntraExtraDistanceRatioMax, double, "IntraExtraDistanceRatioMax", GetRatioMax, SetRatioMax)
ZELKOR_MC_SETTER(SetIterationCountMax, int32_t, "IterationCountMax", GetIterationCountMax, SetIterationCountMax)
ZELKOR_MC_SETTER(SetClusterCountMax, int32_t, "ClusterCountMax", GetClusterCountMax, SetClusterCountMax)
ZELKOR_MC_SETTER(SetRandSeedInit, int32_t, "RandSeedInit", GetRandSeedInit, SetRandSeedInit)
#undef ZELKOR_MC_SETTER

bool CQZTaskMC::Add() {
  return AddTask({[this] { return AddProcedureRow(); }, [this] { return AddDefaultDefinition(); }});
}

bool CQZTaskMC::AddDefaultDefinition() {
  // Only the condition and the attribute cedent are created; no target class is chosen here.
  if (!AddDefaultBag(kMCConditionCedent, -1) ||
      AddDefaultPartialCedent(kMCConditionCedent, "Default Partial Cedent", -1) == nullptr)
    return false;
  return AddAndHandOver(std::make_unique<CQZMCCedentSettings>(this, FindDBCedentType(kMCAttributeCedent), 0,
                                                              "Attributes", -1)) != nullptr;
}

bool CQZTaskMC::Remove() {
  return RemoveWithSettings([this] { return RemoveAll(m_cedents); });
}

bool CQZTaskMC::GetTagArray(TagArray*& array, std::string_view name) {
  // A name the base already knows is answered there, and only the remaining names reach the map
  // with the cedent list.
  if (CQZTaskTop::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZTaskMC.Array");
  (void)map.Add("MCAntecedentD", &m_cedents);
  return map.Lookup(name, array);
}

bool CQZTaskMC::GetReferencedObjects(CQZObjectArray& list) {
  (void)CDBWrap::GetReferencedObjects(list);
  // The target is reported as a reference so that callers collecting them see it too; a task
  // without one adds nothing.
  if (m_targetClass != nullptr)
    (void)list.Append(m_targetClass);
  return true;
}

// The use is counted after the base registration and given back before the base unregistration, so
// Unregister mirrors this order exactly.
void CQZTaskMC::Register() {
  CQZTaskTop::Register();
  CountTargetClass(true);
}

void CQZTaskMC::Unregister() {
  CountTargetClass(false);
  CQZTaskTop::Unregister();
}

bool CQZTaskMC::LinkDefinition() {
  CDBTaskMC* row = GetProcedureRecord();
  // The cedent rows hang on the procedure row, so its absence makes linking fail.
  return row != nullptr && CQZMCCedentSettings::LoadForTask(*this, row->Cedents());
}

bool CQZTaskMC::LinkAfterLoad() { return LinkDefinition() && CQZTaskTop::LinkAfterLoad(); }

CQZTask* CQZTaskMC::Clone() {
  auto copy = std::unique_ptr<CQZTaskMC>(new CQZTaskMC(GetTaskRecord()->Clone()));
  // Captured by the step below in place of copy, which is moved away before the function ends.
  CQZTaskMC* target = copy.get();
  const CreationSteps steps = copy->CloneSteps(*this, [target] {
    // The constructor for a copied row leaves the target unset, so it is looked up here from the
    // procedure row's class attribute. The use is taken off and put back around the assignment, as
    // in SetTargetClass, but no change text is recorded because the row already holds this value.
    const bool counted = target->m_targetCounted;
    target->CountTargetClass(false);
    target->m_targetClass = FindAttributeOfRow(target->GetProcedureRecord()->GetClassAttribute());
    target->CountTargetClass(counted);
    return target->LinkCedentSettings() && target->LinkDefinition();
  });
  return FinishClone(std::move(copy), steps);
}

bool CQZTaskMC::RebindToMatrix(CQZDataTable& matrix, COutputASCII& report) {
  // The base and the cedents go first, so a failure there leaves the target on its old attribute.
  if (!CQZTaskTop::RebindToMatrix(matrix, report) || !m_cedents.RebindToMatrix(matrix, report))
    return false;
  if (m_targetClass != nullptr) {
    // The target follows by name: a target called "Age" moves to the attribute "Age" of the new
    // matrix.
    CQZAttribute* follower = FindAttributeInMatrix(m_targetClass->GetName(), matrix);
    if (follower == nullptr) {
      report.AddIndentedLine(
          "Attribute '" + m_targetClass->GetName() + "' not found in matrix '" + matrix.GetName() + "'!", 2);
      // Leaves before Save; what was rebound above is not undone here.
      return false;
    }
    // Going through the setter updates the procedure row and moves the usage count along with the
    // pointer.
    SetTargetClass(follower);
  }
  return Save();
}

bool CQZTaskMC::RenumberSettingsOrder() {
  // Kept in a variable so that the cedents are renumbered even if the base reported a failure.
  const bool partial = CQZTaskTop::RenumberSettingsOrder();
  return m_cedents.RenumberOrder() && partial;
}

bool CQZTaskMC::ResetGenerationState() {
  if (!CQZTaskTop::ResetGenerationState())
    return false;
  // The cluster total is cleared only after the base reset succeeded, and a missing row is not
  // treated as an error.
  if (CDBTaskMC* row = GetProcedureRecord())
    row->SetGenerationClusterCountTotal(0);
  return true;
}

void CQZTaskMC::WriteTaskParameters(COutputASCII& report) {
  const CDBTaskMC* row = GetProcedureRecord();
  m_cedents.WriteSurvey(report, "Survey of attributes");
  report.AddEmptyLine();
  // Without a procedure row the report ends after the attribute survey, so the condition survey
  // further down is left out as well.
  if (row == nullptr)
    return;
  report.AddIndentedLine("Target settings", 0);
  report.AddLine2("Minimal number of clusters:", IntToString(row->GetTargetClusterMin()), 1);
  report.AddLine2("Maximal number of clusters:", IntToString(row->GetTargetClusterMax()), 1);
  report.AddEmptyLine();
  if (HasCondition()) {
    GetCedentSettingsArray(kMCConditionCedent).WriteSurvey(report, "Survey of condition attributes");
    report.AddEmptyLine();
  }
  report.AddIndentedLine("Survey of criterions", 0);
  report.AddLine2("Minimal overall number of objects:", IntToString(row->GetFreqTotalMin()), 1);
  report.AddLine2("Minimal size of a cluster:", IntToString(row->GetFreqClusterMin()), 1);
  report.AddLine2("Maximal Intra/Extra Distance Ratio:", FormatDouble(row->GetRatioMax(), 3), 1);
  report.AddEmptyLine();
  report.AddIndentedLine("Clustering algorithm", 0);
  // Two tabs between the label and the name, as the report has always had.
  report.AddLine3("Algorithm type:", "", MCCodeRowName(row->GetAlgorithmType()), 1);
  report.AddLine2("Distance measurement type:", MCCodeRowName(row->GetDistanceType()), 1);
  report.AddLine2("K-means iteration count:", IntToString(row->GetIterationCountMax()), 1);
  report.AddEmptyLine();
  report.AddIndentedLine("Task parameters", 0);
  // The hypothesis limit belongs to the task row, while the cluster limit after it belongs to the
  // procedure row.
  report.AddLine2("Maximal number of hypotheses:", IntToString(GetTaskRecord()->GetHypothesesCountMax()), 1);
  report.AddLine2("Overall maximal number of clusters:", IntToString(row->GetClusterCountMax()), 1);
  report.AddEmptyLine();
}

} // namespace zelkor
