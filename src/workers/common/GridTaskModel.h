// The workers' own thin model over the loaded core task objects: one
// wrapper per task group, task, cedent bag, partial cedent, equivalence
// class and literal setting, each pointing at its core object and its
// parent wrapper. The task wrapper carries the generation life cycle the
// job loop drives.
//
// Each wrapper lists itself in its parent's list as it loads (Load,
// RegisterInParent) and leaves it when removed (UnregisterFromParent); the
// owning lists hold their wrappers from then on: the database's task-group
// and all-tasks lists, a task's bag and partial-cedent lists, a partial
// cedent's class and literal lists. The procedure list and the groups'
// task lists borrow. Besides its lists, a task wrapper points at its group
// and a literal wrapper at its class: a group or class that core objects
// are still in is not removed, and a removed class is no literal's class,
// so that no wrapper is left pointing at a destroyed one.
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

#include "core/arrays/Borrowing.h"
#include "core/arrays/CSortObArray.h"
#include "core/arrays/Owning.h"
#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBObjectName.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/CSortDBWrapOrderArray.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaRecyclingScope.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTEquivalenceClass.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"
#include "tasks/CQZTaskTop.h"
#include "workers/common/GenerationSettingsChecks.h"
#include "workers/common/GridJobTask.h"

namespace zelkor {

// The slots every wrapper has. A wrapper lists itself in its parent's list
// (RegisterInParent) and leaves it (UnregisterFromParent); its parent's
// list owns it while it is listed there. The base lists itself nowhere.
class GridObject {
public:
  // Wrappers list themselves: core/arrays/SelfListing.h.
  using SelfListingBase = GridObject;

  GridObject() = default;
  virtual ~GridObject() = default;
  GridObject(const GridObject&) = delete;
  GridObject& operator=(const GridObject&) = delete;

  // Registered in the parent; true.
  [[nodiscard]] virtual bool Add() {
    RegisterInParent();
    return true;
  }
  // Tells the wrapper it changed; true.
  [[nodiscard]] virtual bool Save() {
    OnChanged();
    return true;
  }
  // Out of the parent's list; true. The caller then owns the wrapper.
  [[nodiscard]] virtual bool Remove() {
    UnregisterFromParent();
    return true;
  }
  virtual bool CanDelete() { return true; }
  virtual bool IsRegistered() const { return true; }
  virtual void RegisterInParent() {}
  virtual void UnregisterFromParent() {}
  virtual void OnChanged() {}
  // Registered in the parent; true. Wrappers with children wrap them here.
  [[nodiscard]] virtual bool Load() {
    RegisterInParent();
    return true;
  }

protected:
  // The self-listing channel: this wrapper enters the list at its place
  // (false when an equal element, this one, stands there already) or
  // leaves it (false when it was not listed).
  template <class Element>
  bool ListIn(CExtObArray<Element>& list) {
    return list.Adopt(AsListElement<Element>(), ListingKey<Element>()) >= 0;
  }
  template <class Element>
  bool UnlistFrom(CExtObArray<Element>& list) {
    return list.Unlist(AsListElement<Element>(), ListingKey<Element>());
  }
  template <class Element>
  static bool IsListedIn(const CExtObArray<Element>& list, const Element* element) {
    return list.IndexOfElement(element) != -1;
  }

private:
  template <class Element>
  Element* AsListElement() {
    return static_cast<Element*>(this);
  }
};

// A new wrapper's Load; then it is handed to the list it registered in,
// or destroyed when it registered nowhere. The load's answer.
template <class Wrapper>
[[nodiscard]] bool LoadAndHandOver(std::unique_ptr<Wrapper> wrapper) {
  const bool loaded = wrapper->Load();
  (void)HandOverIfRegistered(std::move(wrapper)); // listed: the list holds it; else gone
  return loaded;
}

// A wrapper's pointer to its core object, which it does not own; a
// successful Remove destroys the core object.
template <class Core>
class GridQZWrap : public GridObject {
public:
  explicit GridQZWrap(Core* core) : m_core(core) {}
  Core* GetCore() const { return m_core; }

