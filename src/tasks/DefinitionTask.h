// The base the CF and K x L procedure classes share: a task with one
// procedure row (taTaskCF, taTaskKL) that may aggregate its frequencies by
// an attribute, its attribute cedents and an ordered list of quantifier
// settings. A derived procedure (SDCF, SDKL) builds it with the derived
// flag set: it then has no procedure row of this kind and no quantifiers
// here. A procedure states
//
//   struct CFTaskDefinition {
//     using Task = CQZTaskCF;
//     using ProcedureRow = CDBTaskCF;
//     using QuantifierList = CSortQZCFQuantifierSettingsOrderArray;
//     static constexpr TaskProcedure kProcedure = TaskProcedure::CF;
//     static constexpr int32_t kSubType = 7;
//     static constexpr const char* kArrayMap = "MtbExport.QZTaskCF.Array";
//     static constexpr const char* kQuantifierCaption = "Survey of CF-Quantifiers";
//   };
//
// and its task class the hooks on its cedents: AddDefaultDefinition,
// LinkCedents, RemoveCedents, RenumberCedents, CountCedentAttribute and
// AddCedentTagArrays.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/ModuleEnvironment.h"
#include "model/CQZAttribute.h"
#include "model/CQZObjectArray.h"
#include "model/CTagQZObjectArrayMap.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskTop.h"
#include "tasks/QuantifierSettingsList.h"

namespace zelkor {

template <class Definition>
class DefinitionTask : public CQZTaskTop {
public:
  using ProcedureRow = typename Definition::ProcedureRow;
  using QuantifierList = typename Definition::QuantifierList;
  using Quantifier = typename QuantifierList::SettingType;
  using Task = typename Definition::Task;

  bool IsDerived() const { return m_derived; }
  ProcedureRow* GetProcedureRecord() const { return m_procedureRow; }
  CQZAttribute* GetAggregateAttribute() const { return m_aggregateAttribute; }
  // For a derived procedure, from its own procedure row.
  void SetAggregateAttribute(CQZAttribute* attribute) { m_aggregateAttribute = attribute; }
  QuantifierList& GetQuantifiers() { return m_quantifiers; }
  const QuantifierList& GetQuantifiers() const { return m_quantifiers; }
  // Called by the settings' Register and Unregister.
  void AddQuantifierSettings(Quantifier* settings) { (void)m_quantifiers.InsertElement(settings); }
  void RemoveQuantifierSettings(const Quantifier* settings) { m_quantifiers.RemoveElement(settings); }

  // "frequencies" for a count, else "<aggregate> of <attribute>" ("?"
  // without the attribute).
  std::string GetAggregateText() const {
    const CDBObjectList* type = m_procedureRow == nullptr ? nullptr : m_procedureRow->GetAggregateType();
    if (type == nullptr || type->GetID() == kAggregateCount)
      return "frequencies";
    return type->GetShortName() + " of " + (m_aggregateAttribute == nullptr ? "?" : m_aggregateAttribute->GetName());
  }

  // The task with its procedure row and default definition; marked valid
  // only when all of it exists.
  [[nodiscard]] bool Add() override {
    return AddTask({[this] { return AddProcedureRow(); }, [this] { return self().AddDefaultDefinition(); }});
  }
  // The cedents (with their literals), the quantifiers and the procedure
  // row, then the task's Remove.
  [[nodiscard]] bool Remove() override {
    return RemoveDefinition([this] { return self().RemoveCedents(); });
  }
  bool CanDelete(const WindowContext* context) override {
    return CQZTaskTop::CanDelete(context) && (m_procedureRow == nullptr || m_procedureRow->CanDelete(context));
  }
  // The task's arrays, then the cedents' and "Quantifier".
  bool GetTagArray(TagArray*& array, std::string_view name) override {
    if (CQZTaskTop::GetTagArray(array, name))
      return true;
    CTagQZObjectArrayMap map(Definition::kArrayMap);
    self().AddCedentTagArrays(map);
    (void)map.Add("Quantifier", &m_quantifiers);
    return map.Lookup(name, array);
  }
  // The cedents, the task's links, then (unless derived) the quantifiers.
  [[nodiscard]] bool LinkAfterLoad() override {
    return self().LinkCedents() && CQZTaskTop::LinkAfterLoad() && (m_derived || Quantifier::LoadForTask(self()));
  }
  // A copy of the task row, the condition, the procedure row, cedents and
  // quantifiers, with its copy activity row; null when a step failed.
  std::unique_ptr<CQZTask> Clone() override {
    auto copy = std::unique_ptr<Task>(new Task(GetTaskRecord()->Clone()));
    Task* target = copy.get();
    const CreationSteps steps = copy->CloneSteps(*this, [target] {
      return target->LinkCedentSettings() && target->LinkCedents() && Quantifier::LoadForTask(*target);
    });
    return FinishClone(std::move(copy), steps);
  }
  // Ord = position for the cedents, their literals and the quantifiers.
  [[nodiscard]] bool RenumberSettingsOrder() override {
    const bool cedents = self().RenumberCedents();
    return m_quantifiers.RenumberOrder() && cedents;
  }
  // The partial cedents' count, plus every cedent literal on the attribute.
  int32_t GetAttributeOccurrence(const CQZFTLiteralSettings* literal) const override {
    const int32_t occurrence = CQZTask::GetAttributeOccurrence(literal);
    return occurrence < 0 ? occurrence : occurrence + self().CountCedentAttribute(literal);
  }
  // The caption and one line per quantifier, then an empty line.
  void WriteQuantifierSurvey(COutputASCII& report) const {
    report.AddLine(Definition::kQuantifierCaption);
    for (const Quantifier* settings : m_quantifiers.Snapshot())
      settings->WriteSurveyLine(report);
    report.AddEmptyLine();
  }
  // The procedure row's columns (and their referenced rows) first.
  bool GetTagValue(std::string& text, std::string_view name) override {
    if (const std::optional<bool> answer = GetProcedureRowTagValue(m_procedureRow, text, name))
      return *answer;
    return CQZTaskTop::GetTagValue(text, name);
  }
  bool GetReferencedObjects(CQZObjectArray& list) override {
    (void)CQZTaskTop::GetReferencedObjects(list);
    if (m_aggregateAttribute != nullptr)
      (void)list.Append(m_aggregateAttribute);
    return true;
  }
  // A finished or failed run re-reads the quantifiers' generation ranges.
  void RefreshGenerationStatus() override {
    CQZTaskTop::RefreshGenerationStatus();
    const CDBTask* row = GetTaskRecord();
    if (row->IsSolved() || row->IsInterrupted() || row->IsFailed())
      m_quantifiers.RefreshGenerationInfo();
  }
  // The procedure's result tables, then the common ones (a derived
  // procedure states its own).
  [[nodiscard]] bool DeleteResults() override { return DeleteProcedureResults(Definition::kProcedure); }
  // Widens the quantifiers' generation ranges by those of the other object
  // of the same task.
  void MergeGenerationInfo(const DefinitionTask& other) { m_quantifiers.MergeGenerationInfo(other.m_quantifiers); }

protected:
  static constexpr int32_t kAggregateCount = 1;

