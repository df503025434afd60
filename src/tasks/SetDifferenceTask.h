// The shape the set-difference and action-rule tasks share (SD4ft, Ac4ft
// over CQZTaskTop, SDKL over the K x L task, SDCF over the CF task): a
// procedure row of their own with its quantifier rows, wrapped in an
// ordered quantifier list, the default definition of a new task, its copy,
// removal, loading, renumbering, result tables, template tags and the
// description report. `Self` is the task class; where its base keeps
// attribute cedents (row and column or histogram attributes) it states
// AddAttributeCedents, LinkAttributeCedents, RemoveAttributeCedents,
// RenumberAttributeCedents and WriteAttributeSurveys, which hide the
// empty ones here. `Definition` states
//
//   struct DFTaskDefinition {
//     using ProcedureRow = CDBTaskDF;
//     using QuantifierList = CSortQZDFQuantifierSettingsOrderArray;
//     using TypeTable = CDBDFQuantifierType;      // and SourceTable, ValueTypeTable
//     static constexpr TaskProcedure kProcedure = TaskProcedure::DF;
//     static constexpr int32_t kSubType = 9;
//     static constexpr const char* kArrayMap = "MtbExport.QZTaskDF.Array";
//     static constexpr const char* kQuantifierCaption = "Survey of SD4ft-Quantifiers";
//     static constexpr bool kPrintsDisjunction = true;
//     static constexpr DefaultCedentSetting kDefaultCedents[] = {...};
//     static constexpr DefaultQuantifierSetting kDefaultQuantifiers[] = {...};
//     static constexpr CedentSurveyLine kSurveys[] = {...};
//   };
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/process/ModuleEnvironment.h"
#include "counting/PairQuantifierSource.h"
#include "db/DBTableUnit.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/TaskProcedure.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZTaskTop.h"
#include "tasks/SetDifferenceReport.h"

namespace zelkor {

// One object of the default definition of a new task, in creation order:
// a cedent bag or a partial cedent of the cedent type with its MinLen (-1
// keeps the new row's), or the attribute cedents of the base procedure.
enum class DefaultSettingKind { Bag, PartialCedent, AttributeCedents };
struct DefaultCedentSetting {
  DefaultSettingKind kind;
  int32_t cedentTypeID = 0;
  int32_t minLen = -1;
};
// A quantifier of the default definition: ">=" the value, absolute, Ord 0.
struct DefaultQuantifierSetting {
  int32_t typeID;
  int32_t sourceTypeID;
  double valuePar;
};
// A partial-cedent survey of the description report.
struct CedentSurveyLine {
  int32_t cedentTypeID;
  const char* caption;
};

template <class Self, class Base, class Definition>
class SetDifferenceTask : public Base {
public:
  using ProcedureRow = typename Definition::ProcedureRow;
  using QuantifierList = typename Definition::QuantifierList;
  using Quantifier = typename QuantifierList::SettingType;

  ProcedureRow* GetProcedureRecord() const { return m_procedureRow; }
  QuantifierList& GetQuantifiers() { return m_quantifiers; }
  const QuantifierList& GetQuantifiers() const { return m_quantifiers; }

  // The second set is a subset of the first: the set-construction type
  // JoinedSet, or the JoinedSet flag of a procedure row without that type.
  bool IsJoinedSetConstruction() const {
    if (m_procedureRow == nullptr)
      return false;
    if constexpr (requires { m_procedureRow->GetSdConstructionType(); }) {
      const CDBObjectList* type = m_procedureRow->GetSdConstructionType();
      return type != nullptr && type->GetID() == kJoinedSetConstruction;
    } else {
      return m_procedureRow->GetJoinedSet();
    }
  }

