/*
 * Implements the task row: its columns, ownership and deletion rules, cloning, generation state
 * and links to procedure rows. The column table drives more than storage, since cloning and the
 * status refresh pick their members from it by column name. User and matrix are counted
 * references, raised when the row is added and lowered when it is removed. The task also keeps a
 * sorted list of the attributes its literals use, with a count for each, which MoveAttributeRef
 * updates together with the attribute's own counter.
 */
#include "schema/tasks/CDBTask.h"

#include <algorithm>

#include "core/process/ModuleEnvironment.h"
#include "db/DBParamsLookup.h"
#include "db/DatabaseSwitches.h"
#include "schema/description/CDBAttribute.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBUser.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "schema/tasks/FTCedentCopy.h"

namespace zelkor {

namespace {

// The integer value of the metabase parameter "HypothesesCountMax"; 0 when
// the parameter is missing.
int32_t DefaultHypothesesCountMax() {
  // A missing metabase or parameter table gives 0 as well, so a task can be constructed before
  // either exists.
  const CDBObjectDatabase* metabase = GetGlobalMetabaseTables();
  const DBParamsLookup* params = metabase == nullptr ? nullptr : metabase->GetParamsTable();
  return params == nullptr ? 0 : params->FindLongValue("HypothesesCountMax").value_or(0);
}

// The position is the status number, so 0 is "Not generated", 3 is "Solved" and 12 is
// "SamePooler". A name inserted in the middle would shift all those after it.
constexpr std::string_view kStatusNames[] = {
    "Not generated", "Waiting", "Running",    "Solved",     "Interrupted", "Failed",     "Request",
    "Standard",      "Grid",    "TaskPooler", "ProcPooler", "GridPooler",  "SamePooler",
};

// What RefreshGenerationStatus re-reads, in its order.
constexpr std::string_view kRefreshedColumns[] = {
    "TaskGenerationStatus",   "GenerationInterrupted",    "GenerationNrOfTests",
    "GenerationNrOfTests_Hi", "GenerationStartTime",      "GenerationIterationIndex",
    "GenerationTotalTime",    "HypothesesInTxtFlag",      "HypothesesInTxtCount",
    "GenerationPlatformType", "GridProjectIDNumber",      "GridProjectStatus",
    "GridGridificationType",  "GridSubTaskMode",          "GridSubTaskCount",
    "GridJobCount",           "GridStreamedResultsCount", "GridDebugLog",
    "GenerationMsg",          "GenerationVersionTag",
};

// What Clone takes over from the source beyond the constructor's arguments.
constexpr std::string_view kClonedColumns[] = {
    "Notice",
    "Description",
    "PrimeCheck",
    "PrimeCheckMinLen",
    "IncludeSameFreqExtensionCoefficient",
    "IncludeSameFreqExtensionLiteral",
    "IncludeWorseExtensionCondition",
    "GenerationIterationIndex",
    "HypothesesCountMax",
    "HypothesesInTxtFlag",
    "HypothesesInTxtCount",
    "DisabledFlag",
    "ReadOnly",
};

// One re-read of a column into its member, by the member's type.
struct ReadColumn {
  CDBTask& row;
  std::string_view column;
  void operator()(int32_t* value) const {
    (void)row.ReadLongColumn(column, *value); // unread: reported, the value stays
  }
  void operator()(bool* value) const {
    (void)row.ReadBoolColumn(column, *value); // unread: reported, the value stays
  }
  void operator()(std::string* value) const {
    (void)row.ReadTextColumn(column, *value); // unread: reported, the value stays
  }
  void operator()(SDateTime* value) const {
    (void)row.ReadDateTimeColumn(column, *value); // unread: reported, the value stays
  }
  // Takes the member types with no overload above and does nothing; std::visit needs a handler for
  // every alternative of the bound pointer.
  template <class Other>
  void operator()(Other) const {}
};

} // namespace

PartialCedentList PartialCedentListOf(int32_t cedentTypeID) {
  switch (cedentTypeID) {
    case CodeID(CedentType::Antecedent): return PartialCedentList::Antecedent;
    case CodeID(CedentType::Succedent): return PartialCedentList::Succedent;
    case CodeID(CedentType::FirstSet): return PartialCedentList::FirstSet;
    case CodeID(CedentType::SecondSet): return PartialCedentList::SecondSet;
    case CodeID(CedentType::AntecedentVar): return PartialCedentList::AntecedentVar;
    case CodeID(CedentType::SuccedentVar): return PartialCedentList::SuccedentVar;
    // Cedent types without a list of their own, and unknown keys, share this one.
    default: return PartialCedentList::Other;
  }
}

std::span<const ColumnSpec> CDBTask::OwnColumns() {
  using Row = CDBTask;
  // The names are also keys for kRefreshedColumns and kClonedColumns. Renaming a column here alone
  // drops it from the refresh or the clone without any error.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_taskSubType>("TaskSubTypeID", &TableOf<CDBTaskSubType>),
      RefCol<&Row::m_taskGroup>("TaskGroupID", &TableOf<CDBTaskGroup>),
      RefCol<&Row::m_user>("UserID", &TableOf<CDBUser>),
      RefCol<&Row::m_matrix>("MatrixID", &TableOf<CDBDataTable>),
      Col<&Row::m_valid>("DBObjectValid", DBColumnType::Boolean),
      Col<&Row::m_primeCheck>("PrimeCheck", DBColumnType::Boolean),
      Col<&Row::m_primeCheckMinLen>("PrimeCheckMinLen", DBColumnType::Boolean),
      Col<&Row::m_includeSameFreqExtensionCoefficient>("IncludeSameFreqExtensionCoefficient", DBColumnType::Boolean),
      Col<&Row::m_includeSameFreqExtensionLiteral>("IncludeSameFreqExtensionLiteral", DBColumnType::Boolean),
      Col<&Row::m_includeWorseExtensionCondition>("IncludeWorseExtensionCondition", DBColumnType::Boolean),
      Col<&Row::m_disabled>("DisabledFlag", DBColumnType::Boolean),
      Col<&Row::m_readOnly>("ReadOnly", DBColumnType::Boolean),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
      Col<&Row::m_rmFrequencyGuidingRule>("RMFrequencyGuidingRuleFlag", DBColumnType::Boolean),
      Col<&Row::m_generationStatus>("TaskGenerationStatus", DBColumnType::Long),
      Col<&Row::m_hypothesisGenerated>("HypothesisGenerated", DBColumnType::Boolean),
      Col<&Row::m_generationInterrupted>("GenerationInterrupted", DBColumnType::Boolean),
      Col<&Row::m_generationNrOfTests>("GenerationNrOfTests", DBColumnType::Long),
      Col<&Row::m_generationNrOfTestsHi>("GenerationNrOfTests_Hi", DBColumnType::Long),
      Col<&Row::m_generationStartTime>("GenerationStartTime", DBColumnType::DateTime),
      Col<&Row::m_generationTotalTime>("GenerationTotalTime", DBColumnType::Long),
      Col<&Row::m_generationIterationIndex>("GenerationIterationIndex", DBColumnType::Long),
      Col<&Row::m_generationPlatformType>("GenerationPlatformType", DBColumnType::Long),
      Col<&Row::m_hypothesesCountMax>("HypothesesCountMax", DBColumnType::Long),
      Col<&Row::m_hypothesesInTxt>("HypothesesInTxtFlag", DBColumnType::Boolean),
      Col<&Row::m_hypothesesInTxtCount>("HypothesesInTxtCount", DBColumnType::Long),
      Col<&Row::m_gridProjectIDNumber>("GridProjectIDNumber", DBColumnType::Long),
      Col<&Row::m_gridProjectStatus>("GridProjectStatus", DBColumnType::Long),
      Col<&Row::m_gridGridificationType>("GridGridificationType", DBColumnType::Long),
      Col<&Row::m_gridSubTaskMode>("GridSubTaskMode", DBColumnType::Long),
      Col<&Row::m_gridSubTaskCount>("GridSubTaskCount", DBColumnType::Long),
      Col<&Row::m_gridJobCount>("GridJobCount", DBColumnType::Long),
      Col<&Row::m_gridStreamedResultsCount>("GridStreamedResultsCount", DBColumnType::Long),
      Col<&Row::m_gridDebugLog>("GridDebugLog", DBColumnType::Boolean),
      Col<&Row::m_generationMsg>("GenerationMsg", DBColumnType::Memo),
      Col<&Row::m_generationVersionTag>("GenerationVersionTag", DBColumnType::Text),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBTask::CountedRefs() {
  // The subtype and the group are plain references: the group lists its tasks through ParentLinks
  // instead of being counted here.
  static constexpr CountedRef kRefs[] = {Counts<&CDBTask::m_matrix>(), Counts<&CDBTask::m_user>()};
  return kRefs;
}

std::span<const ParentLink> CDBTask::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBTask::m_taskGroup, &CDBTaskGroup::Tasks>()};
  return kLinks;
}