  // The core Add, then the registration; false when the core Add failed.
  [[nodiscard]] bool Add() override {
    if (!m_core->Add())
      return false;
    RegisterInParent();
    return true;
  }
  // The core Save, then the change told; false when the core Save failed.
  [[nodiscard]] bool Save() override {
    if (!m_core->Save())
      return false;
    OnChanged();
    return true;
  }
  // Unregistered, then the core object removed and destroyed: the caller
  // owns the wrapper then (RemoveAndDestroy). False when the core Remove
  // failed: the core object stays, and so would a wrapper left over a
  // destroyed one, so the wrapper registers again.
  [[nodiscard]] bool Remove() override {
    UnregisterFromParent();
    if (RemoveAndDestroy(m_core)) {
      m_core = nullptr;
      return true;
    }
    RegisterInParent();
    return false;
  }
  // The core answer; a worker has no window to ask in.
  bool CanDelete() override { return m_core->CanDelete(nullptr); }

private:
  Core* m_core;
};

// A wrapper over a named core object: a rename moves it in the name-sorted
// lists.
template <class Core>
class GridQZWrapName : public GridQZWrap<Core> {
public:
  using GridQZWrap<Core>::GridQZWrap;

  // A name that differs from the core object's (byte for byte) leaves the
  // lists, is given to the core object and the wrapper registers again;
  // marked changed, not saved. False, with nothing called, for the current
  // name or when the core refused.
  [[nodiscard]] virtual bool Rename(const std::string& name) {
    const CDBObjectName* row = this->GetCore()->GetNameRecord();
    if (row == nullptr || name == row->GetName())
      return false;
    this->UnregisterFromParent();
    const bool renamed = this->GetCore()->Rename(name);
    this->RegisterInParent();
    return renamed;
  }

protected:
  // The Remove of a wrapper whose core object other objects point at (a
  // group its tasks, a class its literals): refused while `inUse`, with
  // "'name' is not removed: " and `reason` logged and nothing changed,
  // since the core objects would be left pointing at a destroyed one. A
  // successful Remove then calls `forget`, which clears what still points
  // at this wrapper.
  template <class Forget>
  [[nodiscard]] bool RemoveUnlessInUse(bool inUse, std::string_view reason, Forget forget) {
    if (inUse) {
      LogError("'" + this->GetCore()->GetName() + "' is not removed: " + std::string(reason));
      return false;
    }
    if (!GridQZWrap<Core>::Remove())
      return false;
    forget();
    return true;
  }
};

// Wrappers kept in the order their core objects have in the core list
// class `CoreOrder` (by name, by Ord, ...), then by the core's ID.
template <class Wrapper, class CoreOrder>
class GridWrapArray : public CSortObArray<Wrapper> {
public:
  int Compare(const Wrapper* a, const Wrapper* b) const override { return Order().Compare(a->GetCore(), b->GetCore()); }

private:
  // An empty list of the core class, kept only for its Compare.
  static const CoreOrder& Order() {
    static const Borrowing<CoreOrder> order;
    return order;
  }
};

template <class Tag>
class GridTask;
template <class Tag>
class GridTaskGroup;
template <class Tag>
class GridTaskDatabase;
template <class Tag>
class GridFTCedentSettings;

template <class Tag>
class GridFTEquivalenceClass : public GridQZWrapName<CQZFTEquivalenceClass> {
public:
  GridFTEquivalenceClass(GridFTCedentSettings<Tag>* parent, CQZFTEquivalenceClass* core)
      : GridQZWrapName(core), m_parent(parent) {}
  GridFTCedentSettings<Tag>* GetParent() const { return m_parent; }

  bool IsRegistered() const override { return IsListedIn(m_parent->m_classes, this); }
  void RegisterInParent() override { (void)ListIn(m_parent->m_classes); }         // listed already: stays
  void UnregisterFromParent() override { (void)UnlistFrom(m_parent->m_classes); } // not listed: nothing to do
  // Refused while core literals are in the class (the core refuses to
  // delete it then too). Removed, the class is no literal wrapper's class
  // any more: a wrapper keeps the class it was loaded with, which the core
  // literal may have left since.
  [[nodiscard]] bool Remove() override {
    return RemoveUnlessInUse(!GetCore()->GetClassRecord()->GetLiterals().IsEmpty(), "it still holds literals", [this] {
      for (auto* literal : m_parent->m_literals)
        if (literal->m_equivalenceClass == this)
          literal->m_equivalenceClass = nullptr;
    });
  }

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

