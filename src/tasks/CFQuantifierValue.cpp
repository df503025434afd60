/*
 * Computes one number from a histogram by dispatching on the quantifier type. Contiguous type
 * ranges index tables of member-function pointers; the average, the steps and the medians have
 * branches of their own. The histogram must arrive already transformed, because the sums and
 * maxima used for scaling are read from it as it stands. The functions keep no state, so a result
 * depends on the arguments alone.
 */
#include "tasks/CFQuantifierValue.h"

#include <cmath>
#include <iterator>

#include "core/values/Numbers.h"

namespace zelkor {

namespace {

using CFRangeMeasure = double (CCFCetnost::*)(int32_t, int32_t) const;
using CFWholeMeasure = double (CCFCetnost::*)() const;
using CFCardinalMeasure = double (CCFCetnost::*)(const CategoryNumericValues*) const;
using CFPatternMeasure = double (CCFCetnost::*)(int32_t, int32_t, const CCFCetnost&) const;

// Types 1 to 3, divided by the normaliser.
constexpr CFRangeMeasure CFkRangeMeasures[] = {&CCFCetnost::SumInRange, &CCFCetnost::MinInRange,
                                           &CCFCetnost::MaxInRange};
// Types 8 to 10 over the whole histogram.
constexpr CFWholeMeasure CFkWholeMeasures[] = {&CCFCetnost::VariationRatio, &CCFCetnost::NominalVariation,
                                           &CCFCetnost::OrdinalVariation};
// Types 11 to 16 over the attribute's cardinal values.
constexpr CFCardinalMeasure CFkCardinalMeasures[] = {
    &CCFCetnost::CardinalAverage,  &CCFCetnost::GeometricAverage,  &CCFCetnost::CardinalVariance,
    &CCFCetnost::CardinalStdDev,   &CCFCetnost::CardinalSkewness,  &CCFCetnost::CardinalAsymmetry};
// Types 21 to 23 against the pattern.
constexpr CFPatternMeasure CFkPatternMeasures[] = {&CCFCetnost::PatternDiffSumInRange,
                                               &CCFCetnost::PatternDiffMinInRange,
                                               &CCFCetnost::PatternDiffMaxInRange};

// The first type of a table is also its index base: type 2 minus CFkTypeSum is 1, which selects
// MinInRange. Reordering a table or changing its first type shifts what each type computes.
constexpr int32_t CFkTypeSum = 1;
constexpr int32_t CFkTypeAvg = 4;
constexpr int32_t CFkTypeVariationRatio = 8;
constexpr int32_t CFkTypeArithmeticAverage = 11;
constexpr int32_t CFkTypeMedianIA = 19;
constexpr int32_t CFkTypeMedianIR = 20;

// Guards the table lookups: the upper bound comes from the table's own size, so an added entry
// widens the accepted types and could overlap the type that follows.
template <class Table>
bool CFInTable(const Table& table, int32_t typeID, int32_t first) {
  return typeID >= first && typeID < first + static_cast<int32_t>(std::size(table));
}

// The least difference between neighbours that counts as a step.
double CFMinimalStep(const CFQuantifierParams& params, const CCFCetnost& transformed) {
  // The value parameter stands in as the step for any step size type without a case below.
  double step = params.valuePar;
  switch (params.stepSizeTypeID) {
    case kCFStepSizeAbs: step = params.stepSize; break;
    // This is a bare fraction for the relative counters, 10 giving 0.1, while the other cases give
    // an amount in the histogram's units. With 200 rows, for example, a step size of 5 relative to
    // all gives 10.
    case kCFStepSizeRelFrequencyPrev: step = params.stepSize / 100.0; break;
    case kCFStepSizeRelAll: step = params.rows * params.stepSize / 100.0; break;
    case kCFStepSizeRelCondition: step = transformed.GetSum() * params.stepSize / 100.0; break;
    case kCFStepSizeRelFrequencyMax: step = transformed.GetMax() * params.stepSize / 100.0; break;
    default: break;
  }
  return step < 0.0 ? 0.0 : step;
}

double CFStepsValue(const CFQuantifierParams& params, const CCFCetnost& h, const CategoryNumericValues* attribute) {
  const double step = CFMinimalStep(params, h);
  const bool relative = params.stepSizeTypeID == kCFStepSizeRelFrequencyPrev;
  const bool up = params.typeID == kCFTypeStepsUp;
  // Must agree with the step size case that yields a fraction, since it selects the counters that
  // take the step as relative.
  const auto count = up ? (relative ? &CCFCetnost::StepsUpRelative : &CCFCetnost::StepsUp)
                        : (relative ? &CCFCetnost::StepsDownRelative : &CCFCetnost::StepsDown);
  const double steps = (h.*count)(params.fromCol, params.toCol, step, params.stepsConsecutive);
  double value = steps;
  if (params.stepCountTypeID == kCFStepCountRelRange) {
    // Relative to the neighbour pairs of the range the kernel read.
    const int32_t size = h.RangeSize(params.fromCol, params.toCol);
    if (size == 0)
      return 0.0;
    // A range of five columns has four neighbour pairs, so 2 steps give 50 percent.
    value = steps / (size - 1) * 100.0;
  } else if (params.stepCountTypeID == kCFStepCountRelAll) {
    // Without an attribute the divisor becomes -2, so a positive step count turns negative and the
    // final clamp makes the value 0.
    const int32_t categories = attribute == nullptr ? -1 : attribute->GetCategoryCount();
    value = steps / (categories - 1) * 100.0;
  }
  return value < 0.0 ? 0.0 : value;
}

// The mean divides by the size RangeSize reports, not by toCol - fromCol + 1, as toCol can be
// negative (its default is -100). An empty range gives 0 instead of a division by zero.
double CFAverageValue(const CFQuantifierParams& params, const CCFCetnost& h) {
  const int32_t size = h.RangeSize(params.fromCol, params.toCol);
  return size == 0 ? 0.0 : h.SumInRange(params.fromCol, params.toCol) / size;
}

} // namespace

bool IsCFPatternType(int32_t typeID) { return typeID >= kCFTypePattDiffSum && typeID <= kCFTypePattDiffMax; }

bool IsCFStepType(int32_t typeID) { return typeID == kCFTypeStepsUp || typeID == kCFTypeStepsDown; }

// Dividing by a hundredth of the base turns a value into a percentage: with a sum of 250 the
// divisor is 2.5, and a value of 50 becomes 20.
double CFValueNormaliser(const CFQuantifierParams& params, const CCFCetnost& transformed) {
  double x = 1.0;
  switch (params.valueTypeID) {
    case kCFValueRelCondition: x = transformed.GetSum() / 100.0; break;
    case kCFValueRelAll: x = params.rows / 100.0; break;
    case kCFValueRelFrequencyMax: x = transformed.GetMax() / 100.0; break;
    default: break;
  }
  // A zero base, as from an all-zero histogram, leaves the value unscaled instead of dividing by
  // zero.
  return DoublesEqual(x, 0.0) ? 1.0 : x;
}

double ComputeCFQuantifierValue(const CFQuantifierParams& params, const CCFCetnost& h, const CCFCetnost& pattern,
                                const CategoryNumericValues* attribute) {
  const int32_t t = params.typeID;
  if (CFInTable(CFkRangeMeasures, t, CFkTypeSum))
    return (h.*CFkRangeMeasures[t - CFkTypeSum])(params.fromCol, params.toCol) / CFValueNormaliser(params, h);
  if (t == CFkTypeAvg)
    return CFAverageValue(params, h) / CFValueNormaliser(params, h);
  // From here on the normaliser is not applied, so the value type has no effect on these results.
  if (CFInTable(CFkWholeMeasures, t, CFkTypeVariationRatio))
    return (h.*CFkWholeMeasures[t - CFkTypeVariationRatio])();
  if (CFInTable(CFkCardinalMeasures, t, CFkTypeArithmeticAverage))
    return (h.*CFkCardinalMeasures[t - CFkTypeArithmeticAverage])(attribute);
  if (IsCFStepType(t))
    return CFStepsValue(params, h, attribute);
  // The median reads all K categories and ignores the column range of the setting.
  if (t == CFkTypeMedianIA)
    return h.MedianIndex(0, h.GetK() - 1);
  if (t == CFkTypeMedianIR)
    return h.GetMedianRelative();
  if (IsCFPatternType(t))
    return (h.*CFkPatternMeasures[t - kCFTypePattDiffSum])(params.fromCol, params.toCol, pattern);
  // Some, Var, Usr and unknown types have no value.
  return 0.0;
}

} // namespace zelkor
