// The object-model wrapper of one task (taTask) and the base of every
// procedure class: the task's 4ft-type cedent settings, the factory that
// makes the procedure object of a loaded row, and the generation life cycle
// on the task row (checks, start, time updates, end, failure) with its
// messages and the metabase's generation lock.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/CMultiRefGuard.h"
#include "core/arrays/Owning.h"
#include "core/files/CTickDoba.h"
#include "model/CDBWrapName.h"
#include "model/CTagQZObjectMap.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CSortQZDataColumnNameArray.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/TaskProcedure.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"

namespace zelkor {

class COutputASCII;
class CQZDataTable;
class CQZMetabase;
class CQZTaskGroup;
class CQZUser;
class CQZValidator;

class CQZTask;

// One line of the task factory: the subtype's procedure row and the maker
// of its class; a line without a maker makes no object (its class is not
// built yet).
struct TaskFactoryLine {
  int32_t taskSubTypeID;
  TaskProcedure procedure;
  std::unique_ptr<CQZTask> (*make)(CDBTask* row);
};

class CQZTask : public CDBWrapName {
public:
  // The subtype that has no class and makes no object, without a message.
  static constexpr int32_t kTimeTransfSubType = 5;
  // The worker programs' platform type.
  static constexpr int32_t kWorkerPlatformType = 1;

  // Over a loaded row; the matrix and owner are the root's objects of the
  // row's matrix and user; the lists start empty (LinkAfterLoad fills them).
  explicit CQZTask(CDBTask* record);
  // A new task, nothing written before Add: a new row with the next TaskID,
  // the name, subtype, group and matrix, owned by the current user.
  CQZTask(const std::string& name, CDBObjectList* taskSubType, CQZTaskGroup* group, CQZDataTable* matrix);
  // Over a new row not yet added (a copy); the matrix and owner as for a
  // loaded row.
  explicit CQZTask(std::unique_ptr<CDBTask> record);
  ~CQZTask() override;

  // The factory: the object of the row's subtype when the row's procedure
  // row is present; null for a missing procedure row, for subtype 5, for a
  // line without a maker, and (reported) for a subtype outside the table.
  static std::unique_ptr<CQZTask> CreateFromRecord(CDBTask* row);
  static std::unique_ptr<CQZTask> CreateFromRecord(CDBTask* row, std::span<const TaskFactoryLine> factory);
  // The factory's lines, one per subtype with a class.
  static std::span<const TaskFactoryLine> FactoryLines();
  // The object-model root's task step: one object per valid taTask row in
  // TaskID order, each linked. False at the first link that fails (the
  // objects made so far stay).
  [[nodiscard]] static bool CreateTasks(CQZMetabase& root);
  [[nodiscard]] static bool CreateTasks(CQZMetabase& root, std::span<const TaskFactoryLine> factory);
  // The object of one loaded row, as CreateTasks makes each: linked and
  // held by the root's task list (returned borrowed); null for a row that
  // makes none. `linked` is false when its link failed.
  static CQZTask* CreateTask(CQZMetabase& root, CDBTask* row, bool& linked);
  static CQZTask* CreateTask(CQZMetabase& root, CDBTask* row, std::span<const TaskFactoryLine> factory, bool& linked);

  // The attributes' messages about a task: into the loaded task of that ID
  // (AppendGenerationMessage); false when no such task is loaded.
  static bool ReportToTask(CQZMetabase& root, int32_t taskID, const std::string& text);

  // The process-wide nesting counter of task creations (Add and Clone of
  // the procedure classes, the importer's task readers), raised through a
  // CAutoIncDec: the creation that brings it back to 0 marks the row valid.
  static int& CreationNesting();

  CDBTask* GetTaskRecord() const;
  CQZDataTable* GetDataMatrix() const { return m_dataMatrix; }
  CQZUser* GetOwner() const { return m_owner; }
  bool IsGenerationInProgress() const { return m_generationInProgress; }

  // The named wrapper's Add, then the control-panel stamp.
  [[nodiscard]] bool Add() override;
  [[nodiscard]] bool Save() override;
  // Marks the row being deleted and invalid, removes the settings (typed
  // lists in order, each last first, then the bags), then the wrapper's
  // Remove and the task and control-panel stamps. False when a settings
  // object or the row could not be removed: what was removed stays so.
  [[nodiscard]] bool Remove() override;
  bool CanDelete(const WindowContext* context) override;
  bool IsRegistered() const override;
  // "GenerationStatus", "IsGenerationInProcess", "IsGenerationFinished",
  // "GenerationTime", "TotalCategories", "<bag tag>.<name>", else the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The settings lists, the used attributes ("Quantity") and data columns
  // ("Attribute") and the matrix's data columns by name.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool GetReferencedObjects(CQZObjectArray& list) override;
  void Register() override;
  void Unregister() override;
  // Register, then the cedent bags and the partial cedents of the row.
  [[nodiscard]] bool LinkAfterLoad() override;

