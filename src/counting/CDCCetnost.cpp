/*
 * Compares two histograms of the same length category by category and reduces the comparison to
 * single numbers. GetSourceValue turns a source type and an index into one value; the range
 * reductions, and the step counts that combine both sets, read their values from it after
 * ResolveRange has turned the caller's bounds into indices. Step counts for one set alone are
 * handed to that histogram, and the whole-histogram measures go through EvaluatePair. SetSize has
 * to come first: until then m_k is -1 and each range resolves to an empty one.
 */
#include "counting/CDCCetnost.h"

#include "counting/PairEvaluation.h"
#include "counting/KernelNumbers.h"
#include "counting/RangeNormalization.h"

#include <algorithm>
#include <cmath>

namespace zelkor {

// m_k limits the loops of this class while each histogram keeps its own size, so the three must
// change together. Resizing one histogram through First() or Second() would break that.
void CDCCetnost::SetSize(int32_t k) {
  m_k = k;
  m_first.SetSize(k);
  m_second.SetSize(k);
}

// Each frequency is divided by the sum of its own histogram first, so sets of different size can
// be compared: 30 of 200 against 10 of 100 gives 15 - 10 = 5. The sign is negative when the second
// set has the larger share.
double CDCCetnost::GetPercentDifference(int32_t index) const {
  const double n1 = m_first.GetSum();
  const double n2 = m_second.GetSum();
  // Prevents a division by zero. The 1 is returned for each category alike, so summing source type
  // 4 over five categories then gives 5.
  if (n1 == 0.0 || n2 == 0.0) {
    return 1.0;
  }
  return (m_first.GetValueAt(index) / n1 - m_second.GetValueAt(index) / n2) * 100.0;
}

// Calls value(i) for each category and stores the result, so the three delta tables differ only in
// the lambda they pass. The result is a new histogram; the pair stays unchanged.
template <class Build>
CCFCetnost CDCCetnost::BuildTable(Build value) const {
  CCFCetnost table(m_k);
  for (int32_t i = 0; i < m_k; ++i) {
    table.SetValueAt(i, value(i));
  }
  return table;
}

CCFCetnost CDCCetnost::BuildDeltaAbsTable() const {
  return BuildTable([this](int32_t i) { return std::fabs(m_first.GetValueAt(i) - m_second.GetValueAt(i)); });
}

CCFCetnost CDCCetnost::BuildDeltaRelTable() const {
  return BuildTable([this](int32_t i) { return GetPercentDifference(i); });
}

CCFCetnost CDCCetnost::BuildDeltaRelAbsTable() const {
  return BuildTable([this](int32_t i) { return std::fabs(GetPercentDifference(i)); });
}

double CDCCetnost::GetRatio(int32_t index) const {
  const double second = m_second.GetValueAt(index);
  // A category with no second frequency yields 0, the same result as a category with no first
  // frequency.
  return IsNearlyZero(second) ? 0.0 : m_first.GetValueAt(index) / second;
}

double CDCCetnost::GetMaxFrequency() const { return std::max(m_first.GetMax(), m_second.GetMax()); }

// The percent difference loses its sign here, unlike in BuildDeltaRelTable. Types that reach the
// default still take part in a reduction as zeros, so they do not look like an empty range.
double CDCCetnost::GetSourceValue(PairSourceType source, int32_t index) const {
  switch (static_cast<SDQuantifierSourceType>(source.GetID())) {
    case SDQuantifierSourceType::FirstSet: return m_first.GetValueAt(index);
    case SDQuantifierSourceType::SecondSet: return m_second.GetValueAt(index);
    case SDQuantifierSourceType::DiffAbs: return std::fabs(m_first.GetValueAt(index) - m_second.GetValueAt(index));
    case SDQuantifierSourceType::DiffRel: return std::fabs(GetPercentDifference(index));
    case SDQuantifierSourceType::ValRation: return GetRatio(index);
    default: return 0.0;
  }
}

// The sign of last alone decides whether both bounds are percentages. With K = 10, the bounds -50
// and -100 become 5 and 9. A negative first with a last of 0 or more is not converted and ends as
// an empty range below.
void CDCCetnost::ResolveRange(int32_t& first, int32_t& last) const {
  if (last < 0) {
    first = PercentBoundToIndex(first, m_k);
    last = PercentBoundToIndex(last, m_k);
  }
  // 0 and -1 form the empty range: loops running from first to last do nothing and RangeSize gets
  // 0.
  if (first < 0 || last < 0) {
    first = 0;
    last = -1;
  }
  // Keeps the loops inside the histograms. first is not limited, because a first beyond K - 1
  // already exceeds last.
  last = std::min(last, m_k - 1);
}

// The bounds are by-value copies, so resolving them does not affect the caller. Reduction needs a
// default constructor, Add and result; for an empty range the result is whatever the constructor
// left there.
template <class Reduction>
double CDCCetnost::ReduceRange(PairSourceType source, int32_t first, int32_t last) const {
  ResolveRange(first, last);
  Reduction reduction;
  for (int32_t i = first; i <= last; ++i) {
    reduction.Add(GetSourceValue(source, i));
  }
  return reduction.result;
}

double CDCCetnost::EvalSum(PairSourceType source, int32_t first, int32_t last) const {
  return ReduceRange<SumOfValues>(source, first, last);
}

double CDCCetnost::EvalMin(PairSourceType source, int32_t first, int32_t last) const {
  return ReduceRange<SmallestOfValues>(source, first, last);
}

double CDCCetnost::EvalMax(PairSourceType source, int32_t first, int32_t last) const {
  return ReduceRange<LargestOfValues>(source, first, last);
}

int32_t CDCCetnost::RangeSize(int32_t first, int32_t last) const {
  ResolveRange(first, last);
  // The limit at 0 covers reversed bounds: 5 and 2 would otherwise give -2.
  return std::max(0, last - first + 1);
}

// The unit of step depends on the kind: an absolute amount for Up and Down, a percentage for
// UpRelative, a fraction for DownRelative. A fall from 20 to 15 has the fraction 1 - 15/20 = 0.25,
// so it meets a step of 0.25.
bool CDCCetnost::IsStep(StepKind kind, double previous, double current, double step) {
  switch (kind) {
    case StepKind::Up: return previous + step <= current;
    case StepKind::Down: return previous - step >= current;
    // The comparison is strict: from 20 to 25 the rise is 0.25, which passes a step of 20 but not
    // one of 25. A previous value of 0 has no relative rise and never qualifies.
    case StepKind::UpRelative: return previous != 0.0 && step / 100.0 < current / previous - 1.0;
    case StepKind::DownRelative:
      return !IsNearlyZero(previous) && CompareDoubles(1.0 - current / previous, step) >= 0;
  }
  return false;
}

// histogramSteps must be the CCFCetnost method that matches kind, since the first serves types 1
// and 2 and the second the combined series.
int32_t CDCCetnost::CountSteps(PairSourceType source, int32_t first, int32_t last, double step, bool longestRun,
                               StepKind kind, HistogramSteps histogramSteps) const {
  if (source.Is(SDQuantifierSourceType::FirstSet)) {
    // The bounds go to the histogram as the caller gave them; ResolveRange runs only for the
    // combined series further down.
    return (m_first.*histogramSteps)(first, last, step, longestRun);
  }
  if (source.Is(SDQuantifierSourceType::SecondSet)) {
    return (m_second.*histogramSteps)(first, last, step, longestRun);
  }
  if (!source.Is(SDQuantifierSourceType::DiffAbs) && !source.Is(SDQuantifierSourceType::DiffRel) &&
      !source.Is(SDQuantifierSourceType::ValRation)) {
    return 0;
  }
  ResolveRange(first, last);
  // Only the relative step down honours the run flag; the others count every step.
  const bool runs = longestRun && kind == StepKind::DownRelative;
  int32_t count = 0;
  int32_t run = 0;
  int32_t longest = 0;
  // Starts at the second category because each step needs a predecessor, so a range of one
  // category gives 0. For relative steps down of 0.5, the series 100, 50, 25, 30, 15 has a count
  // of 3 and a longest run of 2.
  for (int32_t i = first + 1; i <= last; ++i) {
    const bool qualifies = IsStep(kind, GetSourceValue(source, i - 1), GetSourceValue(source, i), step);
    run = qualifies ? run + 1 : 0;
    count += qualifies ? 1 : 0;
    longest = std::max(longest, run);
  }
  return runs ? longest : count;
}

int32_t CDCCetnost::StepsUp(PairSourceType source, int32_t first, int32_t last, double step, bool longestRun) const {
  return CountSteps(source, first, last, step, longestRun, StepKind::Up, &CCFCetnost::StepsUp);
}

int32_t CDCCetnost::StepsDown(PairSourceType source, int32_t first, int32_t last, double step,
                              bool longestRun) const {
  return CountSteps(source, first, last, step, longestRun, StepKind::Down, &CCFCetnost::StepsDown);
}

int32_t CDCCetnost::StepsUpRelative(PairSourceType source, int32_t first, int32_t last, double step,
                                    bool longestRun) const {
  return CountSteps(source, first, last, step, longestRun, StepKind::UpRelative, &CCFCetnost::StepsUpRelative);
}

int32_t CDCCetnost::StepsDownRelative(PairSourceType source, int32_t first, int32_t last, double step,
                                      bool longestRun) const {
  return CountSteps(source, first, last, step, longestRun, StepKind::DownRelative,
                    &CCFCetnost::StepsDownRelative);
}

// The lambda states the measure for one histogram, and EvaluatePair applies it to the pair
// according to the source type. The measures below follow the same pattern.
double CDCCetnost::EvalVariationRatio(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CCFCetnost& h) { return h.VariationRatio(); });
}

