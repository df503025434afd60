/*
 * Computes the values of quantifiers on a pair of tables and writes the texts of their ranges.
 * Each computation turns the source type ID into a PairSourceType and then picks the measure by
 * type ID; a type without a measure gives 0. Both four-fold pairs share one template, while the K
 * x L and histogram pairs combine a switch with arrays of member pointers. For those two, sum,
 * minimum, maximum and average are divided by a normaliser chosen by the value type, and the other
 * measures skip it.
 */
#include "tasks/SDQuantifierValue.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// One measure of a four-fold-table pair by quantifier type.
template <class Pair>
struct SDFTMeasureEntry {
  // Stored with each measure because the type IDs have gaps (6, 9, 12, 28), so the array is
  // searched and not indexed.
  int32_t typeID;
  double (Pair::*measure)(PairSourceType) const;
};

// The measures both four-fold-table pairs share; the a-frequency reads a cell.
template <class Pair>
constexpr SDFTMeasureEntry<Pair> kSDFTMeasures[] = {
    {kDFTypeSum, &Pair::EvalSum},       {kDFTypeMin, &Pair::EvalMin},
    {kDFTypeMax, &Pair::EvalMax},       {4, &Pair::EvalConfidence},
    {5, &Pair::EvalAboveAverage},       {6, &Pair::EvalBelowAverage},
    {9, &Pair::EvalDConfidence},        {12, &Pair::EvalEConfidence},
    {28, &Pair::EvalAverageDifference}, {29, &Pair::EvalAbsAverageDifference},
};

template <class Pair>
double ComputeSDFTValue(int32_t typeID, int32_t sourceTypeID, const Pair& pair) {
  const PairSourceType source = ToPairSourceType(sourceTypeID);
  // The cell read takes row and column indexes besides the source, so its signature does not fit
  // the measure array and it is handled apart.
  if (typeID == kDFTypeAFrequency)
    return pair.GetSourceCell(source, 0, 0);
  for (const SDFTMeasureEntry<Pair>& entry : kSDFTMeasures<Pair>) {
    if (entry.typeID == typeID)
      return (pair.*entry.measure)(source);
  }
  return 0.0;
}

using DKRangeMeasure = double (CDKCetnost::*)(PairSourceType, int32_t, int32_t, int32_t, int32_t) const;

// These numbers hold for the K x L pairs only: minimum is 4 here but 2 in the histogram types
// below, so the two sets must not be mixed.
constexpr int32_t kDKTypeSum = 1;
constexpr int32_t kDKTypeMin = 4;
constexpr int32_t kDKTypeMax = 5;
constexpr int32_t kDKTypeAvg = 6;
constexpr int32_t kDKTypeKendall = 14;

// The measures of SDKL types 8 to 16 (Kendall's by its own call); null where
// the type has no value.
constexpr int32_t kDKTypeFirstMeasure = 8;
// Indexed by type less 8, so the null entries keep the later measures in place: types 10 and 14
// are null, and type 16 is the last entry.
constexpr DKRangeMeasure kDKMeasures[] = {
    &CDKCetnost::EvalChiSq,
    &CDKCetnost::EvalFncS,
    nullptr,
    &CDKCetnost::EvalConditionalEntropy,
    &CDKCetnost::EvalInformationDependence,
    &CDKCetnost::EvalMutualInformation,
    nullptr,
    &CDKCetnost::EvalAsymetricInformation,
    &CDKCetnost::EvalCramerV,
};

using DCMeasure = double (CDCCetnost::*)(PairSourceType) const;
using DCCardinalMeasure = double (CDCCetnost::*)(PairSourceType, const CategoryNumericValues*) const;
using DCStepCount = int32_t (CDCCetnost::*)(PairSourceType, int32_t, int32_t, double, bool) const;

constexpr int32_t kDCTypeSum = 1;
constexpr int32_t kDCTypeMin = 2;
constexpr int32_t kDCTypeMax = 3;
constexpr int32_t kDCTypeAvg = 4;
// Types 8 to 10 need the source alone and types 11 to 16 also the numeric category values; the two
// signatures require two arrays, each with its own first type.
constexpr int32_t kDCTypeFirstMeasure = 8;
constexpr int32_t kDCTypeFirstCardinal = 11;

constexpr DCMeasure kDCMeasures[] = {&CDCCetnost::EvalVariationRatio, &CDCCetnost::EvalNominalVariation,
                                     &CDCCetnost::EvalDiscreteOrdinaryVariation};
constexpr DCCardinalMeasure kDCCardinalMeasures[] = {
    &CDCCetnost::EvalArithmeticAverage, &CDCCetnost::EvalGeometricAverage, &CDCCetnost::EvalVariance,
    &CDCCetnost::EvalStandardDeviation, &CDCCetnost::EvalSkewness,         &CDCCetnost::EvalAsymetry};

template <class Table>
bool SDInTable(const Table& table, int32_t typeID, int32_t first) {
  return typeID >= first && typeID < first + static_cast<int32_t>(std::size(table));
}

