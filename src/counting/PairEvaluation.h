// The evaluation scheme shared by the table pairs: a measure on the first or
// the second table (1, 2), on the table of absolute or relative differences
// (3, 4), or the difference, absolute difference, ratio or larger ratio of its
// two values (5-8); the undefined value for any other source type.
#pragma once

#include "counting/QuantifierSourceType.h"
#include "counting/KernelNumbers.h"

#include <algorithm>

namespace zelkor {

enum class RatioZeroTest {
  Exact,    // a second value of exactly 0 gives a ratio of 0
  Tolerant, // a second value equal to 0 within DoublesEqual gives 0
};

// Types 5-8 of the scheme from the two values; the undefined value otherwise.
double CombinePairValues(PairSourceType source, double first, double second, RatioZeroTest zeroTest);

// Whether the source type is one of 1..8, or one of 1..4 (the measure on a table).
inline bool IsValueSource(PairSourceType source) { return source.GetID() >= 1 && source.GetID() <= 8; }
inline bool IsTableSource(PairSourceType source) { return source.GetID() >= 1 && source.GetID() <= 4; }

// Runs the scheme for a pair with First(), Second(), BuildDeltaAbsTable() and
// BuildDeltaRelTable() (signed) and a measure callable on its table type.
template <class Pair, class Measure>
double EvaluatePair(PairSourceType source, const Pair& pair, Measure measure,
                    RatioZeroTest zeroTest = RatioZeroTest::Exact) {
  if (source.Is(SDQuantifierSourceType::FirstSet)) {
    return measure(pair.First());
  }
  if (source.Is(SDQuantifierSourceType::SecondSet)) {
    return measure(pair.Second());
  }
  if (source.Is(SDQuantifierSourceType::DiffAbs)) {
    return measure(pair.BuildDeltaAbsTable());
  }
  if (source.Is(SDQuantifierSourceType::DiffRel)) {
    return measure(pair.BuildDeltaRelTable());
  }
  if (!IsValueSource(source)) {
    return kUndefinedValue;
  }
  return CombinePairValues(source, measure(pair.First()), measure(pair.Second()), zeroTest);
}

// Reductions of a pair's source values over a range, shared so that every pair
// answers alike: the sum, the smallest (-1 while there is no value) and the
// largest (at least 0).
struct SumOfValues {
  double result = 0.0;
  void Add(double value) { result += value; }
};
struct SmallestOfValues {
  double result = -1.0;
  void Add(double value) {
    if (result == -1.0 || value < result) {
      result = value;
    }
  }
};
struct LargestOfValues {
  double result = 0.0;
  void Add(double value) { result = std::max(result, value); }
};

} // namespace zelkor
