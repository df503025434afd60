// The set-difference pair of four-fold tables: first set and second set.
#pragma once

#include "hypotheses/FTCetnostPair.h"

namespace zelkor {

class CDFCetnost : public FTCetnostPair {
public:
  using FTCetnostPair::FTCetnostPair;
  CDFCetnost() = default;
  explicit CDFCetnost(const FTCetnostPair& pair) : FTCetnostPair(pair) {}

  // All for source types 1-8.
  double EvalSum(PairSourceType source) const;
  double EvalMin(PairSourceType source) const;
  double EvalMax(PairSourceType source) const;
  double EvalEConfidence(PairSourceType source) const;
  double EvalAboveAverage(PairSourceType source) const;
  double EvalBelowAverage(PairSourceType source) const;
  double EvalAverageDifference(PairSourceType source) const;
  // The outside-average dependence.
  double EvalAbsAverageDifference(PairSourceType source) const;
};

} // namespace zelkor
