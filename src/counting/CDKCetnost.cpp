/*
 * Compares two K x L tables cell by cell and reduces the comparison to single numbers. The sums,
 * minima, maxima and cell counts work on a range that ResolveCellRange has converted and cut to
 * the table, with GetSourceCell supplying one value for each cell. The statistical measures take
 * another path: their bounds are only normalised, and EvaluatePair applies a CKLCetnost method to
 * the tables according to the source type. SetSize must come before either, because the dimensions
 * start at -1.
 */
#include "counting/CDKCetnost.h"

#include "counting/PairEvaluation.h"
#include "counting/KernelNumbers.h"
#include "counting/RangeNormalization.h"

#include <algorithm>
#include <cmath>

namespace zelkor {

// m_k and m_l serve both tables, so the tables must keep equal dimensions. Resizing one of them
// through First() or Second() would leave the loops here with wrong limits.
void CDKCetnost::SetSize(int32_t k, int32_t l) {
  m_k = k;
  m_l = l;
  m_first.SetSize(k, l);
  m_second.SetSize(k, l);
}

// The dimensions stay as they are, so the pair can be filled again without another SetSize.
void CDKCetnost::Clear() {
  m_first.Clear();
  m_second.Clear();
}

// Cells are compared as shares of their own table's total: 12 of 48 against 3 of 30 gives 25 - 10
// = 15, and swapping the tables gives -15.
double CDKCetnost::GetPercentDifference(int32_t row, int32_t column) const {
  const double n1 = m_first.GetSum();
  const double n2 = m_second.GetSum();
  // Either total being 0 would mean a division by zero. Each cell then gets the same 1, whatever
  // the other table holds.
  if (n1 == 0.0 || n2 == 0.0) {
    return 1.0;
  }
  return (m_first.GetCellValue(row, column) / n1 - m_second.GetCellValue(row, column) / n2) * 100.0;
}

// Fills a new table row by row from value(i, j). The delta tables share this loop and differ only
// in the lambda, which reads both tables of the pair.
template <class Build>
CKLCetnost CDKCetnost::BuildTable(Build value) const {
  CKLCetnost table(m_k, m_l);
  for (int32_t i = 0; i < m_k; ++i) {
    for (int32_t j = 0; j < m_l; ++j) {
      table.SetCellValue(i, j, value(i, j));
    }
  }
  return table;
}

CKLCetnost CDKCetnost::BuildDeltaAbsTable() const {
  return BuildTable(
      [this](int32_t i, int32_t j) { return std::fabs(m_first.GetCellValue(i, j) - m_second.GetCellValue(i, j)); });
}

CKLCetnost CDKCetnost::BuildDeltaRelTable() const {
  return BuildTable([this](int32_t i, int32_t j) { return GetPercentDifference(i, j); });
}

CKLCetnost CDKCetnost::BuildDeltaRelAbsTable() const {
  return BuildTable([this](int32_t i, int32_t j) { return std::fabs(GetPercentDifference(i, j)); });
}

double CDKCetnost::GetRatio(int32_t row, int32_t column) const {
  const double second = m_second.GetCellValue(row, column);
  // The test on the divisor is tolerant, so a second value that is merely close to 0 also gives 0
  // and not a huge quotient.
  return IsNearlyZero(second) ? 0.0 : m_first.GetCellValue(row, column) / second;
}

// The absolute value is taken here for type 4, while GetPercentDifference keeps the sign. Types
// without a value of their own give 0 and do not fail.
double CDKCetnost::GetSourceCell(PairSourceType source, int32_t row, int32_t column) const {
  switch (static_cast<SDQuantifierSourceType>(source.GetID())) {
    case SDQuantifierSourceType::FirstSet: return m_first.GetCellValue(row, column);
    case SDQuantifierSourceType::SecondSet: return m_second.GetCellValue(row, column);
    case SDQuantifierSourceType::DiffAbs:
      return std::fabs(m_first.GetCellValue(row, column) - m_second.GetCellValue(row, column));
    case SDQuantifierSourceType::DiffRel: return std::fabs(GetPercentDifference(row, column));
    case SDQuantifierSourceType::ValRation: return GetRatio(row, column);
    default: return 0.0;
  }
}

// Scales by the number of columns, so it does not suit row bounds. With L = 8, -50 becomes 4, and
// -100 is held at the last column, 7.
int32_t CDKCetnost::ResolveRangeBound(int32_t v) const { return PercentBoundToIndex(v, m_l); }

void CDKCetnost::NormalizeRanges(int32_t& fromRow, int32_t& fromCol, int32_t& toRow, int32_t& toCol) const {
  NormalizePercentRange(fromRow, fromCol, toRow, toCol, m_k, m_l);
}

// The arguments are copies, so the caller's bounds stay as given. Cell loops should use this
// result and not the bare output of NormalizeRanges, which may still hold negative bounds or
// bounds beyond the table.
CDKCetnost::CellRange CDKCetnost::ResolveCellRange(int32_t fromRow, int32_t fromCol, int32_t toRow,
                                                   int32_t toCol) const {
  NormalizeRanges(fromRow, fromCol, toRow, toCol);
  // Bounds of mixed sign are not converted and end up here. The default CellRange runs from 0 to
  // -1 in both directions and so holds no cells.
  if (fromRow < 0 || fromCol < 0 || toRow < 0 || toCol < 0) {
    return CellRange{};
  }
  // Only the upper ends are cut. With four rows, the rows 6 to 9 become 6 to 3, which the loops
  // treat as empty.
  return CellRange{fromRow, fromCol, std::min(toRow, m_k - 1), std::min(toCol, m_l - 1)};
}

int64_t CDKCetnost::RangeCellCount(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const {
  const CellRange range = ResolveCellRange(fromRow, fromCol, toRow, toCol);
  // Rows and columns are limited to 0 separately; otherwise two reversed directions, say -2 and
  // -3, would multiply to 6 cells. The 64-bit type keeps the product of two large dimensions from
  // overflowing.
  const int64_t rows = std::max(0, range.toRow - range.fromRow + 1);
  const int64_t cols = std::max(0, range.toCol - range.fromCol + 1);
  return rows * cols;
}

// Visits the cells row by row and feeds each source value to the reduction. With an empty range
// Add is not called, so the initial result of the reduction is returned.
template <class Reduction>
double CDKCetnost::ReduceRange(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                               int32_t toCol) const {
  const CellRange range = ResolveCellRange(fromRow, fromCol, toRow, toCol);
  Reduction reduction;
  for (int32_t i = range.fromRow; i <= range.toRow; ++i) {
    for (int32_t j = range.fromCol; j <= range.toCol; ++j) {
      reduction.Add(GetSourceCell(source, i, j));
    }
  }
  return reduction.result;
}

double CDKCetnost::EvalSum(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                           int32_t toCol) const {
  return ReduceRange<SumOfValues>(source, fromRow, fromCol, toRow, toCol);
}

double CDKCetnost::EvalMin(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                           int32_t toCol) const {
  return ReduceRange<SmallestOfValues>(source, fromRow, fromCol, toRow, toCol);
}

double CDKCetnost::EvalMax(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                           int32_t toCol) const {
  return ReduceRange<LargestOfValues>(source, fromRow, fromCol, toRow, toCol);
}

// measure is a pointer to a CKLCetnost method taking the four bounds. They are normalised once
// with the pair's dimensions, so each table measured gets the same ones. They are not cut to the
// table here, unlike in ReduceRange, so the method may receive bounds outside it.
template <class Measure>
double CDKCetnost::EvaluateInRange(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                   int32_t toCol, Measure measure) const {
  NormalizeRanges(fromRow, fromCol, toRow, toCol);
  return EvaluatePair(source, *this,
                      [&](const CKLCetnost& table) { return (table.*measure)(fromRow, fromCol, toRow, toCol); });
}

double CDKCetnost::EvalChiSq(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                             int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::ChiSqInRange);
}

double CDKCetnost::EvalFncS(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                            int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::FncSInRange);
}

