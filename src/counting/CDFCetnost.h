// The set-difference pair of four-fold tables: first set and second set.
#pragma once

#include "counting/FTCetnostPair.h"
#include "counting/PairSummaryValues.h"

#include <string>

namespace zelkor {

class CDFCetnost : public FTCetnostPair {
public:
  using FTCetnostPair::FTCetnostPair;
  CDFCetnost() = default;
  explicit CDFCetnost(const FTCetnostPair& pair) : FTCetnostPair(pair) {}

  // All for source types 1-8.
  using FTCetnostPair::EvalMax;
  using FTCetnostPair::EvalMin;
  using FTCetnostPair::EvalSum;

  // The summary values 0-12 of the reports (0 for any other i).
  double GetSummaryValue(int32_t i) const {
    return FourFoldPairSummaryValue(*this, {SDQuantifierSourceType::ValDiff, SDQuantifierSourceType::ValRation,
                                            SDQuantifierSourceType::ValRatioMax}, i);
  }
  static std::string GetSummaryValueName(int32_t i) { return FourFoldPairSummaryName(i); }
  static std::string GetSummaryValueDescription(int32_t i) {
    return FourFoldPairSummaryDescription(i, "Sum of differences of relative frequencies between first and second set");
  }
};

} // namespace zelkor