  bool IsRegistered() const override { return IsListedIn(m_parent->m_literals, this); }
  void RegisterInParent() override { (void)ListIn(m_parent->m_literals); }         // listed already: stays
  void UnregisterFromParent() override { (void)UnlistFrom(m_parent->m_literals); } // not listed: nothing to do

private:
  friend GridFTEquivalenceClass<Tag>;

  GridFTCedentSettings<Tag>* m_parent;
  GridFTEquivalenceClass<Tag>* m_equivalenceClass;
};

template <class Tag>
class GridFTCedentSettings : public GridQZWrap<CQZFTCedentSettings> {
public:
  using EquivalenceClass = GridFTEquivalenceClass<Tag>;
  using Literal = GridFTLiteralSettings<Tag>;
  using ClassList = Owning<GridWrapArray<EquivalenceClass, CSortDBWrapNameArray>>;
  using LiteralList = Owning<GridWrapArray<Literal, CSortDBWrapOrderArray>>;

  GridFTCedentSettings(GridTask<Tag>* parent, CQZFTCedentSettings* core) : GridQZWrap(core), m_parent(parent) {}

  GridTask<Tag>* GetParent() const { return m_parent; }
  const ClassList& GetEquivalenceClasses() const { return m_classes; }
  const LiteralList& GetLiterals() const { return m_literals; }
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  // In the parent task's list of the core's cedent type.
  bool IsRegistered() const override { return IsListedIn(ParentList(), this); }
  void RegisterInParent() override { (void)ListIn(ParentList()); }         // listed already: stays
  void UnregisterFromParent() override { (void)UnlistFrom(ParentList()); } // not listed: nothing to do
  // Registered, then the wrappers of the core's equivalence classes, then
  // those of its literal settings, each literal linked to the wrapper of
  // its class. False at the first that fails.
  [[nodiscard]] bool Load() override {
    RegisterInParent();
    const CSortQZFTEquivalenceClassNameArray& classes = GetCore()->GetEquivalenceClasses();
    for (int32_t i = 0; i < classes.GetSize(); ++i)
      if (!LoadAndHandOver(
              std::make_unique<EquivalenceClass>(this, static_cast<CQZFTEquivalenceClass*>(classes.GetAt(i)))))
        return false;
    const CSortQZFTLiteralSettingsOrderArray& literals = GetCore()->GetLiterals();
    for (int32_t i = 0; i < literals.GetSize(); ++i) {
      CQZFTLiteralSettings* literal = literals.GetLiteral(i);
      if (!LoadAndHandOver(std::make_unique<Literal>(this, literal, FindClass(literal->GetEquivalenceClass()))))
        return false;
    }
    return true;
  }

private:
  friend EquivalenceClass;
  friend Literal;

  typename GridTask<Tag>::CedentList& ParentList() const {
    return m_parent->GetCedentSettingsArray(GetCore()->GetCedentTypeID());
  }
  EquivalenceClass* FindClass(const CQZFTEquivalenceClass* core) const {
    for (EquivalenceClass* wrapper : m_classes)
      if (core != nullptr && wrapper->GetCore() == core)
        return wrapper;
    return nullptr;
  }

  GridTask<Tag>* m_parent;
  ClassList m_classes;
  LiteralList m_literals;
  bool m_enabled = true;
};

template <class Tag>
using GridFTCedentSettingsList = Owning<GridWrapArray<GridFTCedentSettings<Tag>, CSortDBWrapOrderArray>>;

// The literal settings of every partial cedent of the list.
template <class Tag>
int32_t CountLiteralSettings(const GridFTCedentSettingsList<Tag>& cedents) {
  int32_t count = 0;
  for (const GridFTCedentSettings<Tag>* cedent : cedents)
    count += cedent->GetLiterals().GetSize();
  return count;
}

template <class Tag>
class GridFTCedentBagSettings : public GridQZWrap<CQZFTCedentBagSettings> {
public:
  GridFTCedentBagSettings(GridTask<Tag>* parent, CQZFTCedentBagSettings* core) : GridQZWrap(core), m_parent(parent) {}
  GridTask<Tag>* GetParent() const { return m_parent; }
  bool IsEnabled() const { return m_enabled; }

