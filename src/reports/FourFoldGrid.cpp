// The four-fold grids of the Ac4ft and SD4ft reports. Each grid is a
// title and nine cells (two table rows and the totals row, three columns
// each); the percentage grids are a table of which marginal divides which.
#include <array>
#include <string>

#include "core/values/Numbers.h"
#include "counting/CFTCetnost.h"
#include "db/CDBObjectName.h"
#include "hypotheses/CQZHypothesis.h"
#include "schema/system/CodeLists.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

// The nine counts of a grid in cell order: a, b, a+b; c, d, c+d; a+c, b+d, n.
enum GridCount { GridA, GridB, GridR1, GridC, GridD, GridR2, GridC1, GridC2, GridN, GridFixed };

// A percentage grid: per cell the numerator and denominator counts;
// GridFixed in the numerator prints "100.00".
struct PercentageGrid {
  const char* title;
  std::array<GridCount, 9> numerators;
  std::array<GridCount, 9> denominators;
};

constexpr PercentageGrid kRowPercentages{
    "Row percentage", {GridA, GridB, GridFixed, GridC, GridD, GridFixed, GridC1, GridC2, GridFixed}, {GridR1, GridR1, GridN, GridR2, GridR2, GridN, GridN, GridN, GridN}};
constexpr PercentageGrid kColumnPercentages{
    "Column percentage", {GridA, GridB, GridR1, GridC, GridD, GridR2, GridFixed, GridFixed, GridFixed}, {GridC1, GridC2, GridN, GridC1, GridC2, GridN, GridN, GridN, GridN}};
constexpr PercentageGrid kTotalPercentages{
    "Total percentage", {GridA, GridB, GridR1, GridC, GridD, GridR2, GridC1, GridC2, GridFixed}, {GridN, GridN, GridN, GridN, GridN, GridN, GridN, GridN, GridN}};

std::array<int64_t, 9> GridCounts(const CFTCetnost& t) {
  const int64_t a = t.a, b = t.b, c = t.c, d = t.d;
  return {a, b, a + b, c, d, c + d, a + c, b + d, a + b + c + d};
}

// 100 * numerator / denominator with two decimals; 0 for a zero denominator.
std::string GridPercentText(int64_t numerator, int64_t denominator) {
  if (denominator == 0)
    return FormatDouble(0.0, 2);
  return FormatDouble(100.0 * static_cast<double>(numerator) / static_cast<double>(denominator), 2);
}

std::array<std::string, 9> PercentageCells(const PercentageGrid& grid, const CFTCetnost& table) {
  const std::array<int64_t, 9> counts = GridCounts(table);
  std::array<std::string, 9> cells;
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = grid.numerators[i] == GridFixed ? std::string("100.00")
                                           : GridPercentText(counts[grid.numerators[i]], counts[grid.denominators[i]]);
  return cells;
}

std::string GridCedentTypeName(CedentType type) {
  const CDBObjectName* row = FindDBCedentType(static_cast<int32_t>(type));
  return row == nullptr ? std::string() : row->GetName();
}

} // namespace

void CQZHypothesis::WriteFourFoldGrid(COutputASCII& output, std::string_view title,
                                      const std::array<std::string, 9>& cells) const {
  const std::string succedent = GridCedentTypeName(CedentType::Succedent);
  const std::string antecedent = GridCedentTypeName(CedentType::Antecedent);
  output.AddLine(title);
  output.AddLine2(succedent, "NOT " + succedent, 2);
  output.AddLine4(antecedent, cells[0], cells[1], cells[2], 1);
  output.AddLine4("NOT " + antecedent, cells[3], cells[4], cells[5], 1);
  output.AddLine3(cells[6], cells[7], cells[8], 2);
}

void CQZHypothesis::WriteFourFoldCounts(COutputASCII& output, const CFTCetnost& table) const {
  const std::array<int64_t, 9> counts = GridCounts(table);
  std::array<std::string, 9> cells;
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = std::to_string(counts[i]);
  WriteFourFoldGrid(output, "Contingency table", cells);
}

void CQZHypothesis::WriteRowPercentages(COutputASCII& output, const CFTCetnost& table) const {
  WriteFourFoldGrid(output, kRowPercentages.title, PercentageCells(kRowPercentages, table));
}

void CQZHypothesis::WriteColumnPercentages(COutputASCII& output, const CFTCetnost& table) const {
  WriteFourFoldGrid(output, kColumnPercentages.title, PercentageCells(kColumnPercentages, table));
}

void CQZHypothesis::WriteTotalPercentages(COutputASCII& output, const CFTCetnost& table) const {
  WriteFourFoldGrid(output, kTotalPercentages.title, PercentageCells(kTotalPercentages, table));
}

} // namespace zelkor
