/*
 * Evaluates measures over a pair of four-fold tables. Sum, minimum and maximum reach the base
 * class only for table sources, while the two confidences hand EvaluatePair a function for one
 * table together with the unfiltered source type.
 */
#include "hypotheses/CAFCetnost.h"

#include "hypotheses/PairEvaluation.h"

namespace zelkor {

// The integer measures of this pair know only the tables, not the value combinations.
double CAFCetnost::EvalSum(PairSourceType source) const {
  // The test stands here and not in the base class, whose functions also serve CDFCetnost with
  // more source types.
  return IsTableSource(source) ? FTCetnostPair::EvalSum(source) : kUndefinedValue;
}

double CAFCetnost::EvalMin(PairSourceType source) const {
  return IsTableSource(source) ? FTCetnostPair::EvalMin(source) : kUndefinedValue;
}

double CAFCetnost::EvalMax(PairSourceType source) const {
  return IsTableSource(source) ? FTCetnostPair::EvalMax(source) : kUndefinedValue;
}

double CAFCetnost::EvalConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.ConfidenceOrUndefined(); });
}

double CAFCetnost::EvalDConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.DConfidenceOrUndefined(); });
}

} // namespace zelkor