  Task& self() { return static_cast<Task&>(*this); }
  const Task& self() const { return static_cast<const Task&>(*this); }

  // Over a loaded row; unless derived, the procedure row is the row's and
  // the aggregate attribute its attribute's object.
  DefinitionTask(CDBTask* record, bool derived) : CQZTaskTop(record), m_derived(derived) {
    if (derived)
      return;
    m_procedureRow = static_cast<ProcedureRow*>(record->GetProcedureRow(Definition::kProcedure));
    if (m_procedureRow != nullptr)
      m_aggregateAttribute = FindAttributeOfRow(m_procedureRow->GetAggregateAttribute());
  }
  // A new task of the subtype; unless derived, with a new procedure row.
  // Nothing written before Add.
  DefinitionTask(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix, bool derived,
                 int32_t taskSubTypeID = Definition::kSubType)
      : CQZTaskTop(name, FindDBTaskSubType(taskSubTypeID), group, matrix), m_derived(derived) {
    if (!derived)
      m_newProcedureRow = std::make_unique<ProcedureRow>(ProcedureRow::NewID(), GetTaskRecord());
  }
  // Over a copied row not yet added; the procedure row comes with the
  // copying steps.
  explicit DefinitionTask(std::unique_ptr<CDBTask> record, bool derived = false)
      : CQZTaskTop(std::move(record)), m_derived(derived) {}

  // Inserts the new procedure row (none for a derived task).
  [[nodiscard]] bool AddProcedureRow() {
    if (m_newProcedureRow == nullptr)
      return m_derived || m_procedureRow != nullptr;
    m_procedureRow = AddNewRow(std::move(m_newProcedureRow));
    return m_procedureRow != nullptr;
  }

  // Every object of the list removed from the metabase and memory, the
  // last first; false at the first that could not be removed.
  template <class List>
  [[nodiscard]] static bool RemoveAll(List& list) {
    return RemoveAllSettings(list);
  }

  // The row marked invalid and being deleted, the cedents (by
  // `removeCedents`), the quantifiers and the procedure row, then the
  // task's Remove. False when a step failed; the row then stays invalid.
  template <class RemoveCedents>
  [[nodiscard]] bool RemoveDefinition(RemoveCedents removeCedents) {
    return RemoveWithDefinition([this, &removeCedents] {
      if (!removeCedents() || !RemoveAll(m_quantifiers))
        return false;
      if (m_procedureRow != nullptr) {
        if (!m_procedureRow->Remove() && ModuleEnvironment::Current().DatabaseAccessEnabled)
          return false;
        m_procedureRow = nullptr;
      }
      return true;
    });
  }

  // The copying steps of a clone of `source` for this new object: the
  // condition, the procedure row with the same aggregation, the cedents and
  // quantifiers, then the objects over the copied rows (by `link`).
  template <class Link>
  CreationSteps CloneSteps(DefinitionTask& source, Link link) {
    CreationSteps steps;
    steps.addProcedureRow = [this, &source, link] {
      if (!GetTaskRecord()->CopyFTCedentSettings(*source.GetTaskRecord()))
        return false;
      ProcedureRow* sourceRow = source.GetProcedureRecord();
      if (sourceRow == nullptr)
        return false;
      m_newProcedureRow = sourceRow->Duplicate(GetTaskRecord());
      if (!AddProcedureRow() || !m_procedureRow->CopyDefinitionFrom(*source.GetTaskRecord()))
        return false;
      m_aggregateAttribute = source.m_aggregateAttribute;
      return link();
    };
    return steps;
  }

private:
  bool m_derived = false;
  ProcedureRow* m_procedureRow = nullptr;
  std::unique_ptr<ProcedureRow> m_newProcedureRow;
  CQZAttribute* m_aggregateAttribute = nullptr;
  QuantifierList m_quantifiers;
};

} // namespace zelkor
