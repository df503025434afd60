// K x L contingency table of two categorical attributes and its measures. Cells
// are doubles so the same class holds counts, percentages and differences.
// Every measure works on a sub-range of rows and columns (inclusive, 0-based);
// negative bounds are percentages of the dimension (see NormalizeRange).
#pragma once

#include "counting/AttributeReads.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelkor {

class CKLCetnost {
public:
  static constexpr int32_t kValueCount = 17;

  // Unsized: K = L = -1, no cells.
  CKLCetnost() = default;
  CKLCetnost(int32_t k, int32_t l);

  int32_t GetK() const { return m_k; }
  int32_t GetL() const { return m_l; }

  // Keeps the cells when the dimensions are unchanged and cells exist;
  // otherwise reallocates zeros (none unless both are positive).
  void SetSize(int32_t k, int32_t l);
  [[nodiscard]] bool CopyFrom(const CKLCetnost& other);
  void Clear();
  bool IsEqual(const CKLCetnost& other) const;

  // Cell access; a cell outside the table reads 0 and is not written.
  double GetCellValue(int32_t row, int32_t column) const;
  void SetCellValue(int32_t row, int32_t column, double value);

  double GetSum() const;
  // Whole row or column; a negative index is a percentage of the dimension.
  double RowSum(int32_t row) const;
  double ColSum(int32_t column) const;
  // Partial sums over already normalised bounds; 0 for an empty or outside range.
  double RowSumRange(int32_t row, int32_t fromCol, int32_t toCol) const;
  double ColSumRange(int32_t column, int32_t fromRow, int32_t toRow) const;

  // Converts negative bounds (percentages) only when toRow and toCol are both
  // negative: v becomes trunc(-v/100 * dimension), at most dimension - 1.
  void NormalizeRange(int32_t& fromRow, int32_t& fromCol, int32_t& toRow, int32_t& toCol) const;
  // How many cells the range measures read for these bounds; 0 for an empty range.
  int64_t RangeCellCount(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;

  // Range measures. A range that keeps a negative bound after normalisation, or
  // starts past the table, is empty; an end past the table is cut to its edge.
  double SumInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  // Starts from the range's first cell; 0 for an empty range.
  double MinInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double MaxInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double ChiSqInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double FncSInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double FncRInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double ColEntropyInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double RowEntropyInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double CondEntropyInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double MutualInfoInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double InfoDependenceInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double AsymInfoCoefInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double TauBInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol, bool absoluteValue) const;
  double CramerVInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  // Against a pattern of the same dimensions; the undefined value for other dimensions.
  double PatternDiffSumInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                               const CKLCetnost& pattern) const;
  double PatternDiffMinInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                               const CKLCetnost& pattern) const;
  double PatternDiffMaxInRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                               const CKLCetnost& pattern) const;

  // Whole-table forms.
  double Sum() const;
  double Min() const;
  double Max() const;
  double ChiSq() const;
  double FncS() const;
  double FncR() const;
  double ColEntropy() const;
  double RowEntropy() const;
  double CondEntropy() const;
  double MutualInfo() const;
  double InfoDependence() const;
  double AsymInfoCoef() const;
  double TauB(bool absoluteValue) const;
  double CramerV() const;

  // Measure by number over the whole table; 14-16 (pattern measures) give the
  // undefined value, ids outside 0..16 give 0.
  double GetValue(int32_t id) const;
  static std::string GetValueName(int32_t id);
  static std::string GetValueDescription(int32_t id);

  // New tables: cell * 100 / total (zeros for a zero total), or relative to the
  // cell's row or column sum (0 where that sum is not positive).
  CKLCetnost MakeRelative(int32_t total) const;
  CKLCetnost MakeRowRelative() const;
  CKLCetnost MakeColRelative() const;

private:
  struct Range {
    int32_t fromRow = 0;
    int32_t fromCol = 0;
    int32_t toRow = -1;
    int32_t toCol = -1;
    bool IsEmpty() const { return fromRow > toRow || fromCol > toCol; }
  };
  // Sums of a range: row sums, column sums and the total.
  struct Margins {
    std::vector<double> rows;
    std::vector<double> cols;
    double n = 0.0;
  };

  Range ResolveRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  Margins MarginsOf(const Range& range) const;
  double Cell(int32_t row, int32_t column) const { return m_cells[static_cast<size_t>(row) * m_l + column]; }
  double ChiSqOf(const Range& range) const;
  double ColEntropyOf(const Range& range) const;
  double RowEntropyOf(const Range& range) const;
  double CondEntropyOf(const Range& range) const;
  double AbsPatternDiff(const CKLCetnost& pattern, int32_t row, int32_t column) const;
  // combine(result, value(i, j)) over the range's cells, row by row, from start.
  template <class Value, class Combine>
  double FoldRange(const Range& range, double start, Value value, Combine combine) const;
  // Smallest value from the range's first cell, 0 for an empty range; largest value, at least 0.
  template <class Value>
  double SmallestIn(const Range& range, Value value) const;
  template <class Value>
  double LargestIn(const Range& range, Value value) const;
  // Largest cell of a row within the range's columns, at least 0.
  double RowMaxIn(const Range& range, int32_t row) const;
  // Sum of one row (byRow) or column between two bounds of the other dimension.
  double LineSum(bool byRow, int32_t line, int32_t from, int32_t to) const;
  // Cells relative to their row sum (byRow) or column sum.
  CKLCetnost MakeLineRelative(bool byRow) const;
  bool SameDimensions(const CKLCetnost& other) const { return m_k == other.m_k && m_l == other.m_l; }

  int32_t m_k = -1;
  int32_t m_l = -1;
  std::vector<double> m_cells; // row-major, K * L when both are positive
  mutable bool m_sumValid = false;
  mutable double m_sum = 0.0;
};

// The table of two attributes' categories (rows by columns), counted from their
// cards within the condition card (all rows when none); zeros when either
// attribute's cards do not exist.
template <CategoryCardSource RowAttribute, CategoryCardSource ColAttribute>
CKLCetnost BuildKLCetnost(const RowAttribute& rowAttribute, const ColAttribute& colAttribute,
                          const CategoryCardOf<RowAttribute>* condition) {
  const int32_t k = rowAttribute.GetCategoryCount();
  const int32_t l = colAttribute.GetCategoryCount();
  CKLCetnost table(k, l);
  if (!rowAttribute.HasCategoryCards() || !colAttribute.HasCategoryCards()) {
    return table;
  }
  for (int32_t i = 0; i < k; ++i) {
    const CategoryCardOf<RowAttribute>* rowCard = rowAttribute.GetCategoryCard(i);
    for (int32_t j = 0; j < l && rowCard; ++j) {
      const CategoryCardOf<ColAttribute>* colCard = colAttribute.GetCategoryCard(j);
      if (colCard) {
        const int64_t count = condition ? CountAnd(*rowCard, *colCard, *condition) : CountAnd(*rowCard, *colCard);
        table.SetCellValue(i, j, static_cast<double>(count));
      }
    }
  }
  return table;
}

} // namespace zelkor