  // Procedure classes copy themselves; the base gives none. The copy is
  // registered (the root's task list owns it) and returned borrowed.
  virtual CQZTask* Clone() { return nullptr; }
  virtual bool IsMatrixReady();
  // Not requested, waiting or running, and not on the grid.
  virtual bool CanStart();
  // As CanStart; a refusal is logged and shown unless Quiet.
  virtual bool CanChange();
  virtual int32_t GetMinBase() { return 0; }
  // Moves the task onto `matrix`, whose attributes carry the same names:
  // every used attribute must be found there (else one report line and
  // false, nothing changed); then the partial cedents of each bag rebind
  // their literals (false at the first failure, the ones done stay), the
  // matrix becomes the task's and the row is saved.
  [[nodiscard]] virtual bool RebindToMatrix(CQZDataTable& matrix, COutputASCII& report);
  // Ord 0..n-1 in list order in each typed partial-cedent list; false when
  // a moved setting could not be saved.
  [[nodiscard]] virtual bool RenumberSettingsOrder();

  // Empties GenerationMsg, tests the generation lock and DisabledFlag.
  // False (the message recorded) when the lock is held elsewhere or the
  // task is disabled; a silent validator lets a disabled task pass.
  [[nodiscard]] virtual bool CheckGenerovani(CQZValidator& validator);
  // Takes the generation lock and marks the row running, counters reset,
  // start time now, iteration index + 1; saved. False, with the message,
  // when the lock is held or lost to another run: nothing else changes.
  [[nodiscard]] virtual bool InitGenerovani(int32_t platformType);
  // Solved or Interrupted, the version tag, the stamps; the lock released.
  virtual void DoneGenerovani();
  // Save, then the generation lock released.
  [[nodiscard]] virtual bool SaveAndUnlock();
  // The metabase's task generation lock released, nothing saved (a run
  // that failed before it began).
  void ReleaseGenerationLock();
  // The lock for this task tested and refreshed: false with the running
  // message when another run holds it or won the conditional update.
  bool TakeGenerationLock();
  // The lock tested and refreshed without a message of the task's own
  // (the lock test logs a refusal): false when another run holds it.
  bool HoldGenerationLock();
  // Keeps this run's lock alive between steps of a long generation; false
  // when it was lost to another run.
  bool RefreshGenerationLock();
  // The lock this process took for the task, kept for the next run over
  // it: as TakeGenerationLock, except that a lock this process stamped
  // within the refresh interval is trusted without reading the stored row
  // (no other run may take a live lock), so a run's start costs no
  // statement while the lock is fresh.
  bool KeepGenerationLock();
  // Refreshes the lock and sets GenerationTotalTime to the whole seconds
  // since InitGenerovani, in ms (not saved). The time runs on the monotonic
  // stopwatch started there, so a step of the wall clock never gives a
  // negative or jumping time. False, with nothing written or saved, when the
  // lock is held or lost to another run.
  [[nodiscard]] virtual bool UpdateGenerationTime();
  virtual void SetWaiting(int32_t platformType);
  virtual void SetFailed();
  virtual void RefreshGenerationStatus();
  virtual bool HasNoHypotheses() { return true; }
  // The header, then WriteTaskParameters.
  virtual void WriteTextReport(COutputASCII& report);
  virtual bool IsAllExtensionsPreset() const;
  virtual void SetAllExtensionsPreset();
  virtual bool IsPrimeRulesPreset() const;
  virtual void SetPrimeRulesPreset();
  virtual void WriteTaskParameters(COutputASCII&) {}

  // "Task name:", "Task description:", "Date of output:" (today as
  // day.month.year), with their empty lines.
  void WriteReportHeader(COutputASCII& report);

  // A new limit different from the row's is stored and recorded in the
  // change text; not saved.
  void SetHypothesesCountMax(int32_t count);
  std::string_view GetStatusName() const;

  // The message to the error log and into GenerationMsg ("; " between
  // messages), saved, shown unless Quiet.
  void AppendGenerationMessage(const std::string& text);
  // The same, and recorded in the validator as an error; shown only when
  // the validator is not silent either.
  void AddGenerationMessage(const std::string& text, CQZValidator& validator);
  // Workers: into GenerationMsg and saved, nothing logged or shown; false
  // when the save failed.
  [[nodiscard]] bool AddGenerationMsg(const std::string& text);
  // Workers, on the main thread only: the limit message into GenerationMsg,
  // saved, shown unless Quiet.
  void ReportHypothesesCountMax();