  bool IsRegistered() const override { return IsListedIn(m_parent->m_bags, this); }
  void RegisterInParent() override { (void)ListIn(m_parent->m_bags); }         // listed already: stays
  void UnregisterFromParent() override { (void)UnlistFrom(m_parent->m_bags); } // not listed: nothing to do

private:
  GridTask<Tag>* m_parent;
  bool m_enabled = true;
};

// The task wrapper: the partial cedents of the antecedent, succedent,
// first-set and second-set lists, and the default list for the condition
// and every other type; the lists of the action types get no wrappers.
template <class Tag>
class GridTask : public GridQZWrapName<CQZTask>, public GridJobTask {
public:
  using CedentBag = GridFTCedentBagSettings<Tag>;
  using Cedent = GridFTCedentSettings<Tag>;
  using CedentList = GridFTCedentSettingsList<Tag>;
  using CedentBagList = Owning<GridWrapArray<CedentBag, CSortQZFTCedentBagSettingsArray>>;
  using Database = GridTaskDatabase<Tag>;

  // A wrapper of the database's (null: of none; it then registers nowhere
  // and its maker keeps it).
  explicit GridTask(CQZTask* core, Database* database = nullptr) : GridQZWrapName(core), m_database(database) {}
  ~GridTask() override { EndCardRecycling(); }

  // The load slot: registered in the database, then the settings wrapped.
  [[nodiscard]] bool Load() override { return LoadSettings(); }
  [[nodiscard]] bool LoadSettings() {
    RegisterInParent();
    return WrapSettings();
  }

  const CedentBagList& GetCedentBags() const { return m_bags; }
  // The bag wrapper of the cedent type; a task without such a bag gets
  // one through its core task. Null when the core bag cannot be added.
  CedentBag* GetCedentBagSettings(int32_t cedentType) {
    for (CedentBag* bag : m_bags)
      if (bag->GetCore()->GetCedentTypeID() == cedentType)
        return bag;
    CQZFTCedentBagSettings* core = GetCore()->GetCedentBag(cedentType);
    if (core == nullptr)
      return nullptr;
    auto bag = std::make_unique<CedentBag>(this, core);
    CedentBag* made = bag.get();
    return LoadAndHandOver(std::move(bag)) ? made : nullptr;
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

  // Registration: every task wrapper is in the database's all-tasks list,
  // which owns it; a procedure class's also in the procedure list and its
  // group's list (GridProcedureTask). A wrapper is registered while it is
  // in the procedure list.
  bool IsRegistered() const override { return m_database != nullptr && IsListedIn(m_database->m_procedureTasks, this); }
  void RegisterInParent() override {
    if (m_database != nullptr)
      (void)ListIn(m_database->m_allTasks); // listed already: stays
  }
  void UnregisterFromParent() override {
    if (m_database != nullptr)
      (void)UnlistFrom(m_database->m_allTasks); // not listed: nothing to do
  }

  // A wrapper over a copy of the task, registered in the database, which
  // holds it; null here (a procedure class copies its own tasks).
  virtual GridTask* Clone() { return nullptr; }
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
    m_refusedSetting = nullptr;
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
      if (!CheckCedentBag(*bag, validator) && !NoteRefused(*bag->GetCore(), silent))
        return false;
      for (const auto& cedent : GetCedentSettingsArray(bag->GetCore()->GetCedentTypeID())) {
        if (!CheckPartialCedent(*cedent, validator) && !NoteRefused(*cedent->GetCore(), silent))
          return false;
        for (const auto& literal : cedent->GetLiterals())
          if (!CheckLiteral(*literal, validator) && !NoteRefused(*literal->GetCore(), silent))
            return false;
      }
    }
    return true;
  }
  const CDBObject* RefusedSettingRow() const override { return m_refusedSetting; }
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
  // Wraps the core task's bags, then the partial cedents of its five
  // lists, each wrapper loaded into its list; false at the first that
  // fails. A procedure class wraps its own settings after these.
  [[nodiscard]] virtual bool WrapSettings() {
    m_settingsWrapped = true;
    const CSortQZFTCedentBagSettingsArray& bags = GetCore()->GetCedentBags();
    for (int32_t i = 0; i < bags.GetSize(); ++i)
      if (!LoadAndHandOver(std::make_unique<CedentBag>(this, static_cast<CQZFTCedentBagSettings*>(bags.GetAt(i)))))
        return false;
    for (const CedentType type : kWrappedListTypes) {
      const CSortQZFTCedentSettingsOrderArray& cores = GetCore()->GetCedentSettingsArray(static_cast<int32_t>(type));
      for (int32_t i = 0; i < cores.GetSize(); ++i)
        if (!LoadAndHandOver(std::make_unique<Cedent>(this, static_cast<CQZFTCedentSettings*>(cores.GetAt(i)))))
          return false;
    }
    return true;
  }
  // The template's Add, then, for a core task that was new, the wrappers
  // of the settings its Add made (a loaded wrapper has them already);
  // false when the core Add or a wrapper failed.
  [[nodiscard]] bool AddWrappingSettings() {
    if (!GridTask::Add())
      return false;
    return m_settingsWrapped || WrapSettings();
  }
  // A procedure class's registration beside the all-tasks list: the
  // procedure list and the task group's list (found when it registers;
  // none without a group wrapper).
  void RegisterAsProcedure() {
    if (m_database == nullptr)
      return;
    (void)ListIn(m_database->m_procedureTasks); // listed already: stays
    m_group = m_database->FindGroup(*GetCore());
    if (m_group != nullptr)
      (void)ListIn(m_group->m_tasks); // listed already: stays
  }
  void UnregisterAsProcedure() {
    if (m_database == nullptr)
      return;
    (void)UnlistFrom(m_database->m_procedureTasks); // not listed: nothing to do
    if (m_group != nullptr)
      (void)UnlistFrom(m_group->m_tasks); // not listed: nothing to do
    m_group = nullptr;
  }
  // The procedure class's Clone: a `Wrapper` over the core task's copy,
  // loaded into this wrapper's database, which then holds it (borrowed
  // here). Null when the core copy or the load fails, and for a wrapper of
  // no database (nothing would hold the copy); a copy that fails to load
  // has no wrapper in any list, and the core copy stays in the metabase.
  template <class Wrapper, class CoreTask>
  GridTask* CloneAs() {
    if (m_database == nullptr)
      return nullptr;
    auto* copy = dynamic_cast<CoreTask*>(GetCore()->Clone());
    if (copy == nullptr)
      return nullptr;
    auto wrapper = std::make_unique<Wrapper>(copy, m_database);
    if (!wrapper->LoadSettings()) {
      // It registered as it began to load: out of every list again before
      // it goes, so that no list keeps a wrapper its caller never got.
      wrapper->UnregisterFromParent();
      return nullptr;
    }
    return HandOverIfListedIn(std::move(wrapper), m_database->m_allTasks);
  }

private:
  friend CedentBag;

