// The arithmetic of a CF quantifier setting: its value on the histogram of
// one attribute. Pure functions over the columns of the setting that matter,
// so that the setting, the reports and the tests share one computation.
#pragma once

#include <cstdint>

#include "counting/CCFCetnost.h"
#include "counting/AttributeReads.h"
#include "tasks/FTQuantifierValue.h"

namespace zelkor {

// The columns of a tdCFQuantifier row that the value depends on, and the
// record count of the task's data matrix.
struct CFQuantifierParams {
  int32_t typeID = 0;
  int32_t histogramValueTypeID = 1;
  int32_t valueTypeID = 4;
  int32_t fromCol = 0;
  int32_t toCol = -100;
  int32_t stepCountTypeID = 1;
  int32_t stepSizeTypeID = 1;
  bool stepsConsecutive = true;
  double stepSize = 1.0;
  double valuePar = 5.0;
  bool patternNormalize = false;
  int32_t rows = 0;
};

// Histogram value types.
inline constexpr int32_t kCFHistogramAbs = 1;
inline constexpr int32_t kCFHistogramRelCondition = 2;
inline constexpr int32_t kCFHistogramRelCategory = 3;

// Value types (what the threshold is relative to).
inline constexpr int32_t kCFValueRelCondition = 1;
inline constexpr int32_t kCFValueRelAll = 2;
inline constexpr int32_t kCFValueRelFrequencyMax = 3;
inline constexpr int32_t kCFValueAbs = 4;

// Step size and step count types.
inline constexpr int32_t kCFStepSizeAbs = 1;
inline constexpr int32_t kCFStepSizeRelFrequencyPrev = 2;
inline constexpr int32_t kCFStepSizeRelAll = 3;
inline constexpr int32_t kCFStepSizeRelCondition = 4;
inline constexpr int32_t kCFStepSizeRelFrequencyMax = 5;
inline constexpr int32_t kCFStepCountAbs = 1;
inline constexpr int32_t kCFStepCountRelRange = 2;
inline constexpr int32_t kCFStepCountRelAll = 3;

// Quantifier types with a meaning of their own here.
inline constexpr int32_t kCFTypeStepsUp = 17;
inline constexpr int32_t kCFTypeStepsDown = 18;
inline constexpr int32_t kCFTypePattDiffSum = 21;
inline constexpr int32_t kCFTypePattDiffMax = 23;

bool IsCFPatternType(int32_t typeID);
bool IsCFStepType(int32_t typeID);

// What types 1 to 4 divide by: the histogram's sum, the rows or its largest
// value, each over 100, by the value type; 1 otherwise and for a 0.
double CFValueNormaliser(const CFQuantifierParams& params, const CCFCetnost& transformed);

// The value of the setting on the histogram already transformed by the
// histogram value type. `pattern` (types 21 to 23) is transformed the same
// way; `attribute` gives the cardinal values and the category count of the
// steps relative to all categories (null without an attribute).
double ComputeCFQuantifierValue(const CFQuantifierParams& params, const CCFCetnost& transformed,
                                const CCFCetnost& pattern, const CategoryNumericValues* attribute);

// H as the histogram value type reads it: percent of its sum truncated to an
// integer, percent of each category's rows in the whole matrix (0 without
// the attribute's cards), or unchanged.
template <CategoryCardSource A>
CCFCetnost TransformCFHistogram(int32_t histogramValueTypeID, const CCFCetnost& histogram, const A* attribute) {
  switch (histogramValueTypeID) {
    case kCFHistogramRelCondition: return histogram.MakeRelative(TruncToInt32(histogram.GetSum()));
    case kCFHistogramRelCategory:
      if (attribute == nullptr || !attribute->HasCategoryCards())
        return CCFCetnost(histogram.GetK());
      return histogram.MakeRelativeToCategories(*attribute);
    default: return histogram;
  }
}

// The pattern of types 21 to 23: the stored pattern's values, else the
// attribute's histogram over all rows, each rescaled to percent when the
// setting normalises and transformed as the histogram; else `zeroCount`
// zeros.
template <CategoryCardSource A>
CCFCetnost BuildCFPatternHistogram(const CFQuantifierParams& params, const CCFCetnost* stored, const A* attribute,
                                   int32_t zeroCount) {
  CCFCetnost pattern;
  if (stored != nullptr)
    pattern = *stored;
  else if (attribute != nullptr && attribute->HasCategoryCards())
    pattern = BuildCCFCetnost(*attribute, nullptr);
  else
    return CCFCetnost(zeroCount);
  if (params.patternNormalize)
    pattern = NormalizeReferenceHistogram(pattern);
  return TransformCFHistogram(params.histogramValueTypeID, pattern, attribute);
}

// Every step of the value: transform, pattern when the type needs one, value.
template <CategoryCardSource A>
double ComputeCFQuantifierValue(const CFQuantifierParams& params, const CCFCetnost& histogram,
                                const CCFCetnost* stored, const A* cards, const CategoryNumericValues* attribute,
                                int32_t zeroCount) {
  const CCFCetnost transformed = TransformCFHistogram(params.histogramValueTypeID, histogram, cards);
  const CCFCetnost pattern =
      IsCFPatternType(params.typeID) ? BuildCFPatternHistogram(params, stored, cards, zeroCount) : CCFCetnost();
  return ComputeCFQuantifierValue(params, transformed, pattern, attribute);
}

} // namespace zelkor
