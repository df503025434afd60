/*
 * Handles one quantifier of a 4ft task with its type, comparison and parameters. The row points to
 * the task but is listed at the task's 4ft procedure row, so linking, unlinking and the listed
 * test share one lookup of that list. m_paramRelativ selects the parameter that gives the
 * threshold, and its setter brings the value type in line with it. Loading repeats that step for
 * some quantifier types, and a free function clones a whole list into another task.
 */
#include "schema/tasks/CDBFTQuantifierSettings.h"

#include <cmath>

#include "schema/description/CDBStoredPattern.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CodeLists.h"
#include "schema/system/FTQuantifierTypeRules.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"

namespace zelkor {

namespace {

// Rows of these types get their value type derived again from m_paramRelativ after loading.
constexpr int32_t kCountQuantifierTypes[] = {18, 19};

// The quantifier list of the task's 4ft procedure row, or null.
DBChildList<CDBFTQuantifierSettings>* QuantifierListOf(const CDBTask* task) {
  if (task == nullptr)
    return nullptr;
  // The cast is not checked at run time: the row given for TaskProcedure::FT has to be a
  // CDBTaskFT. Null stays null through it, and the caller then gets no list.
  auto* procedureRow = static_cast<CDBTaskFT*>(task->GetProcedureRow(TaskProcedure::FT));
  return procedureRow == nullptr ? nullptr : &procedureRow->Quantifiers();
}

bool IsCountQuantifierType(int32_t typeID) {
  for (const int32_t countType : kCountQuantifierTypes)
    if (typeID == countType)
      return true;
  return false;
}

} // namespace

std::span<const ColumnSpec> CDBFTQuantifierSettings::OwnColumns() {
  using Row = CDBFTQuantifierSettings;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      RefCol<&Row::m_quantifierType>("FTQuantifierTypeID", &TableOf<CDBFTQuantifierType>),
      RefCol<&Row::m_compareType>("CompareTypeID", &TableOf<CDBCompareType>),
      Col<&Row::m_valuePar>("ValuePar", DBColumnType::Double),
      RefCol<&Row::m_valueType>("FTQuantifierValueTypeID", &TableOf<CDBFTQuantifierValueType>),
      Col<&Row::m_paramP>("ParamP", DBColumnType::Double),
      Col<&Row::m_paramAlfa>("ParamAlfa", DBColumnType::Double),
      Col<&Row::m_paramBeta>("ParamBeta", DBColumnType::Double),
      Col<&Row::m_paramDelta>("ParamDelta", DBColumnType::Double),
      Col<&Row::m_paramRelativ>("ParamRelativ", DBColumnType::Boolean),
      RefCol<&Row::m_storedPattern>("StoredPatternID", &TableOf<CDBStoredPattern>),
      Col<&Row::m_patternNormalize>("PatternNormalizeFlag", DBColumnType::Boolean),
      Col<&Row::m_histogramOnCondition>("HistogramOnConditionFlag", DBColumnType::Boolean),
      Col<&Row::m_primaryIM>("PrimaryIM", DBColumnType::Boolean),
      Col<&Row::m_primaryIMNormalize>("PrimaryIMNormalize", DBColumnType::Boolean),
      Col<&Row::m_primaryIMNormalizeMin>("PrimaryIMNormalizeMin", DBColumnType::Double),
      Col<&Row::m_primaryIMNormalizeMax>("PrimaryIMNormalizeMax", DBColumnType::Double),
      Col<&Row::m_generationInfoFlag>("GenerationInfoFlag", DBColumnType::Boolean),
      Col<&Row::m_generationInfoValueMin>("GenerationInfoValueMin", DBColumnType::Double),
      Col<&Row::m_generationInfoValueMax>("GenerationInfoValueMax", DBColumnType::Double),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBFTQuantifierSettings::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBFTQuantifierSettings::m_storedPattern>()};
  return kRefs;
}

CDBFTQuantifierSettings::CDBFTQuantifierSettings(int32_t id, CDBTask* task, CDBObjectList* quantifierType,
                                                 CDBObjectList* compareType, CDBObjectList* valueType, int32_t ord)
    : DBTableRow(id, ord), m_task(task), m_quantifierType(quantifierType), m_compareType(compareType), m_valuePar(5.0),
      m_valueType(valueType), m_notice("-") {}

