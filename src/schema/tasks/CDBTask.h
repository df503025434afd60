// Tasks (taTask): one mining task with its procedure, group, owner and data
// matrix, the task-wide switches of the generation and the status and grid
// columns the generation writes. In memory the row is the hub of what
// belongs to the task: its procedure row, cedent bags, partial cedents,
// hypotheses, hypothesis groups and the attributes its settings use. Those
// rows enter and leave the task's lists through their own parent links;
// the lists never own them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/values/DateTime.h"
#include "db/CDBObjectList.h"
#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/TaskProcedure.h"

namespace zelkor {

class CDBAttribute;
class CDBFTCedentBagSettings;
class CDBFTCedentSettings;
class CDBHypothesis;
class CDBHypothesisGroup;
class CDBStoredPattern;
class CDBTaskGroup;
class CDBUser;

inline constexpr DBTableInfo kTaTask{"taTask", 203, 2};

// Values of "TaskGenerationStatus".
enum TaskGenerationStatus : int32_t {
  kTaskNotGenerated = 0,
  kTaskWaiting = 1,
  kTaskRunning = 2,
  kTaskSolved = 3,
  kTaskInterrupted = 4,
  kTaskFailed = 5,
  kTaskRequest = 6,
};

// The seven partial-cedent lists of a task, in member order.
enum class PartialCedentList { Antecedent, Succedent, Other, FirstSet, SecondSet, AntecedentVar, SuccedentVar };
inline constexpr int kPartialCedentListCount = 7;
// The list a partial cedent of this cedent type (tsCedentType key) joins.
PartialCedentList PartialCedentListOf(int32_t cedentTypeID);

class CDBTask : public DBTableRow<CDBTask, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTaTask;
  static std::span<const ColumnSpec> OwnColumns();
  // The data matrix and the owner count their tasks.
  static std::span<const CountedRef> CountedRefs();
  // Into the task list of its group.
  static std::span<const ParentLink> ParentLinks();

  CDBTask() = default;
  // A new task: Notice and Description "-", HypothesesCountMax the
  // metabase parameter of that name, GridProjectIDNumber -1, PrimeCheck
  // off, PrimeCheckMinLen and the three extension switches on, every other
  // column 0, off or empty; the owner is the current user.
  CDBTask(int32_t id, std::string name, CDBObjectList* taskSubType, CDBTaskGroup* group, CDBDataTable* matrix);

  // A new, unattached copy with the next free key, owned by the current
  // user: name, procedure, group, matrix, notes, switches, limits and the
  // iteration index; never the status, grid or message columns, the use
  // counter or the validity.
  std::unique_ptr<CDBTask> Clone() const;

  // Tasks are deleted with their results by group: Remove sends no DELETE,
  // it unlinks the row and lowers its owner's and matrix's counters; the
  // row stays in the table.
  [[nodiscard]] bool Remove() override;
  bool IsDeletedByGroup() const override { return true; }
  // Refused for a task of another user, while the task is waiting, running
  // or requested, while it is on the grid, and (unless database writes are
  // suspended) while the stored use counter is not 0. Refusals are
  // shown unless "Quiet", never logged.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool IsValid() const override { return m_valid; }
  // Writes "DBObjectValid"; the member follows when the write succeeded.
  [[nodiscard]] bool SetValid(bool valid) override;
  // Only the task itself owns a task (text dump of one task).
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  // Without a set TRUE, else when the set is a reverse case that runs this
  // task.
  bool BelongsToSet(const CDBObject* set) const override;

  // The text-dump filter of stored patterns asks the owner whether it uses
  // the pattern; a task owns none.
  virtual bool UsesStoredPattern(const CDBStoredPattern*) const { return false; }
  // Moves this task's valid hypotheses into `target` (TransferTaskHypotheses)
  // unless `skip` is set; the second task is not used.
  [[nodiscard]] virtual bool TransferHypotheses(CDBTask& target, CDBTask* unused, const bool& skip);

  // The task's bag of the cedent type; a task without one gets a new bag
  // with the defaults, added. Null only when that Add failed (reported).
  CDBFTCedentBagSettings* GetBag(CDBCedentType* cedentType);
  // Copies the 4ft-family cedent definitions of `source` into this task:
  // its bags, then its partial cedents list by list, each with its
  // equivalence classes and literals. False at the first failed copy; what
  // was copied stays.
  [[nodiscard]] bool CopyFTCedentSettings(CDBTask& source);

  // Re-reads the status and grid columns from the row's record, one read
  // each; a failed read leaves that member and the next goes on.
  void RefreshGenerationStatus();
  // "Not generated", "Waiting", ... for 0 to 12; "" outside.
  static std::string_view GetGenerationStatusName(int32_t status);

  bool IsRequest() const { return m_generationStatus == kTaskRequest; }
  bool IsWaiting() const { return m_generationStatus == kTaskWaiting; }
  bool IsRunning() const { return m_generationStatus == kTaskRunning; }
  bool IsSolved() const { return m_generationStatus == kTaskSolved; }
  bool IsInterrupted() const { return m_generationStatus == kTaskInterrupted; }
  bool IsFailed() const { return m_generationStatus == kTaskFailed; }
  // With a grid project: while its status is 1, 2 or negative.
  bool IsProcessedOnGrid() const;

