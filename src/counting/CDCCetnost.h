// The set-difference pair of histograms: first set and second set, K categories.
#pragma once

#include "counting/CCFCetnost.h"
#include "counting/PairSummaryValues.h"
#include "counting/QuantifierSourceType.h"

#include <cstdint>
#include <string>

namespace zelkor {

class CDCCetnost {
public:
  CDCCetnost() = default;

  int32_t GetK() const { return m_k; }
  // Stores K and sizes both histograms.
  void SetSize(int32_t k);

  CCFCetnost& First() { return m_first; }
  CCFCetnost& Second() { return m_second; }
  const CCFCetnost& First() const { return m_first; }
  const CCFCetnost& Second() const { return m_second; }

  // (f1/N1 - f2/N2) * 100 with the histograms' sums, unrounded; 1 when either sum is 0.
  double GetPercentDifference(int32_t index) const;
  CCFCetnost BuildDeltaAbsTable() const;
  // Signed percent differences, and their absolute values.
  CCFCetnost BuildDeltaRelTable() const;
  CCFCetnost BuildDeltaRelAbsTable() const;
  // f1 / f2; 0 when f2 is 0 within DoublesEqual.
  double GetRatio(int32_t index) const;
  double GetMaxFrequency() const;
  // f1 (1), f2 (2), |f1 - f2| (3), |percent difference| (4), ratio (7); 0 otherwise.
  double GetSourceValue(PairSourceType source, int32_t index) const;

  // Over a category range (a negative bound is a percentage of K), by source
  // value; types other than 1, 2, 3, 4 and 7 contribute 0.
  double EvalSum(PairSourceType source, int32_t first, int32_t last) const;
  // Smallest source value; -1 for an empty range.
  double EvalMin(PairSourceType source, int32_t first, int32_t last) const;
  // Largest source value, at least 0.
  double EvalMax(PairSourceType source, int32_t first, int32_t last) const;

  // How many categories the range operations read for these bounds; 0 for an empty range.
  int32_t RangeSize(int32_t first, int32_t last) const;

  // Steps between neighbouring categories of the range. Source types 1 and 2
  // count on that set's histogram; 3, 4 and 7 on the series of source values,
  // up and down by step and up by step percent compared exactly and counted
  // whatever `longestRun` says, down by the fraction step (with `longestRun`
  // the longest run of steps); 0 for other types.
  int32_t StepsUp(PairSourceType source, int32_t first, int32_t last, double step, bool longestRun) const;
  int32_t StepsDown(PairSourceType source, int32_t first, int32_t last, double step, bool longestRun) const;
  int32_t StepsUpRelative(PairSourceType source, int32_t first, int32_t last, double step, bool longestRun) const;
  int32_t StepsDownRelative(PairSourceType source, int32_t first, int32_t last, double step, bool longestRun) const;

  // The summary values 0-8 of the reports over all K categories (0 for any other i).
  double GetSummaryValue(int32_t i) const { return SetPairSummaryValue(*this, i, 0, m_k - 1); }
  static std::string GetSummaryValueName(int32_t i) { return SetPairSummaryName(i); }
  static std::string GetSummaryValueDescription(int32_t i) { return SetPairSummaryDescription(i); }

  // Whole-histogram measures for source types 1-8.
  double EvalVariationRatio(PairSourceType source) const;
  double EvalNominalVariation(PairSourceType source) const;
  double EvalDiscreteOrdinaryVariation(PairSourceType source) const;
  double EvalArithmeticAverage(PairSourceType source, const CategoryNumericValues* attribute) const;
  double EvalGeometricAverage(PairSourceType source, const CategoryNumericValues* attribute) const;
  double EvalVariance(PairSourceType source, const CategoryNumericValues* attribute) const;
  double EvalStandardDeviation(PairSourceType source, const CategoryNumericValues* attribute) const;
  double EvalSkewness(PairSourceType source, const CategoryNumericValues* attribute) const;
  double EvalAsymetry(PairSourceType source, const CategoryNumericValues* attribute) const;

private:
  // The normalised range inside the pair's K; first > last when empty.
  void ResolveRange(int32_t& first, int32_t& last) const;
  // One of the reductions of PairEvaluation.h over the range's source values.
  template <class Reduction>
  double ReduceRange(PairSourceType source, int32_t first, int32_t last) const;
  enum class StepKind { Up, Down, UpRelative, DownRelative };
  static bool IsStep(StepKind kind, double previous, double current, double step);
  using HistogramSteps = int32_t (CCFCetnost::*)(int32_t, int32_t, double, bool) const;
  int32_t CountSteps(PairSourceType source, int32_t first, int32_t last, double step, bool longestRun,
                     StepKind kind, HistogramSteps histogramSteps) const;
  template <class Build>
  CCFCetnost BuildTable(Build value) const;

  int32_t m_k = -1;
  CCFCetnost m_first;
  CCFCetnost m_second;
};

} // namespace zelkor