// The current user becomes the owner, the same user CanDelete later compares with.
CDBTask::CDBTask(int32_t id, std::string name, CDBObjectList* taskSubType, CDBTaskGroup* group, CDBDataTable* matrix)
    : DBTableRow(id, std::move(name)), m_taskSubType(taskSubType), m_taskGroup(group), m_user(GetCurrentUser()),
      m_matrix(matrix), m_hypothesesCountMax(DefaultHypothesesCountMax()), m_description("-") {}

std::unique_ptr<CDBTask> CDBTask::Clone() const {
  // The constructor gives the copy a new ID and the current user as owner, whoever owns the
  // source. Generation status is not among the cloned columns, so it keeps its initial value.
  auto clone = std::make_unique<CDBTask>(NewID(), m_name, m_taskSubType, m_taskGroup, m_matrix);
  auto& source = const_cast<CDBTask&>(*this); // the copy only reads it
  // Columns are copied one at a time, as spans of length one, so that each can be filtered by
  // name.
  for (const ColumnSpec& column : OwnColumns())
    if (std::find(std::begin(kClonedColumns), std::end(kClonedColumns), column.name) != std::end(kClonedColumns))
      CopyColumnValues(source, *clone, std::span<const ColumnSpec>(&column, 1));
  // The notice is not in OwnColumns of this class, so the loop cannot reach it.
  clone->m_notice = m_notice;
  return clone;
}

