// The common form of the quantifiers of the KL, CF, SDKL and SDCF tasks
// (tdKLQuantifier, tdCFQuantifier, tdDKQuantifier, tdDCQuantifier): each
// row belongs to one task and stands, while linked, in the quantifier list
// of that task's procedure row of its own procedure. A row class lists
// "TaskID" first among its own columns (`TaskColumn()`) and joins the
// groups every such row has (`PrimaryIMColumns()`, `NoticeColumn()`) where
// its table has them:
//
//   class CDBDKQuantifierSettings : public DBTableRangeQuantifierRow<CDBDKQuantifierSettings, CDBTaskDK> { ... };
//
// The layers between add what some of them share: the formula and range
// of a histogram quantifier (DBRangeQuantifierRow) or of a table one
// (DBTableRangeQuantifierRow), and for the KL and CF tasks a stored pattern
// and the range of values their last generation met
// (DBPatternQuantifierRow).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "db/CDBObjectList.h"
#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self, class ProcedureRow>
class DBTaskQuantifierRow : public DBTableRow<Self, CDBObjectOrder> {
  using Row = DBTableRow<Self, CDBObjectOrder>;

public:
  DBTaskQuantifierRow() = default;
  // A new quantifier of `task`: ValuePar 5, not the primary measure,
  // normalisation bounds 0..1, Notice "-".
  DBTaskQuantifierRow(int32_t id, CDBTask* task, int32_t ord, CDBObjectList* compareType)
      : Row(id, ord), m_task(task), m_compareType(compareType), m_notice("-") {}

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
  CDBObjectList* GetCompareType() const { return m_compareType; }
  double GetValuePar() const { return m_valuePar; }
  void SetValuePar(double value) { m_valuePar = value; }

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
  // How the computed value is compared, and the value it is compared with.
  static constexpr std::array<ColumnSpec, 2> ComparisonColumns() {
    return {RefCol<&DBTaskQuantifierRow::m_compareType>("CompareTypeID", &TableOf<CDBCompareType>),
            Col<&DBTaskQuantifierRow::m_valuePar>("ValuePar", DBColumnType::Double)};
  }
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
  CDBObjectList* m_compareType = nullptr;
  double m_valuePar = 5.0;
  bool m_primaryIM = false;
  bool m_primaryIMNormalize = false;
  double m_primaryIMNormalizeMin = 0.0;
  double m_primaryIMNormalizeMax = 1.0;
  std::string m_notice;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &DBTaskQuantifierRow::m_task;
};

// A quantifier of a histogram (CF, SDCF): a formula over a range of
// categories; a negative bound is a percentage.
template <class Self, class ProcedureRow>
class DBRangeQuantifierRow : public DBTaskQuantifierRow<Self, ProcedureRow> {
public:
  using DBTaskQuantifierRow<Self, ProcedureRow>::DBTaskQuantifierRow;

  const std::string& GetFormula() const { return m_formula; }
  int32_t GetFromCol() const { return m_fromCol; }
  int32_t GetToCol() const { return m_toCol; }
  void SetRange(int32_t fromCol, int32_t toCol) {
    m_fromCol = fromCol;
    m_toCol = toCol;
  }

protected:
  static constexpr std::array<ColumnSpec, 3> RangeColumns() {
    return {Col<&DBRangeQuantifierRow::m_formula>("Formula", DBColumnType::Text),
            Col<&DBRangeQuantifierRow::m_fromCol>("FromCol", DBColumnType::Long),
            Col<&DBRangeQuantifierRow::m_toCol>("ToCol", DBColumnType::Long)};
  }

  std::string m_formula;
  // Every category by default.
  int32_t m_fromCol = 0;
  int32_t m_toCol = -100;
};

// A quantifier of a K x L table (KL, SDKL): the range has rows too.
template <class Self, class ProcedureRow>
class DBTableRangeQuantifierRow : public DBRangeQuantifierRow<Self, ProcedureRow> {
  using Range = DBRangeQuantifierRow<Self, ProcedureRow>;

public:
  using Range::Range;

  int32_t GetFromRow() const { return m_fromRow; }
  int32_t GetToRow() const { return m_toRow; }
  void SetRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) {
    m_fromRow = fromRow;
    Range::SetRange(fromCol, toCol);
    m_toRow = toRow;
  }

protected:
  static constexpr std::array<ColumnSpec, 5> TableRangeColumns() {
    return {Col<&DBTableRangeQuantifierRow::m_formula>("Formula", DBColumnType::Text),
            Col<&DBTableRangeQuantifierRow::m_fromRow>("FromRow", DBColumnType::Long),
            Col<&DBTableRangeQuantifierRow::m_fromCol>("FromCol", DBColumnType::Long),
            Col<&DBTableRangeQuantifierRow::m_toRow>("ToRow", DBColumnType::Long),
            Col<&DBTableRangeQuantifierRow::m_toCol>("ToCol", DBColumnType::Long)};
  }

  // The whole table by default.
  int32_t m_fromRow = 0;
  int32_t m_toRow = -100;
};

class CDBStoredPattern;

// A KL or CF quantifier over its range base: it may count a stored
// pattern, and keeps the range of values its task's last generation met.
template <class Base>
class DBPatternQuantifierRow : public Base {
public:
  using Base::Base;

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

  // No pattern, no generation range yet (-1..-1).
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
