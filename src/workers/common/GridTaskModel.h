// The workers' own thin model over the loaded core task objects: one
// wrapper per task group, task, cedent bag, partial cedent, equivalence
// class and literal setting, each pointing at its core object and its
// parent wrapper. The task wrapper carries the generation life cycle the
// job loop drives.
//
// The model is written once and instantiated per worker program under the
// program's class names (`CMCTask`, `CDKTask`, `CDFTask`, ...; see the
// aliases at the end): the tag only keeps the three programs' classes
// apart, so that each procedure class derives from its own task wrapper.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaRecyclingScope.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTEquivalenceClass.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"
#include "tasks/CQZTaskTop.h"
#include "workers/common/GenerationSettingsChecks.h"
#include "workers/common/GridJobTask.h"

namespace zelkor {

// A wrapper's pointer to its core object, which it never owns.
template <class Core>
class GridQZWrap {
public:
  explicit GridQZWrap(Core* core) : m_core(core) {}
  Core* GetCore() const { return m_core; }

private:
  Core* m_core;
};

template <class Tag>
class GridTask;

template <class Tag>
class GridFTCedentSettings;

template <class Tag>
class GridFTEquivalenceClass : public GridQZWrap<CQZFTEquivalenceClass> {
public:
  GridFTEquivalenceClass(GridFTCedentSettings<Tag>* parent, CQZFTEquivalenceClass* core)
      : GridQZWrap(core), m_parent(parent) {}
  GridFTCedentSettings<Tag>* GetParent() const { return m_parent; }

private:
  GridFTCedentSettings<Tag>* m_parent;
};

template <class Tag>
class GridFTLiteralSettings : public GridQZWrap<CQZFTLiteralSettings> {
public:
  GridFTLiteralSettings(GridFTCedentSettings<Tag>* parent, CQZFTLiteralSettings* core,
                        GridFTEquivalenceClass<Tag>* equivalenceClass)
      : GridQZWrap(core), m_parent(parent), m_equivalenceClass(equivalenceClass) {}
  GridFTCedentSettings<Tag>* GetParent() const { return m_parent; }
  // The wrapper of the literal's equivalence class; null for a literal in
  // none.
  GridFTEquivalenceClass<Tag>* GetEquivalenceClass() const { return m_equivalenceClass; }
  CQZAttribute* GetAttribute() const { return GetCore()->GetAttribute(); }

private:
  GridFTCedentSettings<Tag>* m_parent;
  GridFTEquivalenceClass<Tag>* m_equivalenceClass;
};

template <class Tag>
class GridFTCedentSettings : public GridQZWrap<CQZFTCedentSettings> {
public:
  using EquivalenceClass = GridFTEquivalenceClass<Tag>;
  using Literal = GridFTLiteralSettings<Tag>;

  // Wraps the partial cedent's equivalence classes, then its literal
  // settings, each literal linked to the wrapper of its class.
  GridFTCedentSettings(GridTask<Tag>* parent, CQZFTCedentSettings* core) : GridQZWrap(core), m_parent(parent) {
    const CSortQZFTEquivalenceClassNameArray& classes = core->GetEquivalenceClasses();
    for (int32_t i = 0; i < classes.GetSize(); ++i)
      m_classes.push_back(
          std::make_unique<EquivalenceClass>(this, static_cast<CQZFTEquivalenceClass*>(classes.GetAt(i))));
    const CSortQZFTLiteralSettingsOrderArray& literals = core->GetLiterals();
    for (int32_t i = 0; i < literals.GetSize(); ++i) {
      CQZFTLiteralSettings* literal = literals.GetLiteral(i);
      m_literals.push_back(std::make_unique<Literal>(this, literal, FindClass(literal->GetEquivalenceClass())));
    }
  }

