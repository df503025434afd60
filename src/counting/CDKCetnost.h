// The set-difference pair of K x L tables: first set and second set.
#pragma once

#include "counting/PairSummaryValues.h"
#include "counting/QuantifierSourceType.h"
#include "counting/CKLCetnost.h"

#include <cstdint>
#include <string>

namespace zelkor {

class CDKCetnost {
public:
  CDKCetnost() = default;

  int32_t GetK() const { return m_k; }
  int32_t GetL() const { return m_l; }
  // Stores the dimensions and sizes both tables.
  void SetSize(int32_t k, int32_t l);
  // Every cell of both tables to 0.
  void Clear();

  CKLCetnost& First() { return m_first; }
  CKLCetnost& Second() { return m_second; }
  const CKLCetnost& First() const { return m_first; }
  const CKLCetnost& Second() const { return m_second; }

  // (cell1/N1 - cell2/N2) * 100 with the tables' totals, unrounded; 1 when either total is 0.
  double GetPercentDifference(int32_t row, int32_t column) const;
  CKLCetnost BuildDeltaAbsTable() const;
  CKLCetnost BuildDeltaRelTable() const;
  CKLCetnost BuildDeltaRelAbsTable() const;
  // cell1 / cell2; 0 when cell2 is 0 within DoublesEqual.
  double GetRatio(int32_t row, int32_t column) const;
  // cell1 (1), cell2 (2), |cell1 - cell2| (3), |percent difference| (4), ratio (7); 0 otherwise.
  double GetSourceCell(PairSourceType source, int32_t row, int32_t column) const;

  // A column bound given as a percentage: trunc(-v/100 * L), at most L - 1.
  int32_t ResolveRangeBound(int32_t v) const;
  // Converts the four bounds only when toRow and toCol are both negative.
  void NormalizeRanges(int32_t& fromRow, int32_t& fromCol, int32_t& toRow, int32_t& toCol) const;

  // How many cells the range operations read for these bounds; 0 for an empty range.
  int64_t RangeCellCount(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;

  // Over a cell range by source value; types other than 1, 2, 3, 4 and 7 contribute 0.
  double EvalSum(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  // Smallest source value; -1 for an empty range.
  double EvalMin(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  // Largest source value, at least 0.
  double EvalMax(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;

  // The summary values 0-8 of the reports over the whole table (0 for any
  // other i). Row 2's description keeps its own spelling.
  double GetSummaryValue(int32_t i) const { return SetPairSummaryValue(*this, i, 0, 0, m_k - 1, m_l - 1); }
  static std::string GetSummaryValueName(int32_t i) { return SetPairSummaryName(i); }
  static std::string GetSummaryValueDescription(int32_t i) {
    return i == 2 ? "Maximal absolute difference of correspondint frequencies from first and second set"
                  : SetPairSummaryDescription(i);
  }

  // Measures over the range for source types 1-8.
  double EvalChiSq(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double EvalFncS(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double EvalFncR(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  double EvalConditionalEntropy(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                int32_t toCol) const;
  double EvalMutualInformation(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                               int32_t toCol) const;
  double EvalInformationDependence(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                   int32_t toCol) const;
  double EvalAsymetricInformation(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow,
                                  int32_t toCol) const;
  // The ratio types test the second value against 0 within DoublesEqual.
  double EvalKendall(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                     bool absoluteValue) const;
  double EvalCramerV(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;

private:
  struct CellRange {
    int32_t fromRow = 0;
    int32_t fromCol = 0;
    int32_t toRow = -1;
    int32_t toCol = -1;
  };
  // The normalised range inside the pair's dimensions; empty when a bound stays negative.
  CellRange ResolveCellRange(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  template <class Build>
  CKLCetnost BuildTable(Build value) const;
  // One of the reductions of PairEvaluation.h over the range's source values.
  template <class Reduction>
  double ReduceRange(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) const;
  template <class Measure>
  double EvaluateInRange(PairSourceType source, int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol,
                         Measure measure) const;

  int32_t m_k = -1;
  int32_t m_l = -1;
  CKLCetnost m_first;
  CKLCetnost m_second;
};

} // namespace zelkor
