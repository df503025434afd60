#include "counting/CAFCetnost.h"

#include "counting/PairEvaluation.h"

namespace zelkor {

// The integer measures of this pair know only the tables, not the value combinations.
double CAFCetnost::EvalSum(PairSourceType source) const {
  return IsTableSource(source) ? FTCetnostPair::EvalSum(source) : kUndefinedValue;
}

double CAFCetnost::EvalMin(PairSourceType source) const {
  return IsTableSource(source) ? FTCetnostPair::EvalMin(source) : kUndefinedValue;
}

double CAFCetnost::EvalMax(PairSourceType source) const {
  return IsTableSource(source) ? FTCetnostPair::EvalMax(source) : kUndefinedValue;
}

} // namespace zelkor