  GridTask<Tag>* GetParent() const { return m_parent; }
  const std::vector<std::unique_ptr<EquivalenceClass>>& GetEquivalenceClasses() const { return m_classes; }
  const std::vector<std::unique_ptr<Literal>>& GetLiterals() const { return m_literals; }
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
  EquivalenceClass* FindClass(const CQZFTEquivalenceClass* core) const {
    for (const auto& wrapper : m_classes)
      if (core != nullptr && wrapper->GetCore() == core)
        return wrapper.get();
    return nullptr;
  }

  GridTask<Tag>* m_parent;
  std::vector<std::unique_ptr<EquivalenceClass>> m_classes;
  std::vector<std::unique_ptr<Literal>> m_literals;
  bool m_enabled = true;
};

template <class Tag>
using GridFTCedentSettingsList = std::vector<std::unique_ptr<GridFTCedentSettings<Tag>>>;

// The literal settings of every partial cedent of the list.
template <class Tag>
int32_t CountLiteralSettings(const GridFTCedentSettingsList<Tag>& cedents) {
  int32_t count = 0;
  for (const auto& cedent : cedents)
    count += static_cast<int32_t>(cedent->GetLiterals().size());
  return count;
}

template <class Tag>
class GridFTCedentBagSettings : public GridQZWrap<CQZFTCedentBagSettings> {
public:
  GridFTCedentBagSettings(GridTask<Tag>* parent, CQZFTCedentBagSettings* core) : GridQZWrap(core), m_parent(parent) {}
  GridTask<Tag>* GetParent() const { return m_parent; }
  bool IsEnabled() const { return m_enabled; }

private:
  GridTask<Tag>* m_parent;
  bool m_enabled = true;
};

// The task wrapper: the partial cedents of the antecedent, succedent,
// first-set and second-set lists, and the default list for the condition
// and every other type; the lists of the action types get no wrappers.
template <class Tag>
class GridTask : public GridQZWrap<CQZTask>, public GridJobTask {
public:
  using CedentBag = GridFTCedentBagSettings<Tag>;
  using Cedent = GridFTCedentSettings<Tag>;
  using CedentList = GridFTCedentSettingsList<Tag>;

  explicit GridTask(CQZTask* core) : GridQZWrap(core) {}
  ~GridTask() override { EndCardRecycling(); }
  GridTask(const GridTask&) = delete;
  GridTask& operator=(const GridTask&) = delete;

  // Wraps the core task's bags and partial cedents. A wrapper never fails
  // to load over loaded core objects, so this answers true; the slot keeps
  // the shape a procedure class may extend.
  [[nodiscard]] virtual bool LoadSettings() {
    m_settingsWrapped = true;
    const CSortQZFTCedentBagSettingsArray& bags = GetCore()->GetCedentBags();
    for (int32_t i = 0; i < bags.GetSize(); ++i)
      m_bags.push_back(std::make_unique<CedentBag>(this, static_cast<CQZFTCedentBagSettings*>(bags.GetAt(i))));
    for (const CedentType type : kWrappedListTypes) {
      const CSortQZFTCedentSettingsOrderArray& cores = GetCore()->GetCedentSettingsArray(static_cast<int32_t>(type));
      CedentList& list = GetCedentSettingsArray(static_cast<int32_t>(type));
      for (int32_t i = 0; i < cores.GetSize(); ++i)
        list.push_back(std::make_unique<Cedent>(this, static_cast<CQZFTCedentSettings*>(cores.GetAt(i))));
    }
    return true;
  }

  const std::vector<std::unique_ptr<CedentBag>>& GetCedentBags() const { return m_bags; }
  // The bag wrapper of the cedent type; a task without such a bag gets
  // one through its core task. Null when the core bag cannot be added.
  CedentBag* GetCedentBagSettings(int32_t cedentType) {
    for (const auto& bag : m_bags)
      if (bag->GetCore()->GetCedentTypeID() == cedentType)
        return bag.get();
    CQZFTCedentBagSettings* core = GetCore()->GetCedentBag(cedentType);
    if (core == nullptr)
      return nullptr;
    m_bags.push_back(std::make_unique<CedentBag>(this, core));
    return m_bags.back().get();
  }
  CedentList& GetCedentSettingsArray(int32_t cedentType) {
    switch (static_cast<CedentType>(cedentType)) {
      case CedentType::Antecedent: return m_antecedents;
      case CedentType::Succedent: return m_succedents;
      case CedentType::FirstSet: return m_firstSets;
      case CedentType::SecondSet: return m_secondSets;
      default: return m_defaults;
    }
  }
  bool IsEnabled() const { return m_enabled; }