// Turns the step size setting into the smallest step that counts. A size of 5 relative to all of
// 2000 rows gives 100, whereas relative to the previous frequency it gives the fraction 0.05. With
// an unknown step size type the threshold valuePar serves as the step.
double DCMinimalStep(const DCQuantifierParams& p, const CDCCetnost& pair, PairSourceType source) {
  double step = p.valuePar;
  switch (p.stepSizeTypeID) {
    case kDCStepSizeAbs: step = p.stepSize; break;
    case kDCStepSizeRelFrequencyPrev: step = p.stepSize / 100.0; break;
    case kDCStepSizeRelAll: step = p.rows * p.stepSize / 100.0; break;
    case kDCStepSizeRelCondition: step = pair.EvalSum(source, 0, pair.GetK() - 1) * p.stepSize / 100.0; break;
    case kDCStepSizeRelFrequencyMax: step = pair.GetMaxFrequency() * p.stepSize / 100.0; break;
    default: break;
  }
  // A negative size is raised to 0.
  return std::max(step, 0.0);
}

// The choice of a relative counter has to match DCMinimalStep, which yields a fraction for that
// one step size type and an amount for the others. Each type other than steps up is counted
// downwards; the caller passes only the two step types.
DCStepCount DCStepCounter(const DCQuantifierParams& p) {
  const bool relative = p.stepSizeTypeID == kDCStepSizeRelFrequencyPrev;
  if (p.typeID == kDCTypeStepsUp)
    return relative ? &CDCCetnost::StepsUpRelative : &CDCCetnost::StepsUp;
  return relative ? &CDCCetnost::StepsDownRelative : &CDCCetnost::StepsDown;
}

double DCStepValue(const DCQuantifierParams& p, const CDCCetnost& pair, const CategoryNumericValues* attribute) {
  const PairSourceType source = ToPairSourceType(p.sourceTypeID);
  const double count =
      (pair.*DCStepCounter(p))(source, p.fromCol, p.toCol, DCMinimalStep(p, pair, source), p.stepsConsecutive);
  double value = count;
  if (p.stepCountTypeID == kDCStepCountRelRange) {
    // The range as the counts read it: its size less one is the number of neighbours.
    value = count / static_cast<double>(pair.RangeSize(p.fromCol, p.toCol) - 1) * 100.0;
  } else if (p.stepCountTypeID == kDCStepCountRelAll) {
    const int32_t categories = attribute == nullptr ? 0 : attribute->GetCategoryCount();
    // Neighbouring pairs are one fewer than the categories: 3 steps over 7 categories give 3 / 6 *
    // 100 = 50. Without an attribute the divisor is -1, so a positive count turns negative and is
    // returned as 0 below.
    value = count / static_cast<double>(categories - 1) * 100.0;
  }
  return value < 0.0 ? 0.0 : value;
}

// Percent bounds are stored negated, so -50 prints as 50; cell bounds are stored from 0, so 0
// prints as 1.
std::string SDRangeBound(int32_t bound, bool percent) { return std::to_string(percent ? -bound : bound + 1); }

} // namespace

PairSourceType ToPairSourceType(int32_t sourceTypeID) {
  return PairSourceType(static_cast<SDQuantifierSourceType>(sourceTypeID));
}

double ComputeDFQuantifierValue(int32_t typeID, int32_t sourceTypeID, const CDFCetnost& pair) {
  return ComputeSDFTValue(typeID, sourceTypeID, pair);
}

double ComputeAFQuantifierValue(int32_t typeID, int32_t sourceTypeID, const CAFCetnost& pair) {
  return ComputeSDFTValue(typeID, sourceTypeID, pair);
}

// The sum and maximum cover the whole table, whatever range the setting has. With a sum of 400 the
// divisor is 4, so a range sum of 100 becomes 25 percent.
double DKValueNormaliser(const DKQuantifierParams& p, const CDKCetnost& pair) {
  const PairSourceType source = ToPairSourceType(p.sourceTypeID);
  switch (p.valueTypeID) {
    case kSDValueRelCondition: return pair.EvalSum(source, 0, 0, pair.GetK() - 1, pair.GetL() - 1) / 100.0;
    case kSDValueRelAll: return p.rows / 100.0;
    case kSDValueRelFrequencyMax: return pair.EvalMax(source, 0, 0, pair.GetK() - 1, pair.GetL() - 1) / 100.0;
    default: return 1.0;
  }
}