bool CDBTask::Remove() {
  if (!CDBObjectName::Remove())
    return false;
  // Counters drop only after the base removal succeeded; lowering them earlier would leave them
  // too low for a row that stays.
  LowerCountedRefs(*this, CountedRefs());
  return true;
}

bool CDBTask::CanDelete(const WindowContext* context) {
  if (!CDBObjectName::CanDelete(context))
    return false;
  // Ownership is tested by pointer, so it holds for the one user object that GetCurrentUser
  // returns.
  if (m_user != GetCurrentUser())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "You don't have sufficient rights to delete this task!");
  if (IsWaiting() || IsRunning() || IsRequest())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet, "Cannot delete task while it is processed!");
  if (IsProcessedOnGrid())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot delete task while it is processed on the grid!");
  // A row held only in memory skips the usage check, but the refusals above still apply to it.
  if (IsMemoryOnly())
    return true;
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("Task '%s' cannot be deleted because it is used!", {m_name}));
  return true;
}

bool CDBTask::SetValid(bool valid) {
  if (!CDBObjectName::SetValid(valid))
    return false;
  // The member follows only when the base class accepts the change, so the two cannot disagree
  // after a refusal.
  m_valid = valid;
  return true;
}

// A null owner matches every task. Otherwise only the task itself does; its group is not
// considered.
bool CDBTask::BelongsTo(const CDBObject* owner, bool) const { return owner == nullptr || owner == this; }

bool CDBTask::BelongsToSet(const CDBObject* set) const {
  if (set == nullptr)
    return true;
  // The cast gives null for any set that is not a reverse-mining case, and such a set contains no
  // task.
  const auto* reverseCase = dynamic_cast<const CDBRMCase*>(set);
  return reverseCase != nullptr && reverseCase->RunsTask(this);
}

bool CDBTask::TransferHypotheses(CDBTask& target, CDBTask*, const bool& skip) {
  // With `skip` set this reports success and leaves both tasks untouched.
  return skip || TransferTaskHypotheses(target, *this);
}

CDBFTCedentBagSettings* CDBTask::GetBag(CDBCedentType* cedentType) {
  // Returns the first bag of the type. When there is none a new one is created and added, so this
  // getter can change the task.
  for (CDBFTCedentBagSettings* bag : m_bags.Snapshot())
    if (bag->GetCedentType() == cedentType)
      return bag;
  return AddNewRow(std::make_unique<CDBFTCedentBagSettings>(CDBFTCedentBagSettings::NewID(), this, cedentType));
}

bool CDBTask::CopyFTCedentSettings(CDBTask& source) {
  // Bags go first, then the partial cedents list by list. The first failure ends the copy, and
  // nothing added before it is undone here.
  if (!CopyFTCedentBagsToTask(*this, source.m_bags))
    return false;
  for (const DBChildList<CDBFTCedentSettings>& cedents : source.m_partialCedents)
    if (!CopyFTCedentsToTask(*this, cedents))
      return false;
  return true;
}

void CDBTask::RefreshGenerationStatus() {
  // The outer loop runs over the names, so columns are read in the order of kRefreshedColumns, not
  // of OwnColumns. bind yields a typed pointer to the member, and its type selects the ReadColumn
  // overload.
  for (const std::string_view name : kRefreshedColumns)
    for (const ColumnSpec& column : OwnColumns())
      if (column.name == name)
        std::visit(ReadColumn{*this, name}, column.bind(*this));
}

std::string_view CDBTask::GetGenerationStatusName(int32_t status) {
  // Guards the array index: -1 or 13 gives an empty view, while 12 is the last valid status.
  if (status < 0 || status >= static_cast<int32_t>(std::size(kStatusNames)))
    return {};
  return kStatusNames[status];
}

bool CDBTask::IsProcessedOnGrid() const {
  // A negative project number means the task has no grid project, whatever the status column
  // holds.
  if (m_gridProjectIDNumber < 0)
    return false;
  // A negative status counts as still processed, as do 1 and 2; 0 and values from 3 up do not.
  // CanDelete refuses on this result.
  return m_gridProjectStatus < 0 || m_gridProjectStatus == 1 || m_gridProjectStatus == 2;
}