  // The wrapper's own slots over its core task. The job loop calls none of
  // them; they serve a worker-side caller (a result discard, a rename).
  // The database builds its lists once at load and keeps them, so the
  // task's register slots do nothing here.
  //
  // The core Add, then the registration; false when the core Add failed.
  [[nodiscard]] virtual bool Add() {
    if (!GetCore()->Add())
      return false;
    RegisterInParent();
    return true;
  }
  // The core Save; false when it failed.
  [[nodiscard]] virtual bool Save() { return GetCore()->Save(); }
  // Unregistered, then the core task removed and destroyed: the wrapper
  // must be discarded afterwards. False when the core Remove failed: the
  // core task stays and the wrapper registers again.
  [[nodiscard]] virtual bool Remove() {
    UnregisterFromParent();
    if (RemoveAndDestroy(GetCore()))
      return true;
    RegisterInParent();
    return false;
  }
  // The core answer; a worker has no window to ask in.
  virtual bool CanDelete() { return GetCore()->CanDelete(nullptr); }
  virtual bool IsRegistered() const { return true; }
  virtual void RegisterInParent() {}
  virtual void UnregisterFromParent() {}
  // A name that differs from the core task's (byte for byte) leaves the
  // lists, is given to the core task and the wrapper registers again; the
  // task is marked changed, not saved. False, with nothing called, for the
  // current name or when the core refused.
  [[nodiscard]] virtual bool Rename(const std::string& name) {
    if (name == GetCore()->GetName())
      return false;
    UnregisterFromParent();
    const bool renamed = GetCore()->Rename(name);
    RegisterInParent();
    return renamed;
  }

  virtual std::unique_ptr<GridTask> Clone() { return nullptr; }
  virtual bool CheckDataTable() {
    CQZDataTable* matrix = GetCore()->GetDataMatrix();
    return matrix != nullptr && matrix->IsUsable(false);
  }
  virtual bool IsIdle() { return GetCore()->CanStart(); }
  virtual bool CanChange() { return GetCore()->CanChange(); }
  [[nodiscard]] virtual bool SaveAndUnlock() {
    EndCardRecycling();
    return GetCore()->SaveAndUnlock();
  }
  [[nodiscard]] virtual bool UpdateGenerationTime() { return GetCore()->UpdateGenerationTime(); }
  // The attributes of the default list drop their cards.
  virtual void ReleaseAttributeCards() {
    ForEachDefaultAttribute([](CQZAttribute& attribute) {
      attribute.ReleaseBitStrings();
      return true;
    });
  }
  virtual bool HasClusterAttributes() { return true; }
  // Deletes the task's hypotheses after ConfirmResultsDiscard and enables
  // the task again. False, with "Cannot remove results from task!" in the
  // generation message, when a hypothesis refuses deletion; false also
  // when the discard is declined or the deletion fails.
  [[nodiscard]] virtual bool ResetResults() {
    auto* top = dynamic_cast<CQZTaskTop*>(GetCore());
    if (top != nullptr && !top->GetHypotheses().CanDeleteAll(nullptr)) {
      GetCore()->AppendGenerationMessage("Cannot remove results from task!");
      return false;
    }
    if (!ConfirmResultsDiscard() || (top != nullptr && !top->DeleteResults()))
      return false;
    SetEnabled(true);
    return true;
  }
  // Whether the task's results may go: asked (without "Quiet"; only Yes
  // goes on, and a worker has no operator, so it declines) when the task
  // holds hypotheses or ended solved, interrupted or failed; true
  // otherwise and under "Quiet".
  bool ConfirmResultsDiscard() {
    std::string_view question;
    const auto* top = dynamic_cast<const CQZTaskTop*>(GetCore());
    const CDBTask* row = GetCore()->GetTaskRecord();
    if (top != nullptr && !top->GetHypotheses().IsEmpty())
      question = "Task results will be discarded. All hypotheses from all defined groups will be removed! Do you "
                 "really want to continue?";
    else if (row->IsSolved() || row->IsInterrupted() || row->IsFailed())
      question = "Task results will be discarded. Do you really want to continue?";
    if (question.empty() || LoadOptions::Current().Quiet)
      return true;
    return AskYesNoCancel(question) == MessageAnswer::Yes;
  }

