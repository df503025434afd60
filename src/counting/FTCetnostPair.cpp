/*
 * Compares two four-fold tables, either by building a third table of cell differences or by
 * evaluating a measure on a chosen source of the pair. The difference tables and GetSourceCell
 * rest on the same two helpers, the absolute difference and the percent difference, so their cells
 * agree. The Eval methods only supply the measure for a single table and leave the handling of the
 * source to EvaluatePair.
 */
#include "counting/FTCetnostPair.h"

#include "counting/PairEvaluation.h"
#include "counting/KernelNumbers.h"

#include <cstdlib>

namespace zelkor {

namespace {

// Builds a four-fold table cell by cell from a function of (row, column).
template <class CellFunction>
CFTCetnost TableOf(CellFunction cell) {
  // The language does not fix the order in which these four arguments are evaluated, so the cell
  // function must not depend on earlier calls.
  return CFTCetnost(cell(0, 0), cell(0, 1), cell(1, 0), cell(1, 1));
}

// Subtracted in 64 bits, since 2000000000 and -2000000000 lie 4000000000 apart, and only then
// brought back into the int32_t range.
int32_t AbsDifference(int32_t x, int32_t y) { return kernel::SaturateToInt32(std::llabs(static_cast<int64_t>(x) - y)); }

} // namespace

int32_t FTCetnostPair::GetPercentDifference(int32_t row, int32_t column) const {
  const double n1 = static_cast<double>(m_first.N());
  const double n2 = static_cast<double>(m_second.N());
  // Without rows in either table there are no shares to compare; the answer is then 100, also when
  // both are empty.
  if (n1 == 0.0 || n2 == 0.0) {
    return 100;
  }
  // Each cell is taken as a share of its own table, so tables of different size compare: 30 of 100
  // against 10 of 50 gives 0.3 - 0.2, that is 10. The sign stays, negative when the first share is
  // smaller.
  return RoundToInt((m_first.GetCell(row, column) / n1 - m_second.GetCell(row, column) / n2) * 100.0);
}

CFTCetnost FTCetnostPair::BuildDeltaAbsTable() const {
  return TableOf([this](int32_t row, int32_t column) {
    return AbsDifference(m_first.GetCell(row, column), m_second.GetCell(row, column));
  });
}

CFTCetnost FTCetnostPair::BuildDeltaRelTable() const {
  return TableOf([this](int32_t row, int32_t column) { return GetPercentDifference(row, column); });
}

CFTCetnost FTCetnostPair::GetAbsDifferenceTable() const {
  // The absolute value is taken after rounding, so a cell differs from the one in
  // BuildDeltaRelTable by its sign alone.
  return TableOf([this](int32_t row, int32_t column) { return std::abs(GetPercentDifference(row, column)); });
}

int32_t FTCetnostPair::GetSourceCell(PairSourceType source, int32_t row, int32_t column) const {
  switch (static_cast<SDQuantifierSourceType>(source.GetID())) {
    case SDQuantifierSourceType::FirstSet: return m_first.GetCell(row, column);
    case SDQuantifierSourceType::SecondSet: return m_second.GetCell(row, column);
    case SDQuantifierSourceType::DiffAbs:
      return AbsDifference(m_first.GetCell(row, column), m_second.GetCell(row, column));
    // Matches GetAbsDifferenceTable, not the signed BuildDeltaRelTable.
    case SDQuantifierSourceType::DiffRel: return std::abs(GetPercentDifference(row, column));
    default: return 0;
  }
}

double FTCetnostPair::EvalAboveAverage(PairSourceType source) const {
  // The measure captures nothing and sees only the table it is given, so it holds no knowledge of
  // which source is being evaluated; the other Eval methods follow the same pattern.
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.AboveAverage(); });
}

double FTCetnostPair::EvalBelowAverage(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.BelowAverage(); });
}

double FTCetnostPair::EvalConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.ConfidenceOrUndefined(); });
}

double FTCetnostPair::EvalDConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.DConfidenceOrUndefined(); });
}

double FTCetnostPair::EvalEConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.EConfidenceOrUndefined(); });
}

double FTCetnostPair::EvalAverageDifference(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.AverageDifference(); });
}

double FTCetnostPair::EvalAbsAverageDifference(PairSourceType source) const {
  // OutsideAverage supplies this measure; it is not formed here from the result of
  // AverageDifference.
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.OutsideAverage(); });
}

double FTCetnostPair::EvalSum(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.N()); });
}

double FTCetnostPair::EvalMin(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.GetMin()); });
}

double FTCetnostPair::EvalMax(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.GetMax()); });
}

} // namespace zelkor