  // When different: the old row's counter down, the new one's up (no Save);
  // a task not yet added is counted by its Add.
  void SetUser(CDBUser* user);
  void SetMatrix(CDBDataTable* matrix);

  int32_t& UseCounter() { return m_savedCountUsed; }
  CDBObjectList* GetTaskSubType() const { return m_taskSubType; }
  void SetTaskSubType(CDBObjectList* subType) { m_taskSubType = subType; }
  CDBTaskGroup* GetTaskGroup() const { return m_taskGroup; }
  CDBUser* GetUser() const { return m_user; }
  CDBDataTable* GetMatrix() const { return m_matrix; }
  const std::string& GetDescription() const { return m_description; }
  void SetDescription(std::string text) { m_description = std::move(text); }
  int32_t GetGenerationStatus() const { return m_generationStatus; }
  void SetGenerationStatus(int32_t status) { m_generationStatus = status; }
  int32_t GetHypothesesCountMax() const { return m_hypothesesCountMax; }
  void SetHypothesesCountMax(int32_t count) { m_hypothesesCountMax = count; }
  bool IsDisabled() const { return m_disabled; }
  void SetDisabled(bool disabled) { m_disabled = disabled; }
  int32_t GetGenerationIterationIndex() const { return m_generationIterationIndex; }
  void SetGenerationIterationIndex(int32_t index) { m_generationIterationIndex = index; }
  bool IsGenerationInterrupted() const { return m_generationInterrupted; }
  const SDateTime& GetGenerationStartTime() const { return m_generationStartTime; }
  int32_t GetGenerationTotalTime() const { return m_generationTotalTime; }
  const std::string& GetGenerationMsg() const { return m_generationMsg; }
  void SetGenerationMsg(std::string text) { m_generationMsg = std::move(text); }
  const std::string& GetGenerationVersionTag() const { return m_generationVersionTag; }
  int32_t GetGridProjectIDNumber() const { return m_gridProjectIDNumber; }
  void SetGridProject(int32_t idNumber, int32_t status) {
    m_gridProjectIDNumber = idNumber;
    m_gridProjectStatus = status;
  }
  int32_t GetGridProjectStatus() const { return m_gridProjectStatus; }
  // The verification counter, kept as a low and a high 32-bit column.
  int64_t GetGenerationNrOfTests() const;
  void SetGenerationNrOfTests(int64_t count);
  bool GetPrimeCheck() const { return m_primeCheck; }
  bool GetPrimeCheckMinLen() const { return m_primeCheckMinLen; }

  // The columns the generation life cycle writes (saved by the caller).
  void SetGenerationInterrupted(bool interrupted) { m_generationInterrupted = interrupted; }
  bool IsHypothesisGenerated() const { return m_hypothesisGenerated; }
  void SetHypothesisGenerated(bool generated) { m_hypothesisGenerated = generated; }
  int32_t GetGenerationPlatformType() const { return m_generationPlatformType; }
  void SetGenerationPlatformType(int32_t type) { m_generationPlatformType = type; }
  void SetGenerationStartTime(const SDateTime& start) { m_generationStartTime = start; }
  void SetGenerationTotalTime(int32_t milliseconds) { m_generationTotalTime = milliseconds; }
  void SetGenerationVersionTag(std::string tag) { m_generationVersionTag = std::move(tag); }
  void SetGridProjectStatus(int32_t status) { m_gridProjectStatus = status; }
  int32_t GetGridStreamedResultsCount() const { return m_gridStreamedResultsCount; }
  void SetGridStreamedResultsCount(int32_t count) { m_gridStreamedResultsCount = count; }
  bool GetHypothesesInTxtFlag() const { return m_hypothesesInTxt; }
  void SetHypothesesInTxtFlag(bool inText) { m_hypothesesInTxt = inText; }
  int32_t GetHypothesesInTxtCount() const { return m_hypothesesInTxtCount; }
  void SetHypothesesInTxtCount(int32_t count) { m_hypothesesInTxtCount = count; }

  // The extension switches of the 4ft-family generation.
  struct ExtensionSwitches {
    bool primeCheck;
    bool primeCheckMinLen;
    bool includeSameFreqExtensionCoefficient;
    bool includeSameFreqExtensionLiteral;
    bool includeWorseExtensionCondition;
    bool operator==(const ExtensionSwitches&) const = default;
  };
  ExtensionSwitches GetExtensionSwitches() const {
    return {m_primeCheck, m_primeCheckMinLen, m_includeSameFreqExtensionCoefficient, m_includeSameFreqExtensionLiteral,
            m_includeWorseExtensionCondition};
  }
  void SetExtensionSwitches(const ExtensionSwitches& switches) {
    m_primeCheck = switches.primeCheck;
    m_primeCheckMinLen = switches.primeCheckMinLen;
    m_includeSameFreqExtensionCoefficient = switches.includeSameFreqExtensionCoefficient;
    m_includeSameFreqExtensionLiteral = switches.includeSameFreqExtensionLiteral;
    m_includeWorseExtensionCondition = switches.includeWorseExtensionCondition;
  }