  // The job loop's slots.
  CQZTask& GetCoreTask() override { return *GetCore(); }
  int32_t GetGenerationPlatformType() override { return GetCore()->GetTaskRecord()->GetGenerationPlatformType(); }
  // The core check, the matrix's readiness, then the generation checks of
  // every bag, its partial cedents and their literals. A silent validator
  // lets every step run whatever the earlier ones found.
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator) override {
    const bool silent = validator.IsSilent();
    if (!GetCore()->CheckGenerovani(validator) && !silent)
      return false;
    CQZDataTable* matrix = GetCore()->GetDataMatrix();
    if (matrix == nullptr || !matrix->CheckUsable(validator)) {
      const std::string text = "Data table '" + (matrix == nullptr ? std::string() : matrix->GetName()) + "' not ready";
      validator.AddError(text);
      (void)GetCore()->AddGenerationMsg(text); // reported by the database layer; the check's answer stands
      if (!silent)
        return false;
    }
    for (const auto& bag : m_bags) {
      if (!CheckCedentBag(*bag, validator) && !silent)
        return false;
      for (const auto& cedent : GetCedentSettingsArray(bag->GetCore()->GetCedentTypeID())) {
        if (!CheckPartialCedent(*cedent, validator) && !silent)
          return false;
        for (const auto& literal : cedent->GetLiterals())
          if (!CheckLiteral(*literal, validator) && !silent)
            return false;
      }
    }
    return true;
  }
  // The core start, card recycling on, then the cards of every attribute
  // of the default list.
  [[nodiscard]] bool InitGenerovani(int32_t platformType) override {
    if (!GetCore()->InitGenerovani(platformType))
      return false;
    BeginCardRecycling();
    const int32_t taskID = GetCore()->GetTaskRecord()->GetID();
    if (ForEachDefaultAttribute([taskID](CQZAttribute& attribute) { return attribute.BuildCategoryCards(taskID); }))
      return true;
    // The job loop ends a failed start without DoneGenerovani.
    EndCardRecycling();
    return false;
  }
  [[nodiscard]] bool Generovani() override { return false; }
  void DoneGenerovani() override {
    EndCardRecycling();
    for (const auto& cedent : m_defaults)
      cedent->SetEnabled(false);
    m_enabled = false;
    GetCore()->DoneGenerovani();
  }

protected:
  // The generation engine's checks of a bag, a partial cedent and a
  // literal setting.
  [[nodiscard]] virtual bool CheckCedentBag(CedentBag& bag, CQZValidator& validator) {
    return CheckCedentBagSettings(validator, *bag.GetCore());
  }
  [[nodiscard]] virtual bool CheckPartialCedent(Cedent& cedent, CQZValidator& validator) {
    return CheckCedentSettings(validator, *cedent.GetCore());
  }
  [[nodiscard]] virtual bool CheckLiteral(typename Cedent::Literal& literal, CQZValidator& validator) {
    return CheckLiteralSettings(validator, *literal.GetCore());
  }

