#include "hypotheses/CAFCetnost.h"

#include "hypotheses/PairEvaluation.h"

namespace zelkor {

namespace {

// The integer measures of this pair know only the tables, not the value combinations.
template <class Measure> double EvaluateOnTable(PairSourceType source, const CAFCetnost& pair, Measure measure) {
  return IsTableSource(source) ? EvaluatePair(source, pair, measure) : kUndefinedValue;
}

} // namespace

double CAFCetnost::EvalSum(PairSourceType source) const {
  return EvaluateOnTable(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.N()); });
}

double CAFCetnost::EvalMin(PairSourceType source) const {
  return EvaluateOnTable(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.GetMin()); });
}

double CAFCetnost::EvalMax(PairSourceType source) const {
  return EvaluateOnTable(source, *this, [](const CFTCetnost& t) { return static_cast<double>(t.GetMax()); });
}

double CAFCetnost::EvalConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.ConfidenceOrUndefined(); });
}

double CAFCetnost::EvalDConfidence(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.DConfidenceOrUndefined(); });
}

double CAFCetnost::EvalAboveAverage(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.AboveAverage(); });
}

double CAFCetnost::EvalBelowAverage(PairSourceType source) const {
  return EvaluatePair(source, *this, [](const CFTCetnost& t) { return t.BelowAverage(); });
}

} // namespace zelkor
