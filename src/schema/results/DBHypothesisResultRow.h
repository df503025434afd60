// The common forms of the result rows of the KL, CF, SDKL and SDCF
// procedures: a hypothesis row (tiHypothesisKL ... tiHypothesisDC) that
// names the attribute or attributes of its table and links itself into its
// base hypothesis, and a frequency row (tiKLFrequencyI ... tiDCFrequencyI)
// per cell of its table, listed at its hypothesis row. Both write their
// task into the trailing "TaskID" when inserted, so the task's results can
// be deleted by task; a load never reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "db/DBTableUnit.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/InsertOnlyTaskColumn.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

// A row whose insert also writes the task it belongs to; Self answers
// `CDBTask* GetTask() const`.
template <class Self>
class DBTaskResultDetailRow : public DBTableRow<Self, CDBObject> {
  using Row = DBTableRow<Self, CDBObject>;

public:
  using Row::Row;

  // The columns, and "TaskID" when `columns` is in insert mode.
  static void AppendColumns(CDBColumnArray& columns) {
    Row::AppendColumns(columns);
    TaskColumn::Append(columns);
  }
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override {
    Row::BindColumns(columns, index);
    m_exportTask = static_cast<const Self*>(this)->GetTask();
    TaskColumn::Bind(columns, index, *this);
  }

private:
  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
  using TaskColumn = InsertOnlyTaskColumn<&DBTaskResultDetailRow::m_exportTask, CDBTask>;
};

// The result row of one procedure for one hypothesis, with its frequency
// rows in `ListCount` lists (one per set).
template <class Self, HypothesisResult Kind, class Frequency, size_t ListCount>
class DBHypothesisResultRow : public DBTaskResultDetailRow<Self> {
  using Row = DBTaskResultDetailRow<Self>;

public:
  DBHypothesisResultRow() = default;
  DBHypothesisResultRow(int32_t id, CDBHypothesis* hypothesis) : Row(id), m_hypothesis(hypothesis) {}

  // Stores itself in (clears itself from) the hypothesis's reference.
  void LinkToParent() override {
    Row::LinkToParent();
    if (m_hypothesis != nullptr)
      m_hypothesis->SetResultRow(Kind, this);
  }
  void UnlinkFromParent() override {
    if (m_hypothesis != nullptr)
      m_hypothesis->ClearResultRow(Kind, this);
    Row::UnlinkFromParent();
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_hypothesis != nullptr && m_hypothesis->BelongsTo(owner, throughParents));
  }

  CDBHypothesis* GetHypothesis() const { return m_hypothesis; }
  CDBTask* GetTask() const { return m_hypothesis == nullptr ? nullptr : m_hypothesis->GetTask(); }
  // The frequency rows of one set (0: the only or the first set, 1: the
  // second), in key order, which is the order they were written in.
  DBChildList<Frequency>& Frequencies(size_t set = 0) { return m_frequencies[set]; }

protected:
  // The first own column of every hypothesis row.
  static constexpr ColumnSpec HypothesisColumn() {
    return RefCol<&DBHypothesisResultRow::m_hypothesis>("HypothesisID", &TableOf<CDBHypothesis>);
  }

private:
  CDBHypothesis* m_hypothesis = nullptr;
  std::array<DBChildList<Frequency>, ListCount> m_frequencies;
};

// The set of a frequency row of the set-difference procedures by its
// cedent type: the second for type 6 ("SecondSet"), the first for any
// other type or none.
inline size_t FrequencySetOf(const CDBObject* cedentType) {
  constexpr int32_t kSecondSet = 6;
  return cedentType != nullptr && cedentType->GetID() == kSecondSet ? 1 : 0;
}

// One cell of a hypothesis row's table; Self names the set of the cell
// with `size_t Set() const` where its hypothesis row has two lists.
template <class Self, class HypothesisRow>
class DBFrequencyRow : public DBTaskResultDetailRow<Self> {
  using Row = DBTaskResultDetailRow<Self>;

public:
  DBFrequencyRow() = default;
  // Without a key until Add.
  DBFrequencyRow(HypothesisRow* hypothesisRow, int32_t frequency)
      : Row(-1), m_hypothesisRow(hypothesisRow), m_frequency(frequency) {}

  // Takes the next free key of the table (KeyForNewRow), then the common Add.
  [[nodiscard]] bool Add() override {
    const CSortDBObjectArray* table = this->GetTable();
    this->SetID(table == nullptr ? 1 : table->KeyForNewRow(*this));
    return Row::Add();
  }
  // Into (out of) the list of its set at its hypothesis row.
  void LinkToParent() override {
    Row::LinkToParent();
    if (m_hypothesisRow != nullptr)
      m_hypothesisRow->Frequencies(SetOf()).Add(static_cast<Self*>(this));
  }
  void UnlinkFromParent() override {
    if (m_hypothesisRow != nullptr)
      m_hypothesisRow->Frequencies(SetOf()).Remove(static_cast<Self*>(this));
    Row::UnlinkFromParent();
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_hypothesisRow != nullptr && m_hypothesisRow->BelongsTo(owner, throughParents));
  }

  HypothesisRow* GetHypothesisRow() const { return m_hypothesisRow; }
  CDBTask* GetTask() const { return m_hypothesisRow == nullptr ? nullptr : m_hypothesisRow->GetTask(); }
  int32_t GetFrequency() const { return m_frequency; }

protected:
  HypothesisRow* m_hypothesisRow = nullptr;
  int32_t m_frequency = 0;

private:
  size_t SetOf() const {
    if constexpr (requires(const Self& row) { row.Set(); })
      return static_cast<const Self*>(this)->Set();
    else
      return 0;
  }
};

} // namespace zelkor
