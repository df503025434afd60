// The shape the KL, CF, SDKL and SDCF hypotheses share: a detail row
// (tiHypothesisKL, tiHypothesisCF, tiHypothesisDK, tiHypothesisDC) naming
// the attribute setting or settings of the table, one frequency row per
// cell (per set for the set-difference procedures), and the table in
// memory. Add writes the detail row and the cells, Remove takes them away
// again, LinkAfterLoad rebuilds the table from the rows after checking
// them. A class states its shape:
//
//   struct KLShape {
//     using DetailRow = CDBHypothesisKL;
//     using Table = CKLCetnost;          // or a pair with First()/Second()
//     using Setting = CQZKLLiteralSettings;
//     static constexpr HypothesisResult kResult = HypothesisResult::KL;
//     static constexpr size_t kSettingCount = 2;   // row and column
//     static std::array<Setting*, 2> FindSettings(CQZTaskTop*, const DetailRow&);
//     static std::unique_ptr<DetailRow> MakeDetail(CDBHypothesis*, const Table&,
//                                                  const std::array<Setting*, 2>&, const std::array<int32_t, 2>&);
//     static bool AddFrequencies(DetailRow&, const Table&);
//   };
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/AppLog.h"
#include "counting/CCFCetnost.h"
#include "db/DBTableUnit.h"
#include "hypotheses/HypothesisDetailRow.h"
#include "hypotheses/HypothesisTexts.h"
#include "counting/CKLCetnost.h"
#include "model/description/CQZAttribute.h"
#include "schema/results/CDBHypothesis.h"
#include "tasks/DefinitionTask.h"

namespace zelkor {

// The tables of the sets of a table or a pair of tables.
template <class Table>
auto SetTablesOf(Table& table) {
  if constexpr (requires { table.First(); })
    return std::array{&table.First(), &table.Second()};
  else
    return std::array{&table};
}

// A table of a set as the frequency rows hold it: every cell, row by row.
std::vector<double> CellsOf(const CKLCetnost& table);
std::vector<double> CellsOf(const CCFCetnost& histogram);

// The aggregation of a KL or CF task (plain frequencies for any other).
template <class Task>
AggregateView AggregateViewOf(const CQZTaskTop* task) {
  AggregateView view;
  view.text = "frequencies";
  const auto* own = dynamic_cast<const Task*>(task);
  if (own == nullptr)
    return view;
  view.text = own->GetAggregateText();
  const CQZAttribute* attribute = own->GetAggregateAttribute();
  const auto* row = own->GetProcedureRecord();
  const CDBObjectList* type = row == nullptr ? nullptr : row->GetAggregateType();
  if (attribute != nullptr && type != nullptr) {
    view.hasAttribute = true;
    view.typeShortName = type->GetShortName();
    view.typeKeyName = type->GetKeyName();
    view.attributeName = attribute->GetName();
  }
  return view;
}

template <class Shape>
class TableHypothesis : public DetailRowHypothesis<typename Shape::DetailRow> {
  using Base = DetailRowHypothesis<typename Shape::DetailRow>;
  using Base::m_detail;

public:
  using DetailRow = typename Shape::DetailRow;
  using Table = typename Shape::Table;
  using Setting = typename Shape::Setting;
  using Settings = std::array<Setting*, Shape::kSettingCount>;
  static constexpr bool kTwoSets = requires(Table & table) { table.First(); };

  // Over a loaded row: its detail row and the task's settings it names.
  TableHypothesis(CDBHypothesis* record, CQZTaskTop* task) : Base(record, task, Shape::kResult) {
    if (m_detail.Get() != nullptr)
      m_settings = Shape::FindSettings(task, *m_detail.Get());
  }
  // A hypothesis of the generation on a new row, with a new detail row for
  // the settings, the attributes' update stamps and the table; written by
  // Add.
  TableHypothesis(CQZTaskTop* task, int32_t number, const Settings& settings,
                  const std::array<int32_t, Shape::kSettingCount>& updateVers, const Table& table)
      : Base(task, number, [&](CDBHypothesis* row) { return Shape::MakeDetail(row, table, settings, updateVers); }),
        m_settings(settings), m_table(table) {}

  const Settings& GetSettings() const { return m_settings; }
  Table& GetTable() { return m_table; }
  const Table& GetTable() const { return m_table; }
  CQZAttribute* GetAttribute(size_t index = 0) const {
    return m_settings[index] == nullptr ? nullptr : m_settings[index]->GetAttribute();
  }
  std::string GetAttributeName(size_t index = 0) const {
    const CQZAttribute* attribute = GetAttribute(index);
    return attribute == nullptr ? std::string() : attribute->GetName();
  }

