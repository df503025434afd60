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
// LinkCedents, RemoveCedents, RenumberCedents, RebindCedents,
// CountCedentAttribute and AddCedentTagArrays.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/process/ModuleEnvironment.h"
#include "model/CQZObjectArray.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskTop.h"
#include "tasks/ProcedureRowTask.h"
#include "tasks/QuantifierSettingsList.h"

namespace zelkor {

template <class Definition>
class DefinitionTask : public ProcedureRowTask<typename Definition::ProcedureRow> {
  using Base = ProcedureRowTask<typename Definition::ProcedureRow>;

public:
  using ProcedureRow = typename Definition::ProcedureRow;
  using QuantifierList = typename Definition::QuantifierList;
  using Quantifier = typename QuantifierList::SettingType;
  using Task = typename Definition::Task;

  bool IsDerived() const { return m_derived; }
  CQZAttribute* GetAggregateAttribute() const { return m_aggregateAttribute; }
  // For a derived procedure, from its own procedure row; a registered task
  // moves its count among the used attributes to the new one.
  void SetAggregateAttribute(CQZAttribute* attribute) {
    const bool counted = m_aggregateCounted;
    CountAggregateAttribute(false);
    m_aggregateAttribute = attribute;
    CountAggregateAttribute(counted);
  }
  QuantifierList& GetQuantifiers() { return m_quantifiers; }
  const QuantifierList& GetQuantifiers() const { return m_quantifiers; }

  // "frequencies" for a count, else "<aggregate> of <attribute>" ("?"
  // without the attribute).
  std::string GetAggregateText() const {
    const ProcedureRow* row = this->GetProcedureRecord();
    const CDBObjectList* type = row == nullptr ? nullptr : row->GetAggregateType();
    if (type == nullptr || type->GetID() == kAggregateCount)
      return "frequencies";
    return type->GetShortName() + " of " + (m_aggregateAttribute == nullptr ? "?" : m_aggregateAttribute->GetName());
  }

