// The arithmetic of the set-difference and action-rule quantifier settings:
// their values on the pair of tables of a hypothesis. Pure functions over the
// columns of a setting that matter, shared by the settings, the reports and
// the tests.
#pragma once

#include <cstdint>
#include <string>

#include "counting/CAFCetnost.h"
#include "counting/CDCCetnost.h"
#include "counting/CDFCetnost.h"
#include "counting/CDKCetnost.h"
#include "counting/AttributeReads.h"

namespace zelkor {

// A source-type row ID as the pairs take it.
PairSourceType ToPairSourceType(int32_t sourceTypeID);

// The SD4ft and Ac4ft quantifier types with a value.
inline constexpr int32_t kDFTypeSum = 1;
inline constexpr int32_t kDFTypeMin = 2;
inline constexpr int32_t kDFTypeMax = 3;
inline constexpr int32_t kDFTypeAFrequency = 20;

// The value of an SD4ft setting of the type and source type on the pair;
// 0 for types without a measure.
double ComputeDFQuantifierValue(int32_t typeID, int32_t sourceTypeID, const CDFCetnost& pair);
// The same for an Ac4ft setting: the state before in the place of the first
// set; SUM, MIN and MAX know the source types 1 to 4 only.
double ComputeAFQuantifierValue(int32_t typeID, int32_t sourceTypeID, const CAFCetnost& pair);

// Value types (what the threshold is relative to) of SDKL and SDCF.
inline constexpr int32_t kSDValueRelCondition = 1;
inline constexpr int32_t kSDValueRelAll = 2;
inline constexpr int32_t kSDValueRelFrequencyMax = 3;
inline constexpr int32_t kSDValueAbs = 4;

// The columns of a tdDKQuantifier row that the value depends on, and the
// record count of the task's data matrix.
struct DKQuantifierParams {
  int32_t typeID = 0;
  int32_t sourceTypeID = 3;
  int32_t valueTypeID = kSDValueAbs;
  int32_t fromRow = 0;
  int32_t fromCol = 0;
  int32_t toRow = -100;
  int32_t toCol = -100;
  bool kendallAbsolute = false;
  int32_t rows = 0;
};

// What SUM, MIN, MAX and AVG divide by: the pair's sum or largest value over
// the whole table, or the rows, each over 100; 1 otherwise. A 0 stays 0.
double DKValueNormaliser(const DKQuantifierParams& params, const CDKCetnost& pair);
double ComputeDKQuantifierValue(const DKQuantifierParams& params, const CDKCetnost& pair);
// "all", the percentages "%d:%d..%d:%d %%" or the 1-based cells "%d:%d..%d:%d".
std::string SDTableRangeText(int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol);

// Step size and step count types of SDCF.
inline constexpr int32_t kDCStepSizeAbs = 1;
inline constexpr int32_t kDCStepSizeRelFrequencyPrev = 2;
inline constexpr int32_t kDCStepSizeRelAll = 3;
inline constexpr int32_t kDCStepSizeRelCondition = 4;
inline constexpr int32_t kDCStepSizeRelFrequencyMax = 5;
inline constexpr int32_t kDCStepCountAbs = 1;
inline constexpr int32_t kDCStepCountRelRange = 2;
inline constexpr int32_t kDCStepCountRelAll = 3;
inline constexpr int32_t kDCTypeStepsUp = 17;
inline constexpr int32_t kDCTypeStepsDown = 18;

// The columns of a tdDCQuantifier row that the value depends on, and the
// record count of the task's data matrix.
struct DCQuantifierParams {
  int32_t typeID = 0;
  int32_t sourceTypeID = 3;
  int32_t valueTypeID = kSDValueAbs;
  int32_t fromCol = 0;
  int32_t toCol = -100;
  int32_t stepCountTypeID = kDCStepCountAbs;
  int32_t stepSizeTypeID = kDCStepSizeAbs;
  bool stepsConsecutive = true;
  double stepSize = 1.0;
  double valuePar = 5.0;
  int32_t rows = 0;
};

// As DKValueNormaliser over the histograms' categories; a 0 becomes 1.
double DCValueNormaliser(const DCQuantifierParams& params, const CDCCetnost& pair);
// `attribute` gives the cardinal values and the category count of the steps
// relative to all categories (null without an attribute).
double ComputeDCQuantifierValue(const DCQuantifierParams& params, const CDCCetnost& pair,
                                const CategoryNumericValues* attribute);
// The category range of a CF or SDCF setting: "all", the percentages
// "%d..%d %%" or the 1-based categories "%d..%d".
std::string ColumnRangeText(int32_t fromCol, int32_t toCol);

} // namespace zelkor
