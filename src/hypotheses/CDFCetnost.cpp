#include "hypotheses/CDFCetnost.h"

#include "hypotheses/PairEvaluation.h"

namespace zelkor {

double CDFCetnost::EvalSum(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.N()); });
}

double CDFCetnost::EvalMin(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.GetMin()); });
}

double CDFCetnost::EvalMax(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.GetMax()); });
}

double CDFCetnost::EvalEConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.EConfidenceOrUndefined(); });
}

double CDFCetnost::EvalAboveAverage(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.AboveAverage(); });
}

double CDFCetnost::EvalBelowAverage(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.BelowAverage(); });
}

double CDFCetnost::EvalAverageDifference(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.AverageDifference(); });
}

double CDFCetnost::EvalAbsAverageDifference(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.OutsideAverage(); });
}

} // namespace zelkor