double CDCCetnost::EvalNominalVariation(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CCFCetnost& h) { return h.NominalVariation(); });
}

double CDCCetnost::EvalDiscreteOrdinaryVariation(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CCFCetnost& h) { return h.OrdinalVariation(); });
}

// attribute is passed on to the histogram method untouched; this class does not read it.
double CDCCetnost::EvalArithmeticAverage(PairSourceType source, const CategoryNumericValues* attribute) const {
  return EvaluatePair(source, *this, [attribute](const CCFCetnost& h) { return h.CardinalAverage(attribute); });
}

double CDCCetnost::EvalGeometricAverage(PairSourceType source, const CategoryNumericValues* attribute) const {
  return EvaluatePair(source, *this, [attribute](const CCFCetnost& h) { return h.GeometricAverage(attribute); });
}

double CDCCetnost::EvalVariance(PairSourceType source, const CategoryNumericValues* attribute) const {
  return EvaluatePair(source, *this, [attribute](const CCFCetnost& h) { return h.CardinalVariance(attribute); });
}

double CDCCetnost::EvalStandardDeviation(PairSourceType source, const CategoryNumericValues* attribute) const {
  return EvaluatePair(source, *this, [attribute](const CCFCetnost& h) { return h.CardinalStdDev(attribute); });
}

double CDCCetnost::EvalSkewness(PairSourceType source, const CategoryNumericValues* attribute) const {
  return EvaluatePair(source, *this, [attribute](const CCFCetnost& h) { return h.CardinalSkewness(attribute); });
}

double CDCCetnost::EvalAsymetry(PairSourceType source, const CategoryNumericValues* attribute) const {
  return EvaluatePair(source, *this, [attribute](const CCFCetnost& h) { return h.CardinalAsymmetry(attribute); });
}

} // namespace zelkor