// The result can be dropped because, unlike in MoveAttributeRef, no second list depends on whether
// the reference moved.
void CDBTask::SetUser(CDBUser* user) {
  (void)MoveCountedRef(*this, m_user, user); // an unattached row counts at its Add
}

void CDBTask::SetMatrix(CDBDataTable* matrix) {
  (void)MoveCountedRef(*this, m_matrix, matrix); // an unattached row counts at its Add
}

void MoveAttributeRef(const CDBObject& row, CDBAttribute*& member, CDBAttribute* attribute, CDBTask* task) {
  // Kept because MoveCountedRef overwrites the member, and the task must still release the old
  // attribute.
  CDBAttribute* before = member;
  // False means no count moved, as with a row not yet added; the task's list must then stay as it
  // is too.
  if (!MoveCountedRef(row, member, attribute) || task == nullptr)
    return;
  // Either attribute may be null, since both calls ignore null; this covers setting a first
  // attribute and clearing the last.
  task->ReleaseAttributeRef(before);
  task->AddAttributeRef(member);
}

int64_t CDBTask::GetGenerationNrOfTests() const {
  // Going through uint32_t stops sign extension: a stored low half of -1 with a high half of 0
  // gives 4294967295, not -1.
  const uint64_t low = static_cast<uint32_t>(m_generationNrOfTests);
  const uint64_t high = static_cast<uint32_t>(m_generationNrOfTestsHi);
  return static_cast<int64_t>((high << 32) | low);
}

void CDBTask::SetGenerationNrOfTests(int64_t count) {
  // Splits the count into two 32-bit columns, the inverse of the getter: 5000000000 is stored as
  // low 705032704 and high 1.
  const auto bits = static_cast<uint64_t>(count);
  m_generationNrOfTests = static_cast<int32_t>(static_cast<uint32_t>(bits));
  m_generationNrOfTestsHi = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
}

void CDBTask::ClearProcedureRow(TaskProcedure procedure, const CDBObject* row) {
  CDBObject*& link = m_procedureRows[static_cast<size_t>(procedure)];
  // Clears the slot only if it still holds this row, so a late call for a replaced row does not
  // unlink its successor.
  if (link == row)
    link = nullptr;
}

bool CDBTask::FindProcedure(TaskProcedure& procedure) const {
  // The first filled slot in TaskProcedure order wins. When all are empty, `procedure` keeps the
  // caller's value.
  for (size_t i = 0; i < m_procedureRows.size(); ++i)
    if (m_procedureRows[i] != nullptr) {
      procedure = static_cast<TaskProcedure>(i);
      return true;
    }
  return false;
}

namespace {

// Binary search for the first entry whose ID is not below the attribute's. It relies on the list
// being sorted by ID, so an ID must not change while its attribute is listed, and `attribute` must
// not be null.
auto FindAttribute(std::vector<std::pair<CDBAttribute*, int32_t>>& list, const CDBAttribute* attribute) {
  return std::lower_bound(list.begin(), list.end(), attribute->GetID(),
                          [](const auto& entry, int32_t id) { return entry.first->GetID() < id; });
}

} // namespace

void CDBTask::AddAttributeRef(CDBAttribute* attribute) {
  if (attribute == nullptr)
    return;
  auto at = FindAttribute(m_attributesInUse, attribute);
  // The search may stop at a larger ID: with 3 and 7 listed, 5 lands on 7. Hence the pointer test,
  // and inserting at that position keeps the order.
  if (at != m_attributesInUse.end() && at->first == attribute)
    ++at->second;
  else
    m_attributesInUse.insert(at, {attribute, 1});
}

void CDBTask::ReleaseAttributeRef(const CDBAttribute* attribute) {
  if (attribute == nullptr)
    return;
  auto at = FindAttribute(m_attributesInUse, attribute);
  // Releasing an attribute that is not listed is ignored, so a count cannot fall below zero.
  if (at == m_attributesInUse.end() || at->first != attribute)
    return;
  // The entry goes with its last reference, so every listed attribute has a count of at least 1.
  if (--at->second == 0)
    m_attributesInUse.erase(at);
}

int32_t CDBTask::GetAttributeRefCount(const CDBAttribute* attribute) const {
  // The cast only satisfies the parameter type of FindAttribute; nothing is modified. Unlike the
  // two methods above, this one needs a non-null attribute.
  auto& list = const_cast<std::vector<std::pair<CDBAttribute*, int32_t>>&>(m_attributesInUse);
  auto at = FindAttribute(list, attribute);
  return at != list.end() && at->first == attribute ? at->second : 0;
}

} // namespace zelkor
