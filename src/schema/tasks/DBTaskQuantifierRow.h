// The common form of the quantifiers of the KL, CF, SDKL and SDCF tasks
// (tdKLQuantifier, tdCFQuantifier, tdDKQuantifier, tdDCQuantifier): each
// row belongs to one task and stands, while linked, in the quantifier list
// of that task's procedure row of its own procedure. A row class lists
// "TaskID" first among its own columns (`TaskColumn()`) and joins the
// groups every such row has (`PrimaryIMColumns()`, `NoticeColumn()`) where
// its table has them:
//
//   class CDBKLQuantifierSettings : public DBPatternQuantifierRow<CDBKLQuantifierSettings, CDBTaskKL> { ... };
//
// The quantifiers of the KL and CF tasks may count a stored pattern and
// keep the range of values their last generation met
// (DBPatternQuantifierRow).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self, class ProcedureRow>
class DBTaskQuantifierRow : public DBTableRow<Self, CDBObjectOrder> {
  using Row = DBTableRow<Self, CDBObjectOrder>;

public:
  DBTaskQuantifierRow() = default;
  // A new quantifier of `task`, Notice "-".
  DBTaskQuantifierRow(int32_t id, CDBTask* task, int32_t ord) : Row(id, ord), m_task(task), m_notice("-") {}

  // A new quantifier of `task` with the next free key and every other value
  // of this one, Ord included; not added.
  std::unique_ptr<Self> Clone(CDBTask* task) const {
    auto copy = std::make_unique<Self>();
    copy->SetID(Self::NewID());
    copy->m_ord = this->GetOrd();
    auto& source = const_cast<Self&>(static_cast<const Self&>(*this));
    CopyColumnValues(source, *copy, Self::OwnColumns(), {"TaskID"});
    copy->m_task = task;
    return copy;
  }

  // Into (out of) the quantifier list of the task's procedure row.
  void LinkToParent() override {
    Row::LinkToParent();
    if (ProcedureRow* row = ProcedureRow::ProcedureRowOf(m_task))
      row->Quantifiers().Add(static_cast<Self*>(this));
  }
  void UnlinkFromParent() override {
    if (ProcedureRow* row = ProcedureRow::ProcedureRowOf(m_task))
      row->Quantifiers().Remove(static_cast<Self*>(this));
    Row::UnlinkFromParent();
  }
  // Refused while the task has hypotheses, unless it is being deleted; a
  // box unless "Quiet", nothing logged.
  bool CanDelete(const WindowContext* context = nullptr) override {
    if (m_task == nullptr || m_task->IsBeingDeleted() || m_task->Hypotheses().IsEmpty())
      return true;
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot remove quantifier(s) from task, when there are some hypotheses generated!");
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
  }
  bool BelongsToSet(const CDBObject* set) const override {
    return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
  }

  CDBTask* GetTask() const { return m_task; }

  // Whether this quantifier's value weighs the task's hypotheses, put on
  // 0..1 between its bounds when normalised.
  bool GetPrimaryIM() const { return m_primaryIM; }
  void SetPrimaryIM(bool primary) { m_primaryIM = primary; }
  void SetPrimaryIM(bool primary, bool normalize) {
    m_primaryIM = primary;
    m_primaryIMNormalize = normalize;
  }
  // The primary measure's normalisation on or off, with its bounds.
  void SetPrimaryIMNormalize(bool normalize, double valueMin, double valueMax) {
    m_primaryIMNormalize = normalize;
    m_primaryIMNormalizeMin = valueMin;
    m_primaryIMNormalizeMax = valueMax;
  }
  bool GetPrimaryIMNormalize() const { return m_primaryIMNormalize; }
  double GetPrimaryIMNormalizeMin() const { return m_primaryIMNormalizeMin; }
  double GetPrimaryIMNormalizeMax() const { return m_primaryIMNormalizeMax; }
  const std::string& GetNotice() const { return m_notice; }

protected:
  // The first own column of every quantifier row.
  static constexpr ColumnSpec TaskColumn() { return RefCol<&DBTaskQuantifierRow::m_task>("TaskID", &TableOf<CDBTask>); }
  // The primary measure's columns, in the order every quantifier table has them.
  static constexpr std::array<ColumnSpec, 4> PrimaryIMColumns() {
    return {Col<&DBTaskQuantifierRow::m_primaryIM>("PrimaryIM", DBColumnType::Boolean),
            Col<&DBTaskQuantifierRow::m_primaryIMNormalize>("PrimaryIMNormalize", DBColumnType::Boolean),
            Col<&DBTaskQuantifierRow::m_primaryIMNormalizeMin>("PrimaryIMNormalizeMin", DBColumnType::Double),
            Col<&DBTaskQuantifierRow::m_primaryIMNormalizeMax>("PrimaryIMNormalizeMax", DBColumnType::Double)};
  }
  // The last column of every quantifier table.
  static constexpr std::array<ColumnSpec, 1> NoticeColumn() {
    return {Col<&DBTaskQuantifierRow::m_notice>("Notice", DBColumnType::Memo)};
  }

