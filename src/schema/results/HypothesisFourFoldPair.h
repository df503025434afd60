// The common form of the result rows that store a pair of four-fold tables
// of a hypothesis (tiHypothesisDF: first and second set; tiHypothesisAF:
// states before and after the action). The row refers to its base
// hypothesis, becomes that hypothesis's result row of its kind while
// linked, and carries the task of the hypothesis as an insert-only
// "TaskID". In memory the eight counts are four pairs, one per cell a, b,
// c, d, each indexed by table (0 first, 1 second); the columns run table
// by table. A row class names its eight count columns in that order:
//
//   static constexpr std::string_view kCountNames[8] = {"FirstFreqA", ...};
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "db/CDBObject.h"
#include "db/DBTableUnit.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/InsertOnlyTaskColumn.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

// The four cells of a four-fold table.
inline constexpr size_t kFourFoldCells = 4;

template <class Self, HypothesisResult Kind>
class DBHypothesisFourFoldPair : public DBTableRow<Self, CDBObject> {
  using Row = DBTableRow<Self, CDBObject>;
  using Pair = DBHypothesisFourFoldPair;

public:
  static constexpr HypothesisResult kResult = Kind;

  DBHypothesisFourFoldPair() = default;
  // A new row of `hypothesis` with every count 0.
  DBHypothesisFourFoldPair(int32_t id, CDBHypothesis* hypothesis) : Row(id), m_hypothesis(hypothesis) {}

  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&Pair::m_hypothesis>("HypothesisID", &TableOf<CDBHypothesis>),
        CellCol<0, 0>(),
        CellCol<1, 0>(),
        CellCol<2, 0>(),
        CellCol<3, 0>(),
        CellCol<0, 1>(),
        CellCol<1, 1>(),
        CellCol<2, 1>(),
        CellCol<3, 1>(),
    };
    return kColumns;
  }
  // The columns, and the hypothesis's task as "TaskID" when `columns` is
  // in insert mode.
  static void AppendColumns(CDBColumnArray& columns) {
    Row::AppendColumns(columns);
    InsertOnlyTaskColumn<&Pair::m_exportTask, CDBTask>::Append(columns);
  }
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override {
    Row::BindColumns(columns, index);
    m_exportTask = m_hypothesis == nullptr ? nullptr : m_hypothesis->GetTask();
    InsertOnlyTaskColumn<&Pair::m_exportTask, CDBTask>::Bind(columns, index, *this);
  }

  void LinkToParent() override {
    Row::LinkToParent();
    if (m_hypothesis != nullptr)
      m_hypothesis->SetResultRow(Kind, this);
  }
  // Clears the hypothesis's reference only while it holds this row.
  void UnlinkFromParent() override {
    if (m_hypothesis != nullptr)
      m_hypothesis->ClearResultRow(Kind, this);
    Row::UnlinkFromParent();
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_hypothesis != nullptr && m_hypothesis->BelongsTo(owner, throughParents));
  }

  CDBHypothesis* GetHypothesis() const { return m_hypothesis; }
  // The cells a, b, c, d of table 0 (first set, state before) or 1.
  std::array<int32_t, kFourFoldCells> GetTable(size_t table) const {
    return {m_cells[0][table], m_cells[1][table], m_cells[2][table], m_cells[3][table]};
  }
  void SetTable(size_t table, const std::array<int32_t, kFourFoldCells>& cells) {
    for (size_t cell = 0; cell < kFourFoldCells; ++cell)
      m_cells[cell][table] = cells[cell];
  }

private:
  template <size_t Cell, size_t Table>
  static ColumnMember BindCell(CDBObject& row) {
    return &static_cast<Pair&>(row).m_cells[Cell][Table];
  }
  template <size_t Cell, size_t Table>
  static constexpr ColumnSpec CellCol() {
    return {Self::kCountNames[Table * kFourFoldCells + Cell],
            DBColumnType::Long,
            ColumnKind::Plain,
            &BindCell<Cell, Table>,
            nullptr,
            {}};
  }

  CDBHypothesis* m_hypothesis = nullptr;
  std::array<std::array<int32_t, 2>, kFourFoldCells> m_cells{};
  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
};

} // namespace zelkor