  static constexpr CedentType kWrappedListTypes[] = {CedentType::Antecedent, CedentType::Succedent,
                                                     CedentType::Condition, CedentType::FirstSet,
                                                     CedentType::SecondSet};

  // A setting's check refused the task: its row noted (the first, which
  // ends the check unless the validator is silent). Whether the check
  // goes on.
  bool NoteRefused(const CDBWrap& setting, bool silent) {
    if (m_refusedSetting == nullptr)
      m_refusedSetting = setting.GetRecord();
    return silent;
  }

  // Calls `step` with the attribute of every literal of the default list
  // in order; false at the first step that fails.
  template <class Step>
  bool ForEachDefaultAttribute(Step step) {
    for (const Cedent* cedent : m_defaults)
      for (const auto* literal : cedent->GetLiterals())
        if (CQZAttribute* attribute = literal->GetAttribute(); attribute != nullptr && !step(*attribute))
          return false;
    return true;
  }

  Database* m_database;
  // The group whose list the wrapper entered as a procedure task.
  GridTaskGroup<Tag>* m_group = nullptr;
  CedentBagList m_bags;
  CedentList m_antecedents;
  CedentList m_succedents;
  CedentList m_defaults;
  CedentList m_firstSets;
  CedentList m_secondSets;
  std::optional<CKartaRecyclingScope> m_recycling;
  bool m_enabled = true;
  bool m_settingsWrapped = false;
  const CDBObject* m_refusedSetting = nullptr;
};

template <class Tag>
using GridTaskNameList = GridWrapArray<GridTask<Tag>, CSortDBWrapNameArray>;

template <class Tag>
class GridTaskGroup : public GridQZWrapName<CQZTaskGroup> {
public:
  using TaskList = Borrowing<GridTaskNameList<Tag>>;

