/*
 * Flattens a table or histogram into one vector, so that cell (row, col) of a table with L columns
 * lands at index row * L + col.
 */
#include "hypotheses/TableHypothesis.h"

namespace zelkor {

std::vector<double> CellsOf(const CKLCetnost& table) {
  std::vector<double> cells;
  for (int32_t row = 0; row < table.GetK(); ++row)
    for (int32_t col = 0; col < table.GetL(); ++col)
      cells.push_back(table.GetCellValue(row, col));
  return cells;
}

std::vector<double> CellsOf(const CCFCetnost& histogram) {
  std::vector<double> cells;
  for (int32_t col = 0; col < histogram.GetK(); ++col)
    cells.push_back(histogram.GetValueAt(col));
  return cells;
}

} // namespace zelkor