  // The row, the detail row (dropped again when refused), then the cells
  // of each set. False at the first step that fails; what was written
  // before stays.
  [[nodiscard]] bool Add() override {
    return CQZHypothesis::Add() && m_detail.Add(*this->GetHypothesisRecord()) &&
           Shape::AddFrequencies(*m_detail.Get(), m_table);
  }
  [[nodiscard]] bool Save() override { return CQZHypothesis::Save() && m_detail.Save(); }
  // The cells of each set, the detail row, then the base Remove. False at
  // the first row that could not be removed (it and the rest stay).
  [[nodiscard]] bool Remove() override {
    if (m_detail.IsStored())
      for (size_t set = 0; set < SetCount(); ++set)
        while (!m_detail.Get()->Frequencies(set).IsEmpty())
          if (!m_detail.Get()->Frequencies(set).GetAt(0)->Remove())
            return false;
    return m_detail.Remove() && CQZHypothesis::Remove();
  }
  // The base link, then the table rebuilt from the cells. False, with a
  // log line naming the row and the table left as it was, when the detail
  // row is missing, its size is negative, a setting it names is not in the
  // task, or a cell lies outside the size.
  [[nodiscard]] bool LinkAfterLoad() override {
    if (!CQZHypothesis::LinkAfterLoad())
      return false;
    DetailRow* detail = m_detail.Get();
    if (detail == nullptr)
      return Refuse("has no " + DetailRow::TableName() + " row");
    if (RowsOf(*detail) < 0 || detail->GetCols() < 0)
      return Refuse("has a negative table size");
    for (const Setting* setting : m_settings)
      if (setting == nullptr)
        return Refuse("names an attribute setting its task does not have");
    Table table = EmptyTable(RowsOf(*detail), detail->GetCols());
    auto tables = SetTablesOf(table);
    for (size_t set = 0; set < SetCount(); ++set)
      for (const auto* cell : detail->Frequencies(set)) {
        const int32_t row = RowOf(*cell);
        if (row < 0 || row >= RowsOf(*detail) || cell->GetCol() < 0 || cell->GetCol() >= detail->GetCols())
          return Refuse("has the frequency row " + std::to_string(cell->GetID()) + " outside its table");
        SetCell(*tables[set], row, cell->GetCol(), cell->GetFrequency());
      }
    m_table = std::move(table);
    return true;
  }

  // The condition's literals and the table's attributes (2), and for the
  // set-difference procedures the two sets' literals.
  int32_t GetLength() const override {
    int32_t length = this->GetCedent(HypothesisPosition::Condition).Literals().GetSize() + 2;
    if constexpr (kTwoSets)
      length += this->GetCedent(HypothesisPosition::FirstSet).Literals().GetSize() +
                this->GetCedent(HypothesisPosition::SecondSet).Literals().GetSize();
    return length;
  }
  // The base's columns, then those of the table's attributes.
  bool CollectAttributes(Borrowing<CSortQZDataColumnNameArray>& columns) const override {
    (void)CQZHypothesis::CollectAttributes(columns);
    for (size_t i = 0; i < m_settings.size(); ++i)
      this->CollectColumnOf(GetAttribute(i), columns);
    return true;
  }
  // By the Ord of each setting's row in turn (-1 / 0 / 1).
  int CompareForSort(const CQZHypothesis& other) const override {
    const auto* theirs = dynamic_cast<const TableHypothesis*>(&other);
    if (theirs == nullptr)
      return 0;
    for (size_t i = 0; i < m_settings.size(); ++i) {
      const int32_t mine = OrdOf(m_settings[i]);
      const int32_t their = OrdOf(theirs->m_settings[i]);
      if (mine != their)
        return mine < their ? -1 : 1;
    }
    return 0;
  }
  // KL and CF: the same procedure type, equal tables, the same attributes
  // and the base test. The set-difference classes keep the base test.
  bool IsEqual(const CQZHypothesis& other) const override {
    if constexpr (kTwoSets) {
      return CQZHypothesis::IsEqual(other);
    } else {
      const auto* theirs = dynamic_cast<const TableHypothesis*>(&other);
      if (theirs == nullptr || this->GetProcedureType() != other.GetProcedureType() ||
          !m_table.IsEqual(theirs->m_table))
        return false;
      for (size_t i = 0; i < m_settings.size(); ++i)
        if (GetAttribute(i) != theirs->GetAttribute(i))
          return false;
      return CQZHypothesis::IsEqual(other);
    }
  }

private:
  static constexpr size_t SetCount() { return kTwoSets ? 2 : 1; }
  static int32_t RowsOf(const DetailRow& detail) {
    if constexpr (requires { detail.GetRows(); })
      return detail.GetRows();
    else
      return 1;
  }
  template <class Cell>
  static int32_t RowOf(const Cell& cell) {
    if constexpr (requires { cell.GetRow(); })
      return cell.GetRow();
    else
      return 0;
  }
  static Table EmptyTable(int32_t rows, int32_t cols) {
    Table table;
    if constexpr (requires { table.SetSize(rows, cols); })
      table.SetSize(rows, cols);
    else
      table.SetSize(cols);
    for (auto* set : SetTablesOf(table))
      ClearCells(*set, rows, cols);
    return table;
  }
  static void ClearCells(CKLCetnost& table, int32_t rows, int32_t cols) { table = CKLCetnost(rows, cols); }
  static void ClearCells(CCFCetnost& histogram, int32_t, int32_t cols) { histogram = CCFCetnost(cols); }
  static void SetCell(CKLCetnost& table, int32_t row, int32_t col, int32_t value) {
    table.SetCellValue(row, col, value);
  }
  static void SetCell(CCFCetnost& histogram, int32_t, int32_t col, int32_t value) { histogram.SetValueAt(col, value); }
  static int32_t OrdOf(const Setting* setting) {
    return setting == nullptr ? -1 : setting->GetLiteralRecord()->GetOrd();
  }
  bool Refuse(const std::string& why) const {
    LogError("The " + DetailRow::TableName() + " hypothesis " + std::to_string(this->GetHypothesisRecord()->GetID()) +
             " " + why + ".");
    return false;
  }

  Settings m_settings{};
  Table m_table;
};

} // namespace zelkor