  GridTaskGroup(CQZTaskGroup* core, GridTaskDatabase<Tag>* database) : GridQZWrapName(core), m_database(database) {}
  // The group's procedure task wrappers by name; the database's all-tasks
  // list owns them.
  const TaskList& Tasks() const { return m_tasks; }

  // In the database's group list, which owns it.
  bool IsRegistered() const override { return IsListedIn(m_database->m_taskGroups, this); }
  void RegisterInParent() override { (void)ListIn(m_database->m_taskGroups); }         // listed already: stays
  void UnregisterFromParent() override { (void)UnlistFrom(m_database->m_taskGroups); } // not listed: nothing to do
  // Refused while tasks are in the group (the core refuses to delete it
  // then too): their core tasks and wrappers would keep it as their group.
  // Every task wrapper that names the group wraps one of those tasks, so a
  // removed group has none to forget it.
  [[nodiscard]] bool Remove() override {
    auto* row = static_cast<CDBTaskGroup*>(GetCore()->GetRecord());
    return RemoveUnlessInUse(row != nullptr && !row->Tasks().IsEmpty(), "it still holds tasks", [] {});
  }

private:
  friend GridTask<Tag>;

  GridTaskDatabase<Tag>* m_database;
  TaskList m_tasks;
};

// A task wrapper of the worker's own procedure: besides the all-tasks list
// it registers in the procedure list and in its group's list.
template <class Tag>
class GridProcedureTask : public GridTask<Tag> {
public:
  using GridTask<Tag>::GridTask;

  void RegisterInParent() override {
    this->RegisterAsProcedure();
    GridTask<Tag>::RegisterInParent();
  }
  void UnregisterFromParent() override {
    this->UnregisterAsProcedure();
    GridTask<Tag>::UnregisterFromParent();
  }
};

// The wrappers of the loaded metabase: the task groups, all tasks and the
// tasks of the worker's own procedure, whose first is the job's. Each
// wrapper lists itself as it loads; the group list and the all-tasks list
// own their wrappers, the procedure list and the groups' lists borrow.
template <class Tag>
class GridTaskDatabase {
public:
  using Task = GridTask<Tag>;
  using TaskGroup = GridTaskGroup<Tag>;
  using TaskGroupList = Owning<GridWrapArray<TaskGroup, CSortDBWrapNameArray>>;
  using TaskList = Owning<GridTaskNameList<Tag>>;
  using ProcedureTaskList = Borrowing<GridTaskNameList<Tag>>;
  // The procedure wrapper over a core task of the worker's subtype.
  using ProcedureMaker = std::unique_ptr<Task> (*)(CQZTask* core, GridTaskDatabase* database);

  GridTaskDatabase(int32_t procedureSubType, ProcedureMaker makeProcedure)
      : m_procedureSubType(procedureSubType), m_makeProcedure(makeProcedure) {}
  GridTaskDatabase(const GridTaskDatabase&) = delete;
  GridTaskDatabase& operator=(const GridTaskDatabase&) = delete;

  // The object model's load first when asked, then the wrappers. False at
  // the first step that fails.
  [[nodiscard]] bool LoadData(bool loadMetabase) {
    CQZMetabase* root = CQZMetabase::Current();
    if (root == nullptr || (loadMetabase && !root->LoadData()))
      return false;
    return LoadTaskGroups(*root) && LoadTasks(*root);
  }
  // One loaded (registered) wrapper per core task group; false when one
  // fails.
  [[nodiscard]] bool LoadTaskGroups(CQZMetabase& root) {
    CSortQZTaskGroupNameArray& groups = root.TaskGroups();
    for (int32_t i = 0; i < groups.GetSize(); ++i)
      if (!LoadAndHandOver(std::make_unique<TaskGroup>(static_cast<CQZTaskGroup*>(groups.GetAt(i)), this)))
        return false;
    return true;
  }
  // Every core task but the DAd tasks gets a wrapper, loaded: the worker's
  // own procedure its procedure class, the others the plain task wrapper.
  // False at the first that fails.
  [[nodiscard]] bool LoadTasks(CQZMetabase& root) {
    for (CDBWrap* wrap : root.Tasks()) {
      auto* core = static_cast<CQZTask*>(wrap);
      const int32_t subType = SubTypeOf(*core);
      if (subType == kDadSubType)
        continue;
      std::unique_ptr<Task> task =
          subType == m_procedureSubType ? m_makeProcedure(core, this) : std::make_unique<Task>(core, this);
      if (task == nullptr)
        return false;
      const bool loaded = task->LoadSettings();
      (void)HandOverIfListedIn(std::move(task), m_allTasks); // listed: the list holds it; else gone
      if (!loaded)
        return false;
    }
    return true;
  }