double CDKCetnost::EvalFncR(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                            int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::FncRInRange);
}

double CDKCetnost::EvalConditionalEntropy(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                          int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::CondEntropyInRange);
}

double CDKCetnost::EvalMutualInformation(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                         int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::MutualInfoInRange);
}

double CDKCetnost::EvalInformationDependence(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                             int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::InfoDependenceInRange);
}

double CDKCetnost::EvalAsymetricInformation(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                            int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::AsymInfoCoefInRange);
}

// Does not use EvaluateInRange, because TauBInRange takes a fifth argument and the ratio types
// here need the tolerant zero test. A change to the handling of bounds in EvaluateInRange has to
// be repeated here.
double CDKCetnost::EvalKendall(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                               bool absoluteValue) const {
  NormalizeRanges(fromRow, fromCol, toRow, toCol);
  return EvaluatePair(
      source, *this,
      [&](const CKLCetnost& table) { return table.TauBInRange(fromRow, fromCol, toRow, toCol, absoluteValue); },
      RatioZeroTest::Tolerant);
}

double CDKCetnost::EvalCramerV(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                               int32_t toCol) const {
  return EvaluateInRange(source, fromRow, fromCol, toRow, toCol, &CKLCetnost::CramerVInRange);
}

} // namespace zelkor
