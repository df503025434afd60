// The arithmetic of a 4ft quantifier setting: its value on a four-fold table
// and the least a-frequency its threshold implies. Pure functions over the
// few columns of the setting that matter, so that the setting, the reports
// and the tests share one computation.
#pragma once

#include <cstdint>
#include <optional>

#include "counting/CCFCetnost.h"
#include "counting/CFTCetnost.h"
#include "model/cards/CardCounting.h"
#include "counting/AttributeReads.h"

namespace zelkor {

// The columns of a tdFTQuantifier row that the value depends on, and the
// record count of the task's data matrix.
struct FTQuantifierParams {
  int32_t typeID = 0;
  int32_t compareTypeID = 0;
  int32_t valueTypeID = 0;
  double valuePar = 0.0;
  double paramP = 0.0;
  double paramAlfa = 0.0;
  double paramBeta = 0.0;
  double paramDelta = 0.0;
  bool paramRelativ = false;
  bool patternNormalize = false;
  bool histogramOnCondition = true;
  int32_t rows = 0;
};

// Types 33 to 39 compare the table with a reference histogram.
bool IsFreqDiffType(int32_t typeID);

// What the frequency types divide by: n, the rows, or the largest cell, each
// over 100, for the relative value types; 1 otherwise.
double FTValueNormaliser(const FTQuantifierParams& params, const CFTCetnost& table);

// The value of every type but 33 to 39 (those give 0 here); 0 for a type
// that does not exist, the undefined value where it cannot be computed.
double ComputeFTQuantifierValue(const FTQuantifierParams& params, const CFTCetnost& table);

// The value of types 33 to 39 at category `index` of the reference
// histogram. `categoryRows` is the number of rows in the card of that
// category of the attribute (all rows), absent when the attribute or its
// cards are not there. An index outside the histogram gives the undefined
// value, as does one outside the attribute's categories for types 37 to 39.
double ComputeFreqDiffValue(const FTQuantifierParams& params, const CFTCetnost& table, int32_t index,
                            const CCFCetnost& reference, std::optional<int64_t> categoryRows);

// H * 100 / trunc(sum of H); all zeros for a zero sum.
CCFCetnost NormalizeReferenceHistogram(const CCFCetnost& histogram);

// The least a-frequency the threshold implies, 0 when it implies none.
int32_t ComputeFTMinBase(const FTQuantifierParams& params);

// A double cut toward zero into 32 bits; out-of-range values saturate and
// NaN gives 0.
int32_t TruncToInt32(double value);

// The reference histogram of types 33 to 39: the stored pattern's values
// when there is one, else the histogram of the attribute's categories (on
// the condition's rows when the setting asks for it), else ten zeros; the
// first two rescaled to percent when the setting normalises.
template <CategoryCardSource A>
CCFCetnost BuildReferenceHistogram(const FTQuantifierParams& params, const CCFCetnost* pattern, const A* attribute,
                                   const CategoryCardOf<A>* condition) {
  CCFCetnost histogram;
  if (pattern != nullptr) {
    histogram = *pattern;
  } else if (attribute != nullptr && attribute->HasCategoryCards()) {
    histogram = BuildCCFCetnost(*attribute, params.histogramOnCondition ? condition : nullptr);
  } else {
    return CCFCetnost(10);
  }
  return params.patternNormalize ? NormalizeReferenceHistogram(histogram) : histogram;
}

// Rows in the card of the attribute's category `index`; absent without the
// attribute or its cards, -1 for an index outside its categories.
template <CategoryCardSource A>
std::optional<int64_t> CategoryRowCount(const A* attribute, int32_t index) {
  if (attribute == nullptr || !attribute->HasCategoryCards())
    return std::nullopt;
  if (index < 0 || index >= attribute->GetCategoryCount())
    return -1;
  const auto* card = attribute->GetCategoryCard(index);
  return card == nullptr ? 0 : static_cast<int64_t>(card->Count());
}

// Every type: types 33 to 39 over the reference histogram of the pattern,
// attribute and condition, the others over the table alone.
template <CategoryCardSource A>
double ComputeFTQuantifierValue(const FTQuantifierParams& params, const CFTCetnost& table, int32_t index,
                                const CCFCetnost* pattern, const A* attribute, const CategoryCardOf<A>* condition) {
  if (!IsFreqDiffType(params.typeID))
    return ComputeFTQuantifierValue(params, table);
  return ComputeFreqDiffValue(params, table, index, BuildReferenceHistogram(params, pattern, attribute, condition),
                              CategoryRowCount(attribute, index));
}

} // namespace zelkor