CDBFTQuantifierSettings::CDBFTQuantifierSettings(int32_t id, CDBTask* task, CDBObjectList* quantifierType, int32_t ord)
    : CDBFTQuantifierSettings(id, task, quantifierType,
                              FindCodeRow(kTsCompareType.typeCode, CodeID(CompareType::GreaterOrEqual)),
                              FindCodeRow(kTsFTQuantifierValueType.typeCode, kFTValueRelCondition), ord) {
  // The constructor delegated to has set ValuePar to 5.0 and does not set ParamP, so both get
  // their value here.
  m_valuePar = 0.9;
  m_paramP = 0.9;
}

std::unique_ptr<CDBFTQuantifierSettings> CDBFTQuantifierSettings::Clone(CDBTask* task) const {
  auto copy =
      std::make_unique<CDBFTQuantifierSettings>(NewID(), task, m_quantifierType, m_compareType, m_valueType, GetOrd());
  // The four columns named here were already filled by the constructor. TaskID matters most: it
  // has to stay the target task and not go back to the one this row belongs to.
  CopyColumnValues(const_cast<CDBFTQuantifierSettings&>(*this), *copy, OwnColumns(),
                   {"TaskID", "FTQuantifierTypeID", "CompareTypeID", "FTQuantifierValueTypeID"});
  return copy;
}

// False for a row not yet linked, and also when the task has no 4ft procedure row and so no list.
bool CDBFTQuantifierSettings::IsListedAtTask() const {
  const DBChildList<CDBFTQuantifierSettings>* list = QuantifierListOf(m_task);
  return list != nullptr && list->Contains(this);
}

// Without a 4ft procedure row the quantifier is left out of the list and nothing is reported, so
// that row has to exist before quantifiers are linked.
void CDBFTQuantifierSettings::LinkToParent() {
  DBTableRow::LinkToParent();
  if (DBChildList<CDBFTQuantifierSettings>* list = QuantifierListOf(m_task))
    list->Add(this);
}

void CDBFTQuantifierSettings::UnlinkFromParent() {
  if (DBChildList<CDBFTQuantifierSettings>* list = QuantifierListOf(m_task))
    list->Remove(this);
  DBTableRow::UnlinkFromParent();
}

bool CDBFTQuantifierSettings::CanDelete(const WindowContext* context) {
  if (m_task == nullptr || m_task->IsBeingDeleted() || m_task->Hypotheses().IsEmpty())
    return true;
  return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                        "Cannot remove quantifier(s) from task, when there are some hypotheses generated!");
}

std::string CDBFTQuantifierSettings::GetDisplayName() const {
  return m_quantifierType == nullptr ? std::string() : m_quantifierType->GetName();
}

bool CDBFTQuantifierSettings::BelongsTo(const CDBObject* owner, bool throughParents) const {
  return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
}

bool CDBFTQuantifierSettings::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
}

// Without a quantifier type there is nothing to choose defaults by, and the parameters stay as
// they are.
void CDBFTQuantifierSettings::SetDefaultParams() {
  if (m_quantifierType != nullptr)
    GetDefaultParams(m_quantifierType->GetID(), *this);
}

// A real change ends with LinkToParent whether or not the row was listed before. SetParamRelativ
// therefore calls this only for a listed row and otherwise assigns the member directly.
void CDBFTQuantifierSettings::SetValueType(CDBObjectList* valueType) {
  if (valueType == m_valueType)
    return;
  UnlinkFromParent();
  m_valueType = valueType;
  LinkToParent();
}

// The flag dictates the value type and replaces an earlier choice, such as the
// kFTValueRelCondition a new row starts with.
void CDBFTQuantifierSettings::SetParamRelativ(bool relative) {
  m_paramRelativ = relative;
  CDBObjectList* valueType = FindCodeRow(kTsFTQuantifierValueType.typeCode, relative ? kFTValueRelAll : kFTValueAbs);
  if (IsListedAtTask())
    SetValueType(valueType);
  else
    m_valueType = valueType;
}

int32_t CDBFTQuantifierSettings::GetThresholdCount(int32_t total) const {
  // m_paramBeta is a percentage, and the result is rounded up so that the count does not fall
  // below it: 10 percent of 255 is 25.5 and gives 26.
  if (m_paramRelativ)
    return static_cast<int32_t>(std::ceil(static_cast<double>(total) * m_paramBeta / 100.0));
  // The absolute count ignores the total and loses its fraction, so 7.9 gives 7.
  return static_cast<int32_t>(m_paramAlfa);
}