  // The task with its procedure row and default definition; marked valid
  // only when all of it exists.
  [[nodiscard]] bool Add() override {
    return this->AddTask({[this] { return AddProcedureRow(); }, [this] { return self().AddDefaultDefinition(); }});
  }
  // The cedents (with their literals), the quantifiers and the procedure
  // row, then the task's Remove.
  [[nodiscard]] bool Remove() override {
    return RemoveDefinition([this] { return self().RemoveCedents(); });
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
  CQZTask* Clone() override {
    auto copy = std::unique_ptr<Task>(new Task(this->GetTaskRecord()->Clone()));
    Task* target = copy.get();
    const CreationSteps steps = copy->CloneSteps(*this, [target] {
      return target->LinkCedentSettings() && target->LinkCedents() && Quantifier::LoadForTask(*target);
    });
    return this->FinishClone(std::move(copy), steps);
  }
  // The task's own registration; the aggregate attribute of this procedure
  // counts among the used attributes and its data column among the used
  // columns. A derived procedure's does not: its cards are not mined.
  void Register() override {
    CQZTaskTop::Register();
    CountAggregateAttribute(!m_derived);
  }
  void Unregister() override {
    CountAggregateAttribute(false);
    CQZTaskTop::Unregister();
  }
  // The base's rebinding (every used attribute, a counted aggregate one too,
  // must be in `matrix`), then the cedents; the aggregate attribute follows
  // its name into the matrix, stored in the row that names it. A derived
  // procedure's, not among the used attributes, is looked up before
  // anything moves, so that a matrix without it leaves the task unchanged.
  // False at the first failure.
  [[nodiscard]] bool RebindToMatrix(CQZDataTable& matrix, COutputASCII& report) override {
    CQZAttribute* follower = nullptr;
    if (m_derived && m_aggregateAttribute != nullptr && (follower = AggregateFollower(matrix, report)) == nullptr)
      return false;
    if (!CQZTaskTop::RebindToMatrix(matrix, report) || !self().RebindCedents(matrix, report))
      return false;
    if (m_aggregateAttribute == nullptr)
      return true;
    if (follower == nullptr && (follower = AggregateFollower(matrix, report)) == nullptr)
      return false;
    SetAggregateAttribute(follower);
    SetAggregateRowAttribute(follower->GetAttributeRecord());
    return this->Save();
  }
  // Ord = position for the partial cedents of the task, then the cedents,
  // their literals and the quantifiers.
  [[nodiscard]] bool RenumberSettingsOrder() override {
    const bool partial = CQZTaskTop::RenumberSettingsOrder();
    const bool cedents = self().RenumberCedents();
    return m_quantifiers.RenumberOrder() && cedents && partial;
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
  bool GetReferencedObjects(CQZObjectArray& list) override {
    (void)CQZTaskTop::GetReferencedObjects(list);
    if (m_aggregateAttribute != nullptr)
      (void)list.Append(m_aggregateAttribute);
    return true;
  }
  // A finished or failed run re-reads the quantifiers' generation ranges.
  void RefreshGenerationStatus() override {
    CQZTaskTop::RefreshGenerationStatus();
    const CDBTask* row = this->GetTaskRecord();
    if (row->IsSolved() || row->IsInterrupted() || row->IsFailed())
      m_quantifiers.RefreshGenerationInfo();
  }
  // The procedure's result tables, then the common ones (a derived
  // procedure states its own).
  [[nodiscard]] bool DeleteResults() override { return this->DeleteProcedureResults(Definition::kProcedure); }
  // Widens the quantifiers' generation ranges by those of the other object
  // of the same task.
  void MergeGenerationInfo(const DefinitionTask& other) { m_quantifiers.MergeGenerationInfo(other.m_quantifiers); }

protected:
  using CreationSteps = typename Base::CreationSteps;
  static constexpr int32_t kAggregateCount = 1;

  Task& self() { return static_cast<Task&>(*this); }
  const Task& self() const { return static_cast<const Task&>(*this); }

  // Over a loaded row; unless derived, the procedure row is the row's and
  // the aggregate attribute its attribute's object.
  DefinitionTask(CDBTask* record, bool derived) : Base(record, !derived), m_derived(derived) {
    if (const ProcedureRow* row = this->GetProcedureRecord())
      m_aggregateAttribute = FindAttributeOfRow(row->GetAggregateAttribute());
  }
  // A new task of the subtype; unless derived, with a new procedure row.
  // Nothing written before Add.
  DefinitionTask(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix, bool derived,
                 int32_t taskSubTypeID = Definition::kSubType)
      : Base(name, FindDBTaskSubType(taskSubTypeID), group, matrix, !derived), m_derived(derived) {}
  // Over a copied row not yet added; the procedure row comes with the
  // copying steps.
  explicit DefinitionTask(std::unique_ptr<CDBTask> record, bool derived = false)
      : Base(std::move(record)), m_derived(derived) {}

  // Inserts the new procedure row (none for a derived task).
  [[nodiscard]] bool AddProcedureRow() { return m_derived || Base::AddProcedureRow(); }
  // Points the row that names the aggregate attribute at `attribute`: this
  // procedure's row; a derived procedure names it in its own.
  virtual void SetAggregateRowAttribute(CDBAttribute* attribute) {
    if (ProcedureRow* row = this->GetProcedureRecord())
      row->SetAggregateAttribute(attribute);
  }

  // The row marked invalid and being deleted, the cedents (by
  // `removeCedents`), the quantifiers and the procedure row, then the
  // task's Remove. False when a step failed; the row then stays invalid.
  template <class RemoveCedents>
  [[nodiscard]] bool RemoveDefinition(RemoveCedents removeCedents) {
    return this->RemoveWithSettings([this, removeCedents] { return removeCedents() && this->RemoveAll(m_quantifiers); });
  }

  // The copying steps of a clone of `source` for this new object: the
  // condition, the procedure row with the same aggregation, the cedents and
  // quantifiers, then the objects over the copied rows (by `link`).
  template <class Link>
  CreationSteps CloneSteps(DefinitionTask& source, Link link) {
    return Base::CloneSteps(source, [this, &source, link] {
      SetAggregateAttribute(source.m_aggregateAttribute);
      return link();
    });
  }

private:
  // The attribute of the aggregate attribute's name in `matrix`; null, with
  // the report's line, when it has none.
  CQZAttribute* AggregateFollower(const CQZDataTable& matrix, COutputASCII& report) const {
    CQZAttribute* follower = FindAttributeInMatrix(m_aggregateAttribute->GetName(), matrix);
    if (follower == nullptr)
      report.AddIndentedLine(
          "Attribute '" + m_aggregateAttribute->GetName() + "' not found in matrix '" + matrix.GetName() + "'!", 2);
    return follower;
  }

  void CountAggregateAttribute(bool counted) {
    if (counted == m_aggregateCounted)
      return;
    m_aggregateCounted = counted;
    if (m_aggregateAttribute == nullptr)
      return;
    if (counted)
      this->AddUsedAttribute(m_aggregateAttribute);
    else
      this->RemoveUsedAttribute(m_aggregateAttribute);
  }

  bool m_derived = false;
  CQZAttribute* m_aggregateAttribute = nullptr;
  // The aggregate attribute is in the used sets (between Register and
  // Unregister).
  bool m_aggregateCounted = false;
  QuantifierList m_quantifiers;
};

} // namespace zelkor