  // The flags the definition rows' delete rules read.
  bool IsBeingDeleted() const { return m_beingDeleted; }
  void SetBeingDeleted(bool deleting) { m_beingDeleted = deleting; }
  bool IsBeingImported() const { return m_beingImported; }
  void SetBeingImported(bool importing) { m_beingImported = importing; }

  // The procedure row of each procedure (null when absent); procedure rows
  // set theirs when linked and clear it when unlinked.
  CDBObject* GetProcedureRow(TaskProcedure procedure) const { return m_procedureRows[static_cast<size_t>(procedure)]; }
  void SetProcedureRow(TaskProcedure procedure, CDBObject* row) {
    m_procedureRows[static_cast<size_t>(procedure)] = row;
  }
  // Clears the link only while it points at `row`.
  void ClearProcedureRow(TaskProcedure procedure, const CDBObject* row);
  // The procedure whose row is linked (the first set link), or none.
  bool FindProcedure(TaskProcedure& procedure) const;

  DBChildList<CDBFTCedentBagSettings>& Bags() { return m_bags; }
  DBChildList<CDBFTCedentSettings>& PartialCedents(PartialCedentList list) {
    return m_partialCedents[static_cast<size_t>(list)];
  }
  DBChildList<CDBFTCedentSettings>& GetPartialCedentList(int32_t cedentTypeID) {
    return PartialCedents(PartialCedentListOf(cedentTypeID));
  }
  DBChildList<CDBHypothesisGroup>& HypothesisGroups() { return m_hypothesisGroups; }
  DBChildList<CDBHypothesis>& Hypotheses() { return m_hypotheses; }

  // The attributes the task's settings use: an attribute is listed from its
  // first reference to its last release.
  void AddAttributeRef(CDBAttribute* attribute);
  void ReleaseAttributeRef(const CDBAttribute* attribute);
  // The references held on `attribute` (0 when it is not listed).
  int32_t GetAttributeRefCount(const CDBAttribute* attribute) const;
  size_t GetAttributesInUseCount() const { return m_attributesInUse.size(); }

private:
  friend DBTableRow;

  CDBObjectList* m_taskSubType = nullptr;
  CDBTaskGroup* m_taskGroup = nullptr;
  CDBUser* m_user = nullptr;
  CDBDataTable* m_matrix = nullptr;
  bool m_valid = false;
  bool m_primeCheck = false;
  bool m_primeCheckMinLen = true;
  bool m_includeSameFreqExtensionCoefficient = true;
  bool m_includeSameFreqExtensionLiteral = true;
  bool m_includeWorseExtensionCondition = true;
  bool m_disabled = false;
  bool m_readOnly = false;
  int32_t m_savedCountUsed = 0;
  bool m_rmFrequencyGuidingRule = false;
  int32_t m_generationStatus = kTaskNotGenerated;
  bool m_hypothesisGenerated = false;
  bool m_generationInterrupted = false;
  int32_t m_generationNrOfTests = 0;
  int32_t m_generationNrOfTestsHi = 0;
  SDateTime m_generationStartTime{};
  int32_t m_generationTotalTime = 0;
  int32_t m_generationIterationIndex = 0;
  int32_t m_generationPlatformType = 0;
  int32_t m_hypothesesCountMax = 0;
  bool m_hypothesesInTxt = false;
  int32_t m_hypothesesInTxtCount = 0;
  int32_t m_gridProjectIDNumber = -1;
  int32_t m_gridProjectStatus = 0;
  int32_t m_gridGridificationType = 0;
  int32_t m_gridSubTaskMode = 0;
  int32_t m_gridSubTaskCount = 0;
  int32_t m_gridJobCount = 0;
  int32_t m_gridStreamedResultsCount = 0;
  bool m_gridDebugLog = false;
  std::string m_generationMsg;
  std::string m_generationVersionTag;
  std::string m_description;

  bool m_beingDeleted = false;
  bool m_beingImported = false;
  std::array<CDBObject*, kTaskProcedureCount> m_procedureRows{};
  DBChildList<CDBFTCedentBagSettings> m_bags;
  std::array<DBChildList<CDBFTCedentSettings>, kPartialCedentListCount> m_partialCedents;
  DBChildList<CDBHypothesisGroup> m_hypothesisGroups;
  DBChildList<CDBHypothesis> m_hypotheses;
  std::vector<std::pair<CDBAttribute*, int32_t>> m_attributesInUse; // by key, with its reference count
};

class CSortDBTaskArray : public DBTableArray<CDBTask> {
public:
  using DBTableArray::DBTableArray;
};

// Points a definition row's counted attribute at another one, moving the
// attribute's count and the row's reference in the attributes `task` uses
// (when a task is given). A row not yet added only takes the attribute: its
// Add counts it and its link takes the reference.
void MoveAttributeRef(const CDBObject& row, CDBAttribute*& member, CDBAttribute* attribute, CDBTask* task);

} // namespace zelkor