  // Nested begins and ends pair up in the process's pools; a second begin
  // without an end keeps the one scope. A wrapper must end its scope (or
  // be destroyed) while the process's pools exist.
  void BeginCardRecycling() {
    ProcessContext* context = ProcessContext::Current();
    if (!m_recycling && context != nullptr && context->Cards() != nullptr)
      m_recycling.emplace(*context->Cards());
  }
  void EndCardRecycling() { m_recycling.reset(); }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // The template's Add, then, for a core task that was new, the wrappers
  // of the settings its Add made (a loaded wrapper has them already);
  // false when the core Add failed.
  [[nodiscard]] bool AddWrappingSettings() {
    if (!GridTask::Add())
      return false;
    if (!m_settingsWrapped)
      (void)LoadSettings(); // wrappers over the core's settings always load
    return true;
  }

private:
  static constexpr CedentType kWrappedListTypes[] = {CedentType::Antecedent, CedentType::Succedent,
                                                     CedentType::Condition, CedentType::FirstSet,
                                                     CedentType::SecondSet};

  // Calls `step` with the attribute of every literal of the default list
  // in order; false at the first step that fails.
  template <class Step>
  bool ForEachDefaultAttribute(Step step) {
    for (const auto& cedent : m_defaults)
      for (const auto& literal : cedent->GetLiterals())
        if (CQZAttribute* attribute = literal->GetAttribute(); attribute != nullptr && !step(*attribute))
          return false;
    return true;
  }

  std::vector<std::unique_ptr<CedentBag>> m_bags;
  CedentList m_antecedents;
  CedentList m_succedents;
  CedentList m_defaults;
  CedentList m_firstSets;
  CedentList m_secondSets;
  std::optional<CKartaRecyclingScope> m_recycling;
  bool m_enabled = true;
  bool m_settingsWrapped = false;
};

template <class Tag>
class GridTaskGroup : public GridQZWrap<CQZTaskGroup> {
public:
  explicit GridTaskGroup(CQZTaskGroup* core) : GridQZWrap(core) {}
  // The group's task wrappers; the database's all-tasks list owns them.
  std::vector<GridTask<Tag>*>& Tasks() { return m_tasks; }

private:
  std::vector<GridTask<Tag>*> m_tasks;
};

// The wrappers of the loaded metabase: the task groups, all tasks and the
// tasks of the worker's own procedure, whose first is the job's.
template <class Tag>
class GridTaskDatabase {
public:
  using Task = GridTask<Tag>;
  using TaskGroup = GridTaskGroup<Tag>;
  // The procedure wrapper over a core task of the worker's subtype.
  using ProcedureMaker = std::unique_ptr<Task> (*)(CQZTask* core);

  GridTaskDatabase(int32_t procedureSubType, ProcedureMaker makeProcedure)
      : m_procedureSubType(procedureSubType), m_makeProcedure(makeProcedure) {}

  // The object model's load first when asked, then the wrappers. False at
  // the first step that fails.
  [[nodiscard]] bool LoadData(bool loadMetabase) {
    CQZMetabase* root = CQZMetabase::Current();
    if (root == nullptr || (loadMetabase && !root->LoadData()))
      return false;
    return LoadTaskGroups(*root) && LoadTasks(*root);
  }
  [[nodiscard]] bool LoadTaskGroups(CQZMetabase& root) {
    CSortQZTaskGroupNameArray& groups = root.TaskGroups();
    for (int32_t i = 0; i < groups.GetSize(); ++i)
      m_taskGroups.push_back(std::make_unique<TaskGroup>(static_cast<CQZTaskGroup*>(groups.GetAt(i))));
    return true;
  }
  // Every core task but the DAd tasks gets a wrapper: the worker's own
  // procedure its procedure class, the others the plain task wrapper.
  [[nodiscard]] bool LoadTasks(CQZMetabase& root) {
    for (CDBWrap* wrap : root.Tasks()) {
      auto* core = static_cast<CQZTask*>(wrap);
      const int32_t subType = SubTypeOf(*core);
      if (subType == kDadSubType)
        continue;
      const bool own = subType == m_procedureSubType;
      std::unique_ptr<Task> task = own ? m_makeProcedure(core) : std::make_unique<Task>(core);
      if (task == nullptr || !task->LoadSettings())
        return false;
      if (own)
        m_procedureTasks.push_back(task.get());
      if (TaskGroup* group = FindGroup(*core))
        group->Tasks().push_back(task.get());
      m_allTasks.push_back(std::move(task));
    }
    return true;
  }

