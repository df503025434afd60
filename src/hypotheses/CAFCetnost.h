// The action-rule pair: the four-fold tables of the state before and after.
#pragma once

#include "hypotheses/FTCetnostPair.h"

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
};

} // namespace zelkor