  // The typed partial-cedent list of the cedent type (the Condition list
  // for types without their own). The typed lists own the settings, which
  // list themselves there (their Register); the list of all borrows them.
  Owning<CSortQZFTCedentSettingsOrderArray>& GetCedentSettingsArray(int32_t cedentTypeID);
  std::span<Owning<CSortQZFTCedentSettingsOrderArray>> GetPartialCedentLists() { return m_partialCedents; }
  const CSortQZFTCedentSettingsOrderArray& GetAllCedentSettings() const { return m_allPartialCedents; }
  // Into (out of) the list of all partial cedents: the settings' Register
  // and Unregister.
  void AddCedentSettings(CQZFTCedentSettings* settings);
  void RemoveCedentSettings(const CQZFTCedentSettings* settings);
  // Owned; each bag lists itself here (its Register).
  Owning<CSortQZFTCedentBagSettingsArray>& GetCedentBags() { return m_bags; }
  const CSortQZFTCedentBagSettingsArray& GetCedentBags() const { return m_bags; }
  // The bag of the cedent type, or null.
  CQZFTCedentBagSettings* FindCedentBag(int32_t cedentTypeID) const;
  // The bag of the cedent type; a task without one gets a new bag row with
  // the defaults, added, and its object. Null when the row could not be
  // added (reported).
  CQZFTCedentBagSettings* GetCedentBag(int32_t cedentTypeID);
  // Over all partial cedents in order and their literals in Ord order: how
  // many literals on the same attribute come before `literal`; -1 when it
  // is not found. Tasks with attribute cedents add their literals on the
  // same attribute.
  virtual int32_t GetAttributeOccurrence(const CQZFTLiteralSettings* literal) const;
  // A partial cedent of the Condition list holds a literal and has MaxLen
  // above 0.
  bool HasCondition() const;

  // The attributes the task's settings refer to, by name, each counted per
  // reference: it enters at the first and leaves at the last. Its data
  // column is counted along with it.
  void AddUsedAttribute(CQZAttribute* attribute);
  void RemoveUsedAttribute(CQZAttribute* attribute);
  const CSortQZAttributeNameArray& GetUsedAttributes() const { return m_usedAttributes; }
  const CSortQZDataColumnNameArray& GetUsedColumns() const { return m_usedColumns; }
  // The category counts of the used attributes, summed.
  int32_t TotalCategories() const;

  // Tests drive the generation stopwatch and the local time of the start
  // with their own sources.
  using DateTimeSource = SDateTime (*)();
  void SetTickSource(TickSource ticks) { m_stopwatch = CTickDoba(false, ticks); }
  void SetDateTimeSource(DateTimeSource source) { m_now = source; }

  // The shared Yes or No text of the process ("Yes"/"No" without one).
  static std::string YesNoText(bool flag);

protected:
  // The objects of the row's cedent bags and partial cedents, each linked;
  // false at the first that fails.
  [[nodiscard]] bool LinkCedentSettings();
  // Marks the outermost creation's row valid (DBObjectValid 1); nested
  // creations leave it to the outer one. False when the write failed.
  [[nodiscard]] bool MarkValidIfOutermost();

private:
  // The data matrix and owner objects of the row, from the root.
  void FindMatrixAndOwner();
  // "The task is already running (%d, %s)".
  std::string AlreadyRunningText() const;
  void AppendToGenerationMsg(std::string_view text);
  void ShowUnlessQuiet(const std::string& text, bool silent) const;
  bool RemoveSettings();
  // The cedent bags under their template tags ("FTConditionBagSettings"
  // and the like; a cedent type without one answers to its Name).
  CTagQZObjectMap BagTagMap() const;

  CQZDataTable* m_dataMatrix = nullptr;
  CQZUser* m_owner = nullptr;
  // Borrowed, counted by the guards; declared before the settings so that
  // literals leaving at destruction still find them.
  Borrowing<CSortQZAttributeNameArray> m_usedAttributes;
  CMultiRefGuard<CSortQZAttributeNameArray> m_usedAttributeRefs{m_usedAttributes};
  Borrowing<CSortQZDataColumnNameArray> m_usedColumns;
  CMultiRefGuard<CSortQZDataColumnNameArray> m_usedColumnRefs{m_usedColumns};
  // The settings objects, owned by the typed lists and the bag list; the
  // list of all partial cedents borrows them. Destroyed before the typed
  // lists, it never touches its elements.
  Owning<CSortQZFTCedentBagSettingsArray> m_bags;
  Owning<CSortQZFTCedentSettingsOrderArray> m_partialCedents[kPartialCedentListCount];
  Borrowing<CSortQZFTCedentSettingsOrderArray> m_allPartialCedents;
  bool m_generationInProgress = false;
  CTickDoba m_stopwatch;
  DateTimeSource m_now = &GetCurrentDateTime;
};

} // namespace zelkor
