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
  using FTCetnostPair::EvalMax;
  using FTCetnostPair::EvalMin;
  using FTCetnostPair::EvalSum;
};

} // namespace zelkor
