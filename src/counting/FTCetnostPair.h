// Two four-fold tables of one hypothesis and their difference tables: the
// common layout of the action-rule pair (before, after) and the set-difference
// pair (first set, second set).
#pragma once

#include "counting/CFTCetnost.h"
#include "counting/QuantifierSourceType.h"

#include <cstdint>

namespace zelkor {

class FTCetnostPair {
public:
  FTCetnostPair() = default;
  FTCetnostPair(const CFTCetnost& first, const CFTCetnost& second) : m_first(first), m_second(second) {}

  CFTCetnost& First() { return m_first; }
  CFTCetnost& Second() { return m_second; }
  const CFTCetnost& First() const { return m_first; }
  const CFTCetnost& Second() const { return m_second; }

  // (cell1/N1 - cell2/N2) * 100 rounded half away from zero, rows and columns
  // 0..2 as CFTCetnost::GetCell; 100 when either total is 0.
  int32_t GetPercentDifference(int32_t row, int32_t column) const;
  // |cell1 - cell2| per cell.
  CFTCetnost BuildDeltaAbsTable() const;
  // The signed percent differences per cell.
  CFTCetnost BuildDeltaRelTable() const;
  // Their absolute values.
  CFTCetnost GetAbsDifferenceTable() const;
  // Cell of the first (1) or second (2) table, |cell1 - cell2| (3),
  // |percent difference| (4); 0 for other types.
  int32_t GetSourceCell(PairSourceType source, int32_t row, int32_t column) const;

  // The measures on one table evaluated by the source type, 1-8.
  double EvalAboveAverage(PairSourceType source) const;
  double EvalBelowAverage(PairSourceType source) const;
  double EvalConfidence(PairSourceType source) const;
  double EvalDConfidence(PairSourceType source) const;
  double EvalEConfidence(PairSourceType source) const;
  double EvalAverageDifference(PairSourceType source) const;
  // The outside-average dependence.
  double EvalAbsAverageDifference(PairSourceType source) const;

protected:
  // n, smallest and largest cell, source types 1-8; each pair states which it offers.
  double EvalSum(PairSourceType source) const;
  double EvalMin(PairSourceType source) const;
  double EvalMax(PairSourceType source) const;

private:
  CFTCetnost m_first;
  CFTCetnost m_second;
};

} // namespace zelkor