  const std::vector<std::unique_ptr<TaskGroup>>& GetTaskGroups() const { return m_taskGroups; }
  const std::vector<std::unique_ptr<Task>>& GetAllTasks() const { return m_allTasks; }
  // In the core's task order: by name, letter case aside, then by ID.
  const std::vector<Task*>& GetProcedureTasks() const { return m_procedureTasks; }
  // The job's task: the first of the worker's procedure; null for none.
  Task* GetJobTask() const { return m_procedureTasks.empty() ? nullptr : m_procedureTasks.front(); }

private:
  static constexpr int32_t kDadSubType = 3;

  static int32_t SubTypeOf(const CQZTask& task) {
    const CDBTask* row = task.GetTaskRecord();
    return row == nullptr || row->GetTaskSubType() == nullptr ? 0 : row->GetTaskSubType()->GetID();
  }
  TaskGroup* FindGroup(const CQZTask& task) const {
    const auto* top = dynamic_cast<const CQZTaskTop*>(&task);
    for (const auto& group : m_taskGroups)
      if (top != nullptr && top->GetTaskGroup() != nullptr && group->GetCore() == top->GetTaskGroup())
        return group.get();
    return nullptr;
  }

  int32_t m_procedureSubType;
  ProcedureMaker m_makeProcedure;
  std::vector<std::unique_ptr<TaskGroup>> m_taskGroups;
  std::vector<std::unique_ptr<Task>> m_allTasks;
  std::vector<Task*> m_procedureTasks;
};

// The three worker programs' names of the model.
struct MCTaskModelTag {};
struct DKTaskModelTag {};
struct DFTaskModelTag {};

using CMCTask = GridTask<MCTaskModelTag>;
using CMCTaskGroup = GridTaskGroup<MCTaskModelTag>;
using CMCFTCedentBagSettings = GridFTCedentBagSettings<MCTaskModelTag>;
using CMCFTCedentSettings = GridFTCedentSettings<MCTaskModelTag>;
using CMCFTEquivalenceClass = GridFTEquivalenceClass<MCTaskModelTag>;
using CMCFTLiteralSettings = GridFTLiteralSettings<MCTaskModelTag>;
using CMCDatabase = GridTaskDatabase<MCTaskModelTag>;

using CDKTask = GridTask<DKTaskModelTag>;
using CDKTaskGroup = GridTaskGroup<DKTaskModelTag>;
using CDKFTCedentBagSettings = GridFTCedentBagSettings<DKTaskModelTag>;
using CDKFTCedentSettings = GridFTCedentSettings<DKTaskModelTag>;
using CDKFTEquivalenceClass = GridFTEquivalenceClass<DKTaskModelTag>;
using CDKFTLiteralSettings = GridFTLiteralSettings<DKTaskModelTag>;
using CDKDatabase = GridTaskDatabase<DKTaskModelTag>;

using CDFTask = GridTask<DFTaskModelTag>;
using CDFTaskGroup = GridTaskGroup<DFTaskModelTag>;
using CDFFTCedentBagSettings = GridFTCedentBagSettings<DFTaskModelTag>;
using CDFFTCedentSettings = GridFTCedentSettings<DFTaskModelTag>;
using CDFFTEquivalenceClass = GridFTEquivalenceClass<DFTaskModelTag>;
using CDFFTLiteralSettings = GridFTLiteralSettings<DFTaskModelTag>;
using CDFDatabase = GridTaskDatabase<DFTaskModelTag>;

} // namespace zelkor
