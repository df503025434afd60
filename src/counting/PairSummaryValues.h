// The values a report and a summary line show of a table pair. The two
// four-fold pairs share one 13-row table (their first description differs),
// the histogram and K x L pairs one 9-row table of sums, minima and maxima
// of three source types (one description of the K x L pair differs).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "counting/FTCetnostPair.h"
#include "counting/QuantifierSourceType.h"

namespace zelkor {

inline constexpr int32_t kFourFoldPairSummaryCount = 13;
inline constexpr int32_t kSetPairSummaryCount = 9;

// The three combining source types of a list (difference, ratio, higher
// ratio), in the order the four-fold summary rows use them.
using CombiningSources = std::array<PairSourceType, 3>;

// Value i of a four-fold pair (0 for i outside 0..12): the sum of the
// absolute percent-difference table / 100, then confidence, D-confidence,
// E-confidence and average difference by difference, ratio and higher ratio.
double FourFoldPairSummaryValue(const FTCetnostPair& pair, const CombiningSources& sources, int32_t i);
std::string FourFoldPairSummaryName(int32_t i);
// The row-0 description is the pair's own.
std::string FourFoldPairSummaryDescription(int32_t i, std::string_view firstDescription);

// Which reduction (sum, min, max) of which source type (|difference|,
// |percent difference|, ratio) value i of a histogram or K x L pair is;
// false for i outside 0..8.
struct SetPairSummaryRow {
  PairSourceType source;
  int reduction; // 0 sum, 1 minimum, 2 maximum
};
bool SetPairSummaryRowOf(int32_t i, SetPairSummaryRow& row);
std::string SetPairSummaryName(int32_t i);
std::string SetPairSummaryDescription(int32_t i);

// The pair's value i by its sum, minimum and maximum over the whole pair.
template <class Pair, class... Range>
double SetPairSummaryValue(const Pair& pair, int32_t i, Range... range) {
  SetPairSummaryRow row{SDQuantifierSourceType::DiffAbs, 0};
  if (!SetPairSummaryRowOf(i, row))
    return 0.0;
  if (row.reduction == 0)
    return pair.EvalSum(row.source, range...);
  return row.reduction == 1 ? pair.EvalMin(row.source, range...) : pair.EvalMax(row.source, range...);
}

} // namespace zelkor