  // The task, its procedure row and the default definition; marked valid
  // only when all of it exists.
  [[nodiscard]] bool Add() override {
    return this->AddTask({[this] { return AddOwnProcedureRow(); }, [this] { return AddDefaultSettings(); }});
  }
  // The attribute cedents, the quantifiers and the procedure row, then the
  // task's Remove; false when a step failed (the row then stays invalid).
  [[nodiscard]] bool Remove() override {
    return this->RemoveWithDefinition([this] {
      return self().RemoveAttributeCedents() && RemoveAndDestroyAll(m_quantifiers) && RemoveProcedureRow();
    });
  }
  bool CanDelete(const WindowContext* context) override {
    return CQZTaskTop::CanDelete(context) && (m_procedureRow == nullptr || m_procedureRow->CanDelete(context));
  }
  // The procedure row's columns (and their referenced rows) first.
  bool GetTagValue(std::string& text, std::string_view name) override {
    if (const std::optional<bool> answer = this->GetProcedureRowTagValue(m_procedureRow, text, name))
      return *answer;
    return CQZTaskTop::GetTagValue(text, name);
  }
  // The task's arrays, then "Quantifier".
  bool GetTagArray(TagArray*& array, std::string_view name) override {
    if (CQZTaskTop::GetTagArray(array, name))
      return true;
    CTagQZObjectArrayMap map(Definition::kArrayMap);
    (void)map.Add("Quantifier", &m_quantifiers);
    return map.Lookup(name, array);
  }
  // The attribute cedents, the base's links, then the quantifiers; false
  // without the procedure row.
  [[nodiscard]] bool LinkAfterLoad() override {
    return self().LinkAttributeCedents() && Base::LinkAfterLoad() && Quantifier::LoadForTask(self());
  }
  // A copy of the task row, the condition, the procedure row, the attribute
  // cedents and the quantifiers, with its copy activity row; null when a
  // step failed (rows written stay as an invalid task).
  CQZTask* Clone() override {
    auto copy = std::unique_ptr<Self>(new Self(this->GetTaskRecord()->Clone()));
    Self* target = copy.get();
    typename CQZTaskTop::CreationSteps steps;
    steps.addProcedureRow = [this, target] { return target->CopyDefinitionOf(self()); };
    return CQZTaskTop::FinishClone(std::move(copy), steps);
  }
  // Ord = position for the partial cedents, the attribute cedents with
  // their literals and the quantifiers; false when a save failed.
  [[nodiscard]] bool RenumberSettingsOrder() override {
    bool saved = CQZTask::RenumberSettingsOrder();
    saved = self().RenumberAttributeCedents() && saved;
    return m_quantifiers.RenumberOrder() && saved;
  }
  [[nodiscard]] bool DeleteResults() override { return this->DeleteProcedureResults(Definition::kProcedure); }
  // The attribute surveys, the partial-cedent surveys, the condition's when
  // the task has one, the quantifiers and the procedure's parameters.
  void WriteTaskParameters(COutputASCII& report) override {
    self().WriteAttributeSurveys(report);
    for (const CedentSurveyLine& survey : Definition::kSurveys)
      WriteCedentSurvey(report, survey.cedentTypeID, survey.caption);
    if (this->HasCondition())
      WriteCedentSurvey(report, static_cast<int32_t>(CedentType::Condition), "Survey of condition attributes");
    WriteQuantifierSurvey(report);
    WriteProcedureParameters(report);
  }
  // The caption and one line per quantifier, then an empty line.
  void WriteQuantifierSurvey(COutputASCII& report) const {
    report.AddLine(Definition::kQuantifierCaption);
    for (const Quantifier* settings : m_quantifiers.Snapshot())
      settings->WriteSurveyLine(report);
    report.AddEmptyLine();
  }
  // "Task parameters" with the set construction and, where the procedure
  // prints it, the disjunction of the sets.
  void WriteProcedureParameters(COutputASCII& report) const {
    std::optional<bool> disjunction;
    if (Definition::kPrintsDisjunction)
      disjunction = m_procedureRow != nullptr && m_procedureRow->GetStrictDisjunction();
    WriteSetDifferenceParameters(report, IsJoinedSetConstruction(), disjunction);
  }

protected:
  // The constructor tags: over an existing row (loaded, or copied and not
  // yet added), or a new task with a new procedure row.
  struct OverRow {};
  struct NewTask {};