// Gives the threshold as a fraction without the rounding in GetThresholdCount: an m_paramBeta of
// 10 gives 0.1 for any total, and an m_paramAlfa of 20 with a total of 250 gives 0.08. A total of
// 0 gives 0.0 instead of a division by zero.
double CDBFTQuantifierSettings::GetRelativeThreshold(int32_t total) const {
  if (m_paramRelativ)
    return m_paramBeta / 100.0;
  return total == 0 ? 0.0 : m_paramAlfa / total;
}

// Only these three members are read again, so changes made to the others in memory are kept.
void CDBFTQuantifierSettings::RefreshGenerationInfo() {
  (void)ReadBoolColumn("GenerationInfoFlag", m_generationInfoFlag); // these three: unread (reported), a value stays
  (void)ReadDoubleColumn("GenerationInfoValueMin", m_generationInfoValueMin); // unread: reported, the value stays
  (void)ReadDoubleColumn("GenerationInfoValueMax", m_generationInfoValueMax); // unread: reported, the value stays
}

// The one mapping from parameter to member, shared by GetParam and SetParam. A new parameter needs
// a case here, or it would read and write m_valuePar.
double* CDBFTQuantifierSettings::ParamMember(FTQuantifierParam param) {
  switch (param) {
    case FTQuantifierParam::ValuePar: return &m_valuePar;
    case FTQuantifierParam::ParamP: return &m_paramP;
    case FTQuantifierParam::ParamAlfa: return &m_paramAlfa;
    case FTQuantifierParam::ParamBeta: return &m_paramBeta;
    case FTQuantifierParam::ParamDelta: return &m_paramDelta;
    case FTQuantifierParam::PrimaryIMNormalizeMin: return &m_primaryIMNormalizeMin;
    case FTQuantifierParam::PrimaryIMNormalizeMax: return &m_primaryIMNormalizeMax;
  }
  // Reached only for a value that no case names. Both callers dereference the result without a
  // test, so it must not be null.
  return &m_valuePar;
}

double CDBFTQuantifierSettings::GetParam(FTQuantifierParam param) const {
  // ParamMember is not const because SetParam writes through its pointer; here the value is only
  // read.
  return *const_cast<CDBFTQuantifierSettings*>(this)->ParamMember(param);
}

void CDBFTQuantifierSettings::SetParam(FTQuantifierParam param, double value) { *ParamMember(param) = value; }

std::optional<int32_t> CDBFTQuantifierSettings::GetCompareTypeID() const {
  return m_compareType == nullptr ? std::nullopt : std::optional<int32_t>(m_compareType->GetID());
}

std::optional<int32_t> CDBFTQuantifierSettings::GetFTQuantifierValueTypeID() const {
  return m_valueType == nullptr ? std::nullopt : std::optional<int32_t>(m_valueType->GetID());
}

// No value means that there is no task or no matrix, which differs from a matrix with 0 records.
std::optional<int32_t> CDBFTQuantifierSettings::GetTaskMatrixRecordCount() const {
  if (m_task == nullptr || m_task->GetMatrix() == nullptr)
    return std::nullopt;
  return m_task->GetMatrix()->GetRecordCount();
}

bool CSortDBFTQuantifierSettingsArray::Load() {
  if (!DBTableArray::Load())
    return false;
  for (decltype(GetSize()) i = 0; i < GetSize(); ++i) {
    CDBFTQuantifierSettings& row = *GetRow(i);
    // Setting the flag to its own value changes only the value type: a set flag gives
    // kFTValueRelAll, a cleared one kFTValueAbs, whatever was loaded. Rows of other types keep the
    // value type they were loaded with.
    if (IsCountQuantifierType(row.GetQuantifierTypeID()))
      row.SetParamRelativ(row.m_paramRelativ);
  }
  return true;
}

bool CopyFTQuantifiersToTask(CDBTask& target, const DBChildList<CDBFTQuantifierSettings>& quantifiers) {
  // Walks a snapshot because the clones join the target's list, which may be the very list passed
  // in. The first clone that cannot be added ends the copy with false, and those added before it
  // are not taken back here. An empty list gives true.
  for (const CDBFTQuantifierSettings* quantifier : quantifiers.Snapshot())
    if (AddNewRow(quantifier->Clone(&target)) == nullptr)
      return false;
  return true;
}

} // namespace zelkor
