/*
 * Evaluates three measures on a pair of four-fold tables by handing EvaluatePair the source type
 * and a function for one table; the source type is not filtered here.
 */
#include "hypotheses/CDFCetnost.h"

#include "hypotheses/PairEvaluation.h"

namespace zelkor {

double CDFCetnost::EvalEConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.EConfidenceOrUndefined(); });
}

double CDFCetnost::EvalAverageDifference(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.AverageDifference(); });
}

double CDFCetnost::EvalAbsAverageDifference(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.OutsideAverage(); });
}

} // namespace zelkor