  template <class... BaseArgs>
  explicit SetDifferenceTask(OverRow, BaseArgs&&... args) : Base(std::forward<BaseArgs>(args)...) {
    m_procedureRow = static_cast<ProcedureRow*>(this->GetTaskRecord()->GetProcedureRow(Definition::kProcedure));
    if constexpr (requires(ProcedureRow& row) { row.GetAggregateAttribute(); })
      if (m_procedureRow != nullptr)
        SetAggregateAttributeOf(FindAttributeOfRow(m_procedureRow->GetAggregateAttribute()));
  }
  template <class... BaseArgs>
  explicit SetDifferenceTask(NewTask, BaseArgs&&... args)
      : Base(std::forward<BaseArgs>(args)...),
        m_newProcedureRow(std::make_unique<ProcedureRow>(ProcedureRow::NewID(), this->GetTaskRecord())) {}

  // The base procedure's attribute cedents; none here.
  bool AddAttributeCedents() { return true; }
  bool LinkAttributeCedents() { return true; }
  bool RemoveAttributeCedents() { return true; }
  bool RenumberAttributeCedents() { return true; }
  void WriteAttributeSurveys(COutputASCII&) {}

private:
  static constexpr int32_t kJoinedSetConstruction = 2;
  static constexpr int32_t kValueAbs = 4;

  Self& self() { return static_cast<Self&>(*this); }

  // The aggregate attribute of the base (K x L and CF), from the procedure
  // row that names it.
  template <class Attribute>
  void SetAggregateAttributeOf(Attribute* attribute) {
    if constexpr (requires { this->SetAggregateAttribute(attribute); })
      this->SetAggregateAttribute(attribute);
  }

  [[nodiscard]] bool AddOwnProcedureRow() {
    if (m_newProcedureRow == nullptr)
      return m_procedureRow != nullptr;
    m_procedureRow = AddNewRow(std::move(m_newProcedureRow));
    return m_procedureRow != nullptr;
  }
  [[nodiscard]] bool RemoveProcedureRow() {
    if (m_procedureRow == nullptr)
      return true;
    if (!m_procedureRow->Remove() && ModuleEnvironment::Current().DatabaseAccessEnabled)
      return false;
    m_procedureRow = nullptr;
    return true;
  }

  [[nodiscard]] bool AddDefaultSettings() {
    for (const DefaultCedentSetting& setting : Definition::kDefaultCedents)
      if (!AddDefaultObject(setting))
        return false;
    for (const DefaultQuantifierSetting& setting : Definition::kDefaultQuantifiers)
      if (!AddDefaultSetQuantifier(setting))
        return false;
    return true;
  }
  [[nodiscard]] bool AddDefaultObject(const DefaultCedentSetting& setting) {
    switch (setting.kind) {
      case DefaultSettingKind::Bag: return this->AddDefaultBag(setting.cedentTypeID, setting.minLen);
      case DefaultSettingKind::PartialCedent:
        return this->AddDefaultPartialCedent(setting.cedentTypeID, "Default Partial Cedent", setting.minLen) != nullptr;
      case DefaultSettingKind::AttributeCedents: return self().AddAttributeCedents();
    }
    return false;
  }
  [[nodiscard]] bool AddDefaultSetQuantifier(const DefaultQuantifierSetting& setting) {
    const CDBObjectDatabase* tables = GetGlobalMetabaseTables();
    auto settings = std::make_unique<Quantifier>(
        &self(), FindDBRow<typename Definition::TypeTable>(setting.typeID, tables),
        FindDBRow<typename Definition::SourceTable>(setting.sourceTypeID, tables),
        FindCodeRow(kTsCompareType.typeCode, static_cast<int32_t>(CompareType::GreaterOrEqual)),
        FindDBRow<typename Definition::ValueTypeTable>(kValueAbs, tables), 0);
    settings->GetQuantifierRecord()->SetValuePar(setting.valuePar);
    return AddAndHandOver(std::move(settings)) != nullptr;
  }

  // The copying steps of a clone of `source` into this new object.
  [[nodiscard]] bool CopyDefinitionOf(Self& source) {
    if (!this->GetTaskRecord()->CopyFTCedentSettings(*source.GetTaskRecord()))
      return false;
    const ProcedureRow* sourceRow = source.GetProcedureRecord();
    if (sourceRow == nullptr)
      return false;
    m_newProcedureRow = sourceRow->Duplicate(this->GetTaskRecord());
    if (!AddOwnProcedureRow() || !m_procedureRow->CopyDefinitionFrom(*source.GetTaskRecord()))
      return false;
    if constexpr (requires { source.GetAggregateAttribute(); })
      SetAggregateAttributeOf(source.GetAggregateAttribute());
    return this->LinkCedentSettings() && self().LinkAttributeCedents() && Quantifier::LoadForTask(self());
  }

