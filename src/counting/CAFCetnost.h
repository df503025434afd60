// The action-rule pair: the four-fold tables of the state before and after.
#pragma once

#include "counting/FTCetnostPair.h"
#include "counting/PairSummaryValues.h"

#include <string>

namespace zelkor {

class CAFCetnost : public FTCetnostPair {
public:
  using FTCetnostPair::FTCetnostPair;
  CAFCetnost() = default;
  explicit CAFCetnost(const FTCetnostPair& pair) : FTCetnostPair(pair) {}

  // n, smallest and largest cell for source types 1-4; the undefined value for others.
  double EvalSum(PairSourceType source) const;
  double EvalMin(PairSourceType source) const;
  double EvalMax(PairSourceType source) const;

  // The summary values 0-12 of the reports (0 for any other i).
  double GetSummaryValue(int32_t i) const {
    return FourFoldPairSummaryValue(*this, {ACQuantifierSourceType::ValDiff, ACQuantifierSourceType::ValRatio,
                                            ACQuantifierSourceType::ValRatioMax}, i);
  }
  static std::string GetSummaryValueName(int32_t i) { return FourFoldPairSummaryName(i); }
  static std::string GetSummaryValueDescription(int32_t i) {
    return FourFoldPairSummaryDescription(i, "Sum of differences of relative frequencies between state before and after");
  }
};

} // namespace zelkor