double ComputeDKQuantifierValue(const DKQuantifierParams& p, const CDKCetnost& pair) {
  const PairSourceType source = ToPairSourceType(p.sourceTypeID);
  switch (p.typeID) {
    case kDKTypeSum: return pair.EvalSum(source, p.fromRow, p.fromCol, p.toRow, p.toCol) / DKValueNormaliser(p, pair);
    case kDKTypeMin: return pair.EvalMin(source, p.fromRow, p.fromCol, p.toRow, p.toCol) / DKValueNormaliser(p, pair);
    case kDKTypeMax: return pair.EvalMax(source, p.fromRow, p.fromCol, p.toRow, p.toCol) / DKValueNormaliser(p, pair);
    case kDKTypeAvg: {
      // Counted as at least 1, so that an empty range does not divide by zero.
      const int64_t cells = std::max<int64_t>(pair.RangeCellCount(p.fromRow, p.fromCol, p.toRow, p.toCol), 1);
      return pair.EvalSum(source, p.fromRow, p.fromCol, p.toRow, p.toCol) / static_cast<double>(cells) /
             DKValueNormaliser(p, pair);
    }
    // Has to be caught in the switch, because type 14 has a null slot in kDKMeasures and would
    // otherwise give 0.
    case kDKTypeKendall: return pair.EvalKendall(source, p.fromRow, p.fromCol, p.toRow, p.toCol, p.kendallAbsolute);
    default: break;
  }
  if (SDInTable(kDKMeasures, p.typeID, kDKTypeFirstMeasure)) {
    const DKRangeMeasure measure = kDKMeasures[p.typeID - kDKTypeFirstMeasure];
    return measure == nullptr ? 0.0 : (pair.*measure)(source, p.fromRow, p.fromCol, p.toRow, p.toCol);
  }
  // USR, VAR, SOME, FncR and unknown types have no value.
  return 0.0;
}

std::string SDTableRangeText(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) {
  if (fromRow == 0 && fromCol == 0 && toRow == -100 && toCol == -100)
    return "all";
  // Negative upper bounds mark a percent range. Thus 0, 0, -50, -50 gives "0:0..50:50 %", and 0,
  // 1, 2, 3 gives "1:2..3:4".
  const bool percent = toRow < 0 && toCol < 0;
  return SDRangeBound(fromRow, percent) + ":" + SDRangeBound(fromCol, percent) + ".." + SDRangeBound(toRow, percent) +
         ":" + SDRangeBound(toCol, percent) + (percent ? " %" : "");
}

double DCValueNormaliser(const DCQuantifierParams& p, const CDCCetnost& pair) {
  const PairSourceType source = ToPairSourceType(p.sourceTypeID);
  double normaliser = 1.0;
  switch (p.valueTypeID) {
    case kSDValueRelCondition: normaliser = pair.EvalSum(source, 0, pair.GetK() - 1) / 100.0; break;
    case kSDValueRelAll: normaliser = p.rows / 100.0; break;
    case kSDValueRelFrequencyMax: normaliser = pair.EvalMax(source, 0, pair.GetK() - 1) / 100.0; break;
    default: break;
  }
  // A zero divisor, as from histograms with a zero sum, is replaced by 1, so the value stays
  // undivided instead of becoming infinite or NaN.
  return DoublesEqual(normaliser, 0.0) ? 1.0 : normaliser;
}

double ComputeDCQuantifierValue(const DCQuantifierParams& p, const CDCCetnost& pair,
                                const CategoryNumericValues* attribute) {
  const PairSourceType source = ToPairSourceType(p.sourceTypeID);
  switch (p.typeID) {
    case kDCTypeSum: return pair.EvalSum(source, p.fromCol, p.toCol) / DCValueNormaliser(p, pair);
    case kDCTypeMin: return pair.EvalMin(source, p.fromCol, p.toCol) / DCValueNormaliser(p, pair);
    case kDCTypeMax: return pair.EvalMax(source, p.fromCol, p.toCol) / DCValueNormaliser(p, pair);
    case kDCTypeAvg: {
      // At least 1, for the same reason as in the K x L average.
      const int32_t size = std::max(pair.RangeSize(p.fromCol, p.toCol), 1);
      return pair.EvalSum(source, p.fromCol, p.toCol) / size / DCValueNormaliser(p, pair);
    }
    // Step counts skip the normaliser: DCStepValue makes its own percentages by the step count
    // type.
    case kDCTypeStepsUp:
    case kDCTypeStepsDown: return DCStepValue(p, pair, attribute);
    default: break;
  }
  if (SDInTable(kDCMeasures, p.typeID, kDCTypeFirstMeasure))
    return (pair.*kDCMeasures[p.typeID - kDCTypeFirstMeasure])(source);
  // The attribute is passed on as it came, null included; the measures of types 8 to 10 above do
  // not take it.
  if (SDInTable(kDCCardinalMeasures, p.typeID, kDCTypeFirstCardinal))
    return (pair.*kDCCardinalMeasures[p.typeID - kDCTypeFirstCardinal])(source, attribute);
  // SOME, VAR, USR and unknown types have no value.
  return 0.0;
}

std::string ColumnRangeText(int32_t fromCol, int32_t toCol) {
  if (fromCol == 0 && toCol == -100)
    return "all";
  // The upper bound alone decides: -10 and -50 give "10..50 %", while 0 and 4 give "1..5".
  const bool percent = toCol < 0;
  return SDRangeBound(fromCol, percent) + ".." + SDRangeBound(toCol, percent) + (percent ? " %" : "");
}

} // namespace zelkor