  void WriteCedentSurvey(COutputASCII& report, int32_t cedentTypeID, const char* caption) {
    this->GetCedentSettingsArray(cedentTypeID).WriteSurvey(report, caption);
    report.AddEmptyLine();
  }

  ProcedureRow* m_procedureRow = nullptr;
  std::unique_ptr<ProcedureRow> m_newProcedureRow;
  QuantifierList m_quantifiers;
};

// The SD4ft and Ac4ft tasks: the shape over the task with results. Their
// hypotheses read the quantifiers (the "InterestMeasure" loop) through
// `PairQuantifierSource`.
template <class Self, class Definition>
class FourFoldPairTask : public SetDifferenceTask<Self, CQZTaskTop, Definition>, public PairQuantifierSource {
  using Shape = SetDifferenceTask<Self, CQZTaskTop, Definition>;

public:
  static constexpr int32_t kTaskSubType = Definition::kSubType;

  int32_t GetPairQuantifierCount() const override { return this->GetQuantifiers().GetSize(); }
  Setting GetPairQuantifier(int32_t n) const override {
    const auto* row = this->GetQuantifiers().GetSetting(n)->GetQuantifierRecord();
    return {row->GetID(), row->GetQuantifierType(), row->GetSourceType()};
  }
  double ComputePairQuantifierValue(int32_t n, const FTCetnostPair& pair) const override {
    using Pair = typename std::remove_pointer_t<decltype(this->GetQuantifiers().GetSetting(n))>::PairType;
    return this->GetQuantifiers().GetSetting(n)->ComputeValue(Pair(pair));
  }

  // Over a loaded row; the procedure row is the row's.
  explicit FourFoldPairTask(CDBTask* record) : Shape(typename Shape::OverRow{}, record) {}
  // A new task with a new procedure row; nothing written before Add.
  FourFoldPairTask(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
      : Shape(typename Shape::NewTask{}, name, FindDBTaskSubType(kTaskSubType), group, matrix) {}
  // Over a copied row not yet added (Clone).
  explicit FourFoldPairTask(std::unique_ptr<CDBTask> record) : Shape(typename Shape::OverRow{}, std::move(record)) {}
};

// What the definitions of the SDKL and SDCF tasks share: the set-difference
// source types, no disjunction line in the report, a Sum of absolute
// differences >= 5 as the default quantifier and the surveys of the sets.
struct DerivedSetDefinition {
  using SourceTable = CDBSDQuantifierSourceType;
  static constexpr bool kPrintsDisjunction = false;
  static constexpr DefaultQuantifierSetting kDefaultQuantifiers[] = {{1, 3, 5.0}};
  static constexpr CedentSurveyLine kSurveys[] = {
      {5, "Survey of first set attributes"},
      {6, "Survey of second set attributes"},
  };
};

// The SDKL and SDCF tasks: the shape over the K x L or CF task in its
// derived form (no procedure row of the base's own).
template <class Self, class Base, class Definition>
class DerivedSetTask : public SetDifferenceTask<Self, Base, Definition> {
  using Shape = SetDifferenceTask<Self, Base, Definition>;

public:
  static constexpr int32_t kTaskSubType = Definition::kSubType;

  // Over a loaded row; the procedure row is the row's.
  explicit DerivedSetTask(CDBTask* record) : Shape(typename Shape::OverRow{}, record, true) {}
  // A new task with a new procedure row; nothing written before Add.
  DerivedSetTask(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
      : Shape(typename Shape::NewTask{}, name, group, matrix, true, kTaskSubType) {}
  // Over a copied row not yet added (Clone).
  explicit DerivedSetTask(std::unique_ptr<CDBTask> record) : Shape(typename Shape::OverRow{}, std::move(record), true) {}

protected:
  // The aggregate attribute is named in this procedure's own row.
  void SetAggregateRowAttribute(CDBAttribute* attribute) override {
    if (auto* row = this->GetProcedureRecord())
      row->SetAggregateAttribute(attribute);
  }
};

} // namespace zelkor