  CDBTask* m_task = nullptr;
  bool m_primaryIM = false;
  bool m_primaryIMNormalize = false;
  double m_primaryIMNormalizeMin = 0.0;
  double m_primaryIMNormalizeMax = 1.0;
  std::string m_notice;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &DBTaskQuantifierRow::m_task;
};

class CDBStoredPattern;

// A KL or CF quantifier: it may count a stored pattern, and keeps the range
// of values its task's last generation met.
template <class Self, class ProcedureRow>
class DBPatternQuantifierRow : public DBTaskQuantifierRow<Self, ProcedureRow> {
public:
  using DBTaskQuantifierRow<Self, ProcedureRow>::DBTaskQuantifierRow;

  CDBStoredPattern* GetStoredPattern() const { return m_storedPattern; }
  // Only for rows not yet added: the pattern's counter moves with Add.
  void SetStoredPattern(CDBStoredPattern* pattern) { m_storedPattern = pattern; }
  bool GetPatternNormalize() const { return m_patternNormalize; }

  bool GetGenerationInfoFlag() const { return m_generationInfoFlag; }
  double GetGenerationInfoValueMin() const { return m_generationInfoValueMin; }
  double GetGenerationInfoValueMax() const { return m_generationInfoValueMax; }
  // The generation range in memory; the caller saves.
  void SetGenerationInfo(bool flag, double valueMin, double valueMax) {
    m_generationInfoFlag = flag;
    m_generationInfoValueMin = valueMin;
    m_generationInfoValueMax = valueMax;
  }
  // Reads the stored generation range of the row back into it; a column
  // that cannot be read keeps the value in memory.
  void RefreshGenerationInfo() {
    (void)this->ReadBoolColumn("GenerationInfoFlag", m_generationInfoFlag);
    (void)this->ReadDoubleColumn("GenerationInfoValueMin", m_generationInfoValueMin);
    (void)this->ReadDoubleColumn("GenerationInfoValueMax", m_generationInfoValueMax);
  }

protected:
  static constexpr std::array<ColumnSpec, 2> PatternColumns() {
    return {RefCol<&DBPatternQuantifierRow::m_storedPattern>("StoredPatternID", &TableOf<CDBStoredPattern>),
            Col<&DBPatternQuantifierRow::m_patternNormalize>("PatternNormalizeFlag", DBColumnType::Boolean)};
  }
  static constexpr std::array<ColumnSpec, 3> GenerationInfoColumns() {
    return {Col<&DBPatternQuantifierRow::m_generationInfoFlag>("GenerationInfoFlag", DBColumnType::Boolean),
            Col<&DBPatternQuantifierRow::m_generationInfoValueMin>("GenerationInfoValueMin", DBColumnType::Double),
            Col<&DBPatternQuantifierRow::m_generationInfoValueMax>("GenerationInfoValueMax", DBColumnType::Double)};
  }

  CDBStoredPattern* m_storedPattern = nullptr;
  bool m_patternNormalize = false;
  bool m_generationInfoFlag = false;
  double m_generationInfoValueMin = -1.0;
  double m_generationInfoValueMax = -1.0;
};

// Copies each quantifier of `quantifiers` into `target`; false at the first
// copy whose Add fails (copies added before it stay).
template <class Quantifier>
[[nodiscard]] bool CopyTaskQuantifiersToTask(CDBTask& target, const DBChildList<Quantifier>& quantifiers) {
  for (const Quantifier* quantifier : quantifiers.Snapshot())
    if (AddNewRow(quantifier->Clone(&target)) == nullptr)
      return false;
  return true;
}

} // namespace zelkor