  const TaskGroupList& GetTaskGroups() const { return m_taskGroups; }
  const TaskList& GetAllTasks() const { return m_allTasks; }
  // By name, letter case aside, then by ID.
  const ProcedureTaskList& GetProcedureTasks() const { return m_procedureTasks; }
  // The job's task: the first of the worker's procedure; null for none.
  Task* GetJobTask() const { return m_procedureTasks.IsEmpty() ? nullptr : m_procedureTasks.GetAt(0); }
  // The wrapper of the task's group; null when it has none.
  TaskGroup* FindGroup(const CQZTask& task) const {
    const auto* top = dynamic_cast<const CQZTaskTop*>(&task);
    if (top == nullptr || top->GetTaskGroup() == nullptr)
      return nullptr;
    for (TaskGroup* group : m_taskGroups)
      if (group->GetCore() == top->GetTaskGroup())
        return group;
    return nullptr;
  }

private:
  friend Task;
  friend TaskGroup;

  static constexpr int32_t kDadSubType = 3;

  static int32_t SubTypeOf(const CQZTask& task) {
    const CDBTask* row = task.GetTaskRecord();
    return row == nullptr || row->GetTaskSubType() == nullptr ? 0 : row->GetTaskSubType()->GetID();
  }

  int32_t m_procedureSubType;
  ProcedureMaker m_makeProcedure;
  // Destroyed in the reverse order: the tasks first, then the lists that
  // only borrow them, then the groups.
  TaskGroupList m_taskGroups;
  ProcedureTaskList m_procedureTasks;
  TaskList m_allTasks;
};

// The three worker programs' names of the model.
struct MCTaskModelTag {};
struct DKTaskModelTag {};
struct DFTaskModelTag {};

using CMCTask = GridTask<MCTaskModelTag>;
using CMCProcedureTask = GridProcedureTask<MCTaskModelTag>;
using CMCTaskGroup = GridTaskGroup<MCTaskModelTag>;
using CMCFTCedentBagSettings = GridFTCedentBagSettings<MCTaskModelTag>;
using CMCFTCedentSettings = GridFTCedentSettings<MCTaskModelTag>;
using CMCFTEquivalenceClass = GridFTEquivalenceClass<MCTaskModelTag>;
using CMCFTLiteralSettings = GridFTLiteralSettings<MCTaskModelTag>;
using CMCDatabase = GridTaskDatabase<MCTaskModelTag>;

using CDKTask = GridTask<DKTaskModelTag>;
using CDKProcedureTask = GridProcedureTask<DKTaskModelTag>;
using CDKTaskGroup = GridTaskGroup<DKTaskModelTag>;
using CDKFTCedentBagSettings = GridFTCedentBagSettings<DKTaskModelTag>;
using CDKFTCedentSettings = GridFTCedentSettings<DKTaskModelTag>;
using CDKFTEquivalenceClass = GridFTEquivalenceClass<DKTaskModelTag>;
using CDKFTLiteralSettings = GridFTLiteralSettings<DKTaskModelTag>;
using CDKDatabase = GridTaskDatabase<DKTaskModelTag>;

using CDFTask = GridTask<DFTaskModelTag>;
using CDFProcedureTask = GridProcedureTask<DFTaskModelTag>;
using CDFTaskGroup = GridTaskGroup<DFTaskModelTag>;
using CDFFTCedentBagSettings = GridFTCedentBagSettings<DFTaskModelTag>;
using CDFFTCedentSettings = GridFTCedentSettings<DFTaskModelTag>;
using CDFFTEquivalenceClass = GridFTEquivalenceClass<DFTaskModelTag>;
using CDFFTLiteralSettings = GridFTLiteralSettings<DFTaskModelTag>;
using CDFDatabase = GridTaskDatabase<DFTaskModelTag>;

} // namespace zelkor
